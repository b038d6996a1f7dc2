// The self-drawn menu: its rows, its popup window beside the pointer, drawing, hover, clicks and actions.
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
#include "desktop/autostart.h"
#include "desktop/dialogs.h"
#include "render/gpu.h"
#include "render/text.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree.h"
#include "sound/sfx.h"

namespace app {

// The order here is the order on screen, and a row's index in this table is the row number that
// menu_row_at returns and that lang_row and prof_row hold. A separator has an empty key, which is
// never measured or drawn.
const Item kItems[kMenuRows] = {
    {kActSettings, "menu.settings"},
    {kActLanguage, "menu.language"},
    {kActProfiles, "menu.profiles"},
    {kActSeparator, ""},
    {kActBox, "menu.ornament_box"},
    {kActAddBauble, "menu.add_bauble"},
    {kActResetDecor, "menu.reset_decor"},
    {kActSeparator, ""},
    {kActSnow, "menu.snow"},
    {kActPresents, "menu.presents"},
    {kActSquirrel, "menu.squirrel"},
    {kActSound, "menu.sound"},
    {kActSeparator, ""},
    {kActOnTop, "menu.always_on_top"},
    {kActAutostart, "menu.autostart"},
    {kActSeparator, ""},
    {kActAbout, "menu.about"},
    {kActLicenses, "menu.licenses"},
    {kActSeparator, ""},
    {kActQuit, "menu.quit"},
};

namespace {

// Lengths in interface units: multiplied by S->ui they give logical sizes, and drawing multiplies
// by the view's scale as well.
constexpr float kFont = 14.5f, kMargin = 6, kMinWidth = 210, kLabelX = 38, kCheckX = 14, kCheckE = 13;
constexpr float kArrowInset = 14;
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

// Set by open_menu before the popup is created; place_beside_row needs the width to put a panel at
// the menu's edge.
int g_menu_w = 0, g_menu_h = 0;  // logical size of the open menu

// A switch row's state, or -1 for a row without a check mark.
int switch_state(int action) {
  const Settings& s = S->settings;
  switch (action) {
    case kActSnow: return s.snow;
    case kActPresents: return s.presents;
    case kActSquirrel: return s.squirrel;
    case kActSound: return s.sound;
    case kActOnTop: return s.on_top;
    // Asked afresh at each draw, so the mark shows what autostart reports and not a stored
    // setting.
    case kActAutostart: return autostart::enabled();
    default: return -1;
  }
}

// Decides both the arrow and the loss of the trailing dots, so a row has one or the other hint.
bool has_arrow(int action) { return action == kActLanguage || action == kActProfiles; }

// Everything a switch changes in the scene follows the settings, then the file and the settings window.
void scene_switch_done(bool reshape) {
  // The caller has already flipped the setting. Snow and presents ask for a reshape; the squirrel
  // leaves shape_at as it is.
  apply_scene_options();
  if (reshape) S->shape_at = -1;
  save_now();
  dialogs::relabel();
  close_menu("");
}

}  // namespace

// --- rows ---

std::string without_ellipsis(std::string text) {
  // Strips one ending per pass until none is left: "Box ..." loses three dots, then the blank, and
  // gives "Box". Text made up only of dots and blanks ends up empty.
  for (;;) {
    const size_t n = text.size();
    if (n >= 3 && text.compare(n - 3, 3, kEllipsis) == 0) text.resize(n - 3);
    else if (n >= 1 && (text[n - 1] == ' ' || text[n - 1] == '.')) text.resize(n - 1);
    else return text;
  }
}

std::string item_label(const Item& item) {
  std::string label = i18n::T(item.key);
  return has_arrow(item.action) ? without_ellipsis(label) : label;
}

// Logical height, before the view's scale. A text row grows with its font but never falls below 32
// units; menu_row_at, draw_menu and open_menu all rely on this one source, so hits, drawing and
// window size agree.
float menu_row_h(bool separator) {
  const float ui = S->ui;
  if (separator) return 11 * ui;
  return std::max(1.75f * static_cast<float>(text::line_height(half_px(kFont * ui))), 32 * ui);
}

int menu_row_at(float y) {
  // `y` is in window pixels, hence the scale on each height. With ui 1, scale 2 and 32-unit rows,
  // the first row covers 12 up to but not including 76. Margins and separators give -1.
  const float sc = S->menu.scale;
  float top = kMargin * S->ui * sc;
  const float sep_h = menu_row_h(true) * sc, row_h = menu_row_h(false) * sc;
  for (int i = 0; i < kMenuRows; ++i) {
    const bool sep = kItems[i].action == kActSeparator;
    const float h = sep ? sep_h : row_h;
    if (y >= top && y < top + h) return sep ? -1 : i;
    top += h;
  }
  return -1;
}

// A disabled row is drawn faint, is not highlighted under the pointer and ignores clicks. The
// decoration rows need the tree motif.
bool item_enabled(int action) {
  switch (action) {
    case kActSettings:
    case kActAbout:
    case kActLicenses: return dialogs::available();
    case kActPresents:
    case kActAddBauble:
    case kActResetDecor:
    case kActSquirrel:
    case kActBox: return S->settings.motif == motifs::tree;
    default: return true;
  }
}

bool menu_open() { return S->menu.window != nullptr; }

// --- placing ---

void place_menu(int* lx, int* ly, int w, int h, int win_x, int win_y, const SDL_Rect& a) {
  // Flips to the left of the pointer when the right side is too narrow: with the area ending at
  // 1920, win_x 1800, lx 50 and w 210, lx becomes -160. The next line then has the last word,
  // keeping the left edge inside.
  if (win_x + *lx + w > a.x + a.w) *lx -= w;
  if (win_x + *lx < a.x) *lx = a.x - win_x;
  // Moves up just far enough to fit, but not above the area's top; a menu taller than the area
  // runs off the bottom.
  if (win_y + *ly + h > a.y + a.h) *ly = std::max(a.y + a.h - win_y - h, a.y - win_y);
}

void place_panel(int* dx, int* dy, int w, int h, int menu_gx, int menu_gy, int menu_w, int row_top,
                 const SDL_Rect& a, bool clamp_top) {
  *dx = menu_w - 2;
  // Either side overlaps the menu by 2. For a menu at 1700, 210 wide, and a panel 200 wide in an
  // area ending at 1920, dx goes from 208 to -198, so the panel spans 1502 to 1702.
  if (menu_gx + *dx + w > a.x + a.w) *dx = 2 - w;
  // A panel wider than the room left of the menu would start off the screen; it covers the menu instead.
  if (menu_gx + *dx < a.x) *dx = a.x - menu_gx;
  *dy = row_top;
  if (menu_gy + *dy + h > a.y + a.h) *dy = a.y + a.h - h - menu_gy;
  // Comes after the bottom correction so that the top wins for a panel taller than the area;
  // without clamp_top such a panel sticks out above.
  if (clamp_top && menu_gy + *dy < a.y) *dy = a.y - menu_gy;
}

void place_beside_row(int* dx, int* dy, int w, int h, int row, bool clamp_top) {
  // Works in logical units, so no view scale here. A row of -1 adds nothing and lands at the first
  // row.
  float top = kMargin * S->ui;
  for (int i = 0; i < row && i < kMenuRows; ++i) top += menu_row_h(kItems[i].action == kActSeparator);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  // menu_x and menu_y are relative to the tree window, while the usable area is in screen
  // coordinates.
  const int gx = wx + S->menu_x, gy = wy + S->menu_y;
  place_panel(dx, dy, w, h, gx, gy, g_menu_w, static_cast<int>(top), usable_area_at(gx, gy), clamp_top);
}

// --- opening and closing ---

void open_menu(float x, float y) {
  close_menu("");
  close_box();
  // Must precede the measuring below, since menu_row_h reads S->ui.
  S->ui = compute_ui();
  const float ui = S->ui;
  float height = 2 * kMargin * ui, widest = 0;
  for (const Item& item : kItems) {
    const bool sep = item.action == kActSeparator;
    height += menu_row_h(sep);
    if (!sep) widest = std::max(widest, static_cast<float>(measure_logical(item_label(item), kFont * ui, false)));
  }
  // The label starts at 38, so 76 leaves 38 to its right as well. At ui 1 a widest label of 100
  // gives 176, and the minimum of 210 applies.
  g_menu_w = logical_ceil(std::max(widest + 76 * ui, kMinWidth * ui));
  g_menu_h = logical_ceil(height);
  // The pointer comes in pixels; window positions are logical.
  int lx = static_cast<int>(x / S->tree.scale), ly = static_cast<int>(y / S->tree.scale);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  place_menu(&lx, &ly, g_menu_w, g_menu_h, wx, wy, usable_area_at(wx + lx, wy + ly));
  S->menu_x = lx;
  S->menu_y = ly;
  if (!open_popup(S->menu, S->tree.window, lx, ly, g_menu_w, g_menu_h)) {
    logger::warn(std::string("Menue: ") + SDL_GetError());
    return;
  }
  if (!show_popup(S->menu)) return;
  logger::info("Menue offen bei " + std::to_string(lx) + "," + std::to_string(ly) + " (" +
               std::to_string(g_menu_w) + "x" + std::to_string(g_menu_h) + ")");
}

void close_menu(const char* reason) {
  // Panels go before the menu they stand beside. Calling this with nothing open is harmless and
  // logs nothing; a null or empty reason just omits the brackets.
  if (S->langs.window) destroy_view(S->langs);
  if (S->profs.window) destroy_view(S->profs);
  if (S->menu.window) {
    destroy_view(S->menu);
    std::string line = "Menue zu";
    if (reason && *reason) line += std::string(" (") + reason + ")";
    logger::info(line);
  }
  S->lang_row = -1;
}

// --- drawing ---

void draw_menu() {
  const View& v = S->menu;
  paint_back(v);
  const float u = S->ui * v.scale;
  const float font = kFont * u, row_h = menu_row_h(false) * v.scale;
  const float width = static_cast<float>(v.w);
  const int hovered = v.py >= 0 ? menu_row_at(v.py) : -1;
  float y = kMargin * u;
  for (int i = 0; i < kMenuRows; ++i) {
    const Item& item = kItems[i];
    if (item.action == kActSeparator) {
      separator_line(v, y);
      y += menu_row_h(true) * v.scale;
      continue;
    }
    const bool enabled = item_enabled(item.action);
    // The row of an open panel stays lit while the pointer is elsewhere, such as inside that
    // panel.
    const bool lit = (i == hovered && enabled) || (item.action == kActLanguage && S->langs.window) ||
                     (item.action == kActProfiles && S->profs.window);
    if (lit) gpu::rect(3 * v.scale, y, width - 6 * v.scale, row_h, kHighlight);
    // Both 0 (off) and -1 (no switch) leave the space blank.
    if (switch_state(item.action) == 1) check_mark(kCheckX * u, y + 0.33f * row_h, kCheckE * u);
    gpu::RGBA colour = kText;
    if (!enabled) colour.a = kDisabledAlpha;
    const float top = std::floor(y + row_h / 2 - static_cast<float>(gpu::text_h(font)) / 2);
    gpu::text(item_label(item), font, false, kLabelX * u, top, colour, gpu::kAlignLeft);
    if (has_arrow(item.action)) gpu::text("\xE2\x80\xBA", font, false, width - kArrowInset * u, top, kMuted, gpu::kAlignRight);
    y += row_h;
  }
}

// --- pointer ---

void menu_hover(float y) {
  const int row = menu_row_at(y);
  // Crossing a separator or margin leaves an open panel open; only another row closes it.
  if (row < 0) return;
  const int action = kItems[row].action;
  if (action == kActLanguage) {
    if (S->profs.window) destroy_view(S->profs);
    S->lang_row = row;
    open_langs();
  } else if (action == kActProfiles) {
    if (S->langs.window) destroy_view(S->langs);
    S->prof_row = row;
    open_profs();
  } else {
    if (S->langs.window) destroy_view(S->langs);
    if (S->profs.window) destroy_view(S->profs);
  }
}

void menu_click(float y) {
  const int row = menu_row_at(y);
  if (row < 0) return;
  const int action = kItems[row].action;
  // activate does not test this itself. A click on a disabled row leaves the menu open.
  if (!item_enabled(action)) return;
  if (action == kActLanguage) S->lang_row = row;
  if (action == kActProfiles) S->prof_row = row;
  activate(action);
}

// --- actions ---

void activate(int action) {
  Settings& s = S->settings;
  switch (action) {
    case kActSettings:
      close_menu("");
      open_settings();
      break;
    case kActLanguage:
      // A click reaches this without going through menu_hover, so the other panel is closed here
      // too.
      if (S->profs.window) destroy_view(S->profs);
      open_langs();
      break;
    case kActSnow:
      s.snow = !s.snow;
      scene_switch_done(true);
      break;
    case kActPresents:
      s.presents = !s.presents;
      scene_switch_done(true);
      break;
    case kActOnTop:
      set_on_top(!s.on_top);
      dialogs::relabel();
      close_menu("");
      break;
    case kActAutostart:
      // On failure the menu still closes, and the mark keeps showing the reported state.
      if (!autostart::set(!autostart::enabled(), "")) logger::warn("Autostart nicht gesetzt");
      dialogs::relabel();
      close_menu("");
      break;
    case kActSound:
      s.sound = !s.sound;
      sfx::set_enabled(s.sound);
      save_now();
      dialogs::relabel();
      close_menu("");
      break;
    case kActAbout:
      close_menu("");
      open_about();
      break;
    case kActLicenses:
      close_menu("");
      anchor_dialogs();
      dialogs::show_licenses();
      break;
    case kActQuit:
      close_menu("");
      S->quit = true;
      break;
    case kActAddBauble:
      // When no bauble is added, nothing is saved or played. Otherwise the tree's new state is
      // copied into the settings first, so that the save includes it.
      if (tree::add_bauble()) {
        s.baubles = tree::baubles_state();
        save_now();
        sfx::play(sfx::Sound::bell, 0.6f);
      }
      close_menu("");
      break;
    case kActResetDecor:
      tree::reset_decor();
      // The stored layouts are emptied along with the scene; otherwise the save would keep the old
      // arrangement.
      s.baubles.clear();
      s.presents_layout.clear();
      save_now();
      close_menu("");
      break;
    case kActSquirrel:
      s.squirrel = !s.squirrel;
      scene_switch_done(false);
      break;
    case kActBox:
      close_menu("");
      open_box();
      break;
    case kActProfiles: open_profs(); break;
    default: break;
  }
}

}  // namespace app
