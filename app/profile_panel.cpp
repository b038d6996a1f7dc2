// The profile panel beside the menu: the named looks, in columns when they do not fit the display, and
// the entries that create, rename and delete one through the GTK questions.
#include <algorithm>
#include <cmath>
#include <string>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/popup_internal.h"
#include "app/popups.h"
#include "app/settings_bridge.h"
#include "core/i18n.h"
#include "core/logger.h"
#include "desktop/dialogs.h"
#include "render/gpu.h"

namespace app {

namespace {

// Shows the looks as a grid filled column by column with three action rows beneath, and carries
// out the row that is clicked. open_profs computes the layout and the shortened labels and keeps
// them in g_layout and g_labels; drawing and hit testing both read that layout, so they agree on
// where a row is. A click passes through prof_row_at and prof_enabled to profile_action, which
// switches the look at once or closes the menu and asks in a dialog. The answer arrives later in a
// callback, so the callbacks check the settings again before changing them.
constexpr float kFont = 14.5f, kMargin = 6, kLabelX = 38, kCheckX = 14, kCheckE = 13, kMinWidth = 190;
constexpr float kLabelRoom = 70;  // label x plus room on the right
constexpr float kUsableShare = 0.92f;
constexpr float kWidthShare = 0.96f;
constexpr const char* kEllipsis = "\xE2\x80\xA6";
// The action rows are addressed as -1 - i for i from 0 to 2, which has to yield kProfNew,
// kProfRename and kProfDelete in this order.
constexpr int kActionRows = 3;

ProfLayout g_layout;                   // of the open panel
std::vector<std::string> g_labels;     // the profiles' labels as drawn, shortened to their column

const char* action_key(int code) {
  switch (code) {
    case kProfNew: return "profile.new";
    case kProfRename: return "profile.rename";
    case kProfDelete: return "profile.delete";
    default: return "";
  }
}

// The text shortened with an ellipsis until it is at most max_w wide at the size.
std::string elided(const std::string& text, float size, float max_w) {
  if (static_cast<float>(measure_logical(text, size, false)) <= max_w) return text;
  std::string t = text;
  // UTF-8 continuation bytes have the form 10xxxxxx. For a trailing "é" (C3 A9) the inner loop
  // drops A9 and the next step drops C3, so a character is never cut in half.
  while (!t.empty()) {
    while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
    if (!t.empty()) t.pop_back();  // the lead byte: one whole character less
    if (static_cast<float>(measure_logical(t + kEllipsis, size, false)) <= max_w) return t + kEllipsis;
  }
  // Reached when the ellipsis alone is still wider than max_w.
  return kEllipsis;
}

// menu_x and menu_y are offsets from the tree window, so its position is added to get the screen
// point whose usable area is wanted.
SDL_Rect menu_area() {
  int wx = 0, wy = 0;
  if (S->tree.window) SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  return usable_area_at(wx + S->menu_x, wy + S->menu_y);
}

int profile_count() { return static_cast<int>(S->settings.profiles.size()); }

// The top of action row i (new, rename, delete) in logical units.
float action_top(const ProfLayout& g, float ui, int i) {
  return kMargin * ui + static_cast<float>(g.rows) * g.rh + g.sep + static_cast<float>(i) * g.rh;
}

}  // namespace

std::string profile_name(int index) {
  const std::vector<Profile>& p = S->settings.profiles;
  if (index < 0 || index >= static_cast<int>(p.size()) || p[index].name.empty()) return i18n::T("profile.default");
  return p[index].name;
}

// Two profiles give 0, 1, -10, -1, -2, -3.
std::vector<int> prof_rows() {
  std::vector<int> codes;
  for (int i = 0; i < profile_count(); ++i) codes.push_back(i);
  codes.insert(codes.end(), {kProfSeparator, kProfNew, kProfRename, kProfDelete});
  return codes;
}

bool prof_enabled(int code) {
  if (code >= 0) return true;
  switch (code) {
    case kProfNew: return profile_count() < static_cast<int>(settings::kMaxProfiles) && dialogs::available();
    case kProfRename: return dialogs::available();
    // The first profile cannot be deleted, so the row is off while that one is active.
    case kProfDelete: return S->settings.profile != 0;
    default: return false;
  }
}

ProfLayout prof_layout(const SDL_Rect& area) {
  const float ui = S->ui;
  ProfLayout g;
  g.rh = menu_row_h(false);
  g.sep = menu_row_h(true);
  const float sep = g.sep, size = kFont * ui;
  const int n = profile_count();
  const float room = kUsableShare * static_cast<float>(area.h) - 2 * kMargin * ui - sep - kActionRows * g.rh;
  // At least one row per column, even when the area is too low for the action rows, which also
  // keeps the divisions below away from zero.
  const int fit = std::max(1, static_cast<int>(room / g.rh));
  // Both divisions round up: 25 profiles with room for 10 rows need (25 + 9) / 10 = 3 columns, and
  // these need (25 + 2) / 3 = 9 rows.
  g.cols = n <= fit ? 1 : (n + fit - 1) / fit;
  g.rows = n == 0 ? 0 : (n + g.cols - 1) / g.cols;
  float widest_profile = 0, widest_action = 0;
  for (int i = 0; i < n; ++i)
    widest_profile = std::max(widest_profile, static_cast<float>(measure_logical(profile_name(i), size, false)));
  for (int code : {kProfNew, kProfRename, kProfDelete})
    widest_action = std::max(widest_action, static_cast<float>(measure_logical(i18n::T(action_key(code)), size, false)));
  // Columns never together grow past the screen; long names are shortened in them instead.
  const float max_cw = std::max(kMinWidth * ui, kWidthShare * static_cast<float>(area.w) / static_cast<float>(g.cols));
  const float cw = std::min(max_cw, kLabelRoom * ui + widest_profile);
  // The action labels or the minimum width can make the panel wider than its columns, so the
  // column width is derived again from the panel. At ui 1, two columns of 80 give 160; the minimum
  // raises this to 190 and each column to 95.
  g.w = std::max({static_cast<float>(g.cols) * cw, kLabelRoom * ui + widest_action, kMinWidth * ui});
  g.cw = g.w / static_cast<float>(g.cols);
  g.h = 2 * kMargin * ui + static_cast<float>(g.rows) * g.rh + sep + kActionRows * g.rh;
  return g;
}

int prof_row_at(float x, float y) { return prof_row_at(g_layout, S->ui, S->profs.scale, x, y); }

int prof_row_at(const ProfLayout& g, float ui, float sc, float x, float y) {
  // Checked before the casts below, which truncate towards zero and would put a point slightly
  // left of the panel into column 0.
  if (x < 0 || y < 0) return kProfNone;
  const float ly = y / sc, lx = x / sc;
  const float grid_top = kMargin * ui, grid_bottom = grid_top + static_cast<float>(g.rows) * g.rh;
  if (ly >= grid_top && ly < grid_bottom) {
    const int col = static_cast<int>(lx / g.cw), row = static_cast<int>((ly - grid_top) / g.rh);
    if (col < 0 || col >= g.cols) return kProfNone;
    // Profiles run down the columns: with 9 rows, column 2 and row 4 are index 22. The last cells
    // may be empty, so 25 profiles in 27 cells leave 25 and 26 without a hit.
    const int index = col * g.rows + row;
    return index < profile_count() ? index : kProfNone;
  }
  for (int i = 0; i < kActionRows; ++i) {
    const float top = action_top(g, ui, i);
    // Only the height counts, since action rows span the whole panel. A point on the separator
    // matches none of them and falls through to kProfNone.
    if (ly >= top && ly < top + g.rh) return -1 - i;
  }
  return kProfNone;
}

void open_profs() {
  // The menu's window is the parent of the panel, so nothing opens without it; a panel that is
  // already open stays as it is.
  if (S->profs.window || !S->menu.window) return;
  g_layout = prof_layout(menu_area());
  const float label_w = g_layout.cw - kLabelRoom * S->ui;
  g_labels.clear();
  // The layout has to come first, because the label width follows from its columns: a column of
  // 190 at ui 1 leaves 120 for the text.
  for (int i = 0; i < profile_count(); ++i) g_labels.push_back(elided(profile_name(i), kFont * S->ui, label_w));
  const int w = logical_ceil(g_layout.w), h = logical_ceil(g_layout.h);
  int dx = 0, dy = 0;
  // Clamped at the area's top as well, so that the first profiles always stay on the screen.
  place_beside_row(&dx, &dy, w, h, S->prof_row, true);
  if (!open_popup(S->profs, S->menu.window, dx, dy, w, h)) return;
  show_popup(S->profs);
}

void draw_profs() {
  const View& v = S->profs;
  paint_back(v);
  // Layout values already contain ui and are multiplied by sc alone; the bare constants such as
  // kMargin need u, which holds both factors.
  const float u = S->ui * v.scale, sc = v.scale;
  const float rh = g_layout.rh * sc, cw = g_layout.cw * sc, font = kFont * u;
  const float label_dy = std::floor(rh / 2 - static_cast<float>(gpu::text_h(font)) / 2);
  const int hovered = prof_row_at(v.px, v.py);
  auto row = [&](float x, float y, float w, const std::string& label, bool enabled, bool current, bool lit) {
    if (lit && enabled) gpu::rect(x + 3 * sc, y, w - 6 * sc, rh, kHighlight);
    if (current) check_mark(x + kCheckX * u, y + 0.33f * rh, kCheckE * u);
    gpu::RGBA colour = current ? kGold : kText;
    if (!enabled) colour.a = kDisabledAlpha;
    gpu::text(label, font, current, x + kLabelX * u, std::floor(y) + label_dy, colour, gpu::kAlignLeft);
  };
  // Labels date from the opening, so the loop is bounded by their count as well as by the current
  // profiles. A layout with 0 rows comes with no labels, so the divisions by rows are not reached
  // then.
  for (int i = 0; i < profile_count() && i < static_cast<int>(g_labels.size()); ++i) {
    const float x = static_cast<float>(i / g_layout.rows) * cw;
    const float y = kMargin * u + static_cast<float>(i % g_layout.rows) * rh;
    row(x, y, cw, g_labels[i], true, i == S->settings.profile, i == hovered);
  }
  separator_line(v, (action_top(g_layout, S->ui, 0) - g_layout.sep) * sc);
  for (int i = 0; i < kActionRows; ++i) {
    const int code = -1 - i;
    row(0, action_top(g_layout, S->ui, i) * sc, static_cast<float>(v.w), i18n::T(action_key(code)), prof_enabled(code), false,
        code == hovered);
  }
}

// --- actions ---

namespace {

void switch_profile(int index) {
  Settings& s = S->settings;
  if (index >= profile_count() || index == s.profile) return;
  // The live look is stored in the profile being left before apply_look replaces it; otherwise
  // changes made since the last store would be lost.
  s.profiles[s.profile].look = settings::look_of(s);
  s.profile = index;
  settings::apply_look(&s, s.profiles[index].look);
  after_look_change();
  logger::info("Profil " + std::to_string(index));
}

void ask_new() {
  dialogs::ask_text(i18n::T("profile.name"), "", i18n::T("btn.ok"), [](const std::string& name) {
    Settings& s = S->settings;
    // The limit is tested again here, because the list may have grown while the question was open.
    if (s.profiles.size() >= settings::kMaxProfiles) return;
    s.profiles[s.profile].look = settings::look_of(s);
    // The new profile starts as a copy of the current look and becomes the active one, so no look
    // has to be applied.
    s.profiles.push_back({name, settings::look_of(s)});
    s.profile = profile_count() - 1;
    save_now();
    logger::info("Profil angelegt (" + std::to_string(profile_count()) + ")");
  });
}

// A question acts on the profile it asked about: an answer that finds another profile at that index (the
// list changed meanwhile) does nothing.
bool still_there(int index, const std::string& name) {
  return index < profile_count() && S->settings.profiles[index].name == name;
}

void ask_rename() {
  const int index = S->settings.profile;
  // The stored name is kept for the later comparison, not the one from profile_name, which
  // replaces an empty name with the translated default and would then never match.
  const std::string name = S->settings.profiles[index].name;
  dialogs::ask_text(i18n::T("profile.name"), profile_name(index), i18n::T("btn.ok"),
                    [index, name](const std::string& text) {
                      if (!still_there(index, name)) return;
                      S->settings.profiles[index].name = text;
                      save_now();
                    });
}

void ask_delete() {
  const int index = S->settings.profile;
  if (index == 0) return;
  const std::string name = S->settings.profiles[index].name;
  const std::string question = i18n::fmt("profile.delete_ask", profile_name(index), "", "");
  dialogs::ask_confirm(question, i18n::T("btn.delete"), [index, name] {
    // The first profile is never deleted, nor one that is no longer the active one.
    Settings& s = S->settings;
    if (index == 0 || !still_there(index, name) || s.profile != index) return;
    s.profiles.erase(s.profiles.begin() + index);
    // The erased index may now be past the end or belong to the next profile, so the first profile
    // becomes active before its look is applied.
    s.profile = 0;
    settings::apply_look(&s, s.profiles[0].look);
    after_look_change();
    logger::info("Profil geloescht");
  });
}

}  // namespace

void profs_click(float x, float y) {
  const int code = prof_row_at(x, y);
  if (code != kProfNone && prof_enabled(code)) profile_action(code);
}

void profile_action(int code) {
  if (code >= 0) {
    switch_profile(code);
    close_menu("");
    return;
  }
  // The separator (-10) and kProfNone (-100) lie below kProfDelete (-3) and end here, so the last
  // branch below can only mean delete.
  if (code < kProfDelete) return;
  close_menu("");
  anchor_dialogs();
  if (code == kProfNew) ask_new();
  else if (code == kProfRename) ask_rename();
  else ask_delete();
}

}  // namespace app
