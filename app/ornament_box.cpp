// The ornament box: a grid of the ornament and present kinds beside the tree; a chosen cell starts placing
// a new item on the tree.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/popup_internal.h"
#include "app/popups.h"
#include "core/i18n.h"
#include "core/logger.h"
#include "render/gpu.h"
#include "scene/decor/decor.h"
#include "scene/tree/tree.h"

namespace app {

const BoxEntry kBox[kBoxCells] = {
    {0, 0, "orn.bauble"},    {0, 1, "orn.angel"},  {0, 2, "orn.candy_cane"}, {0, 3, "orn.bell"},
    {0, 11, "orn.tinsel"},   {0, 4, "orn.straw_star"}, {0, 5, "orn.pine_cone"}, {0, 6, "orn.gingerbread"},
    {0, 8, "orn.heart"},     {0, 7, "orn.icicle"}, {0, 9, "orn.bird"},       {0, 10, "orn.apple"},
    {1, 0, "gift.cube"},     {1, 1, "gift.tall"},  {1, 2, "gift.flat"},      {1, 3, "gift.hatbox"},
    {1, 4, "gift.bag"},      {1, 5, "gift.teddy"},
};

namespace {

constexpr float kLeft = 8, kGridTop = 52, kCellW = 96, kCellH = 108, kIcon = 64, kIconTop = 8;
constexpr float kLabel = 12, kLabelBottom = 8, kTitle = 15, kTextX = 12, kTitleY = 7;
// A label keeps this much of its cell free on each side, and is never drawn smaller than kMinLabel.
constexpr float kLabelInset = 3, kMinLabel = 9.5f, kStep = 0.5f;
// Two lines share the room between the icon and the cell's bottom edge less 2 units, so they start smaller.
constexpr float kTwoLineLabel = 11, kTwoLineBottom = 2;

// The fitted labels of the last language and interface scale; measuring 18 texts every frame is waste.
std::string g_fit_lang;
float g_fit_ui = 0;
FittedLabel g_fit[kBoxCells];

void refit_labels() {
  if (g_fit_lang == i18n::language() && g_fit_ui == S->ui) return;
  g_fit_lang = i18n::language();
  g_fit_ui = S->ui;
  const float ui = S->ui;
  auto measure = [](const std::string& t, float size) { return measure_logical(t, size, false); };
  for (int i = 0; i < kBoxCells; ++i)
    g_fit[i] = fit_label(i18n::T(kBox[i].key), kLabel * ui, kTwoLineLabel * ui, kMinLabel * ui,
                         (kCellW - 2 * kLabelInset) * ui, measure);
}

// Byte offsets where a line may break: after each blank, else (a script without blanks) before each
// character but the first.
std::vector<size_t> break_points(const std::string& text) {
  std::vector<size_t> at;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i - 1] == ' ') at.push_back(i);
  if (!at.empty()) return at;
  for (size_t i = 1; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) at.push_back(i);
  return at;
}

// The first line of a break at `at`: without its trailing blank, or with a hyphen where a word of an
// alphabet written with blanks (Latin, Greek, Cyrillic, Armenian) is cut.
std::string first_line(const std::string& text, size_t at) {
  std::string s = text.substr(0, at);
  if (!s.empty() && s.back() == ' ') {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  size_t lead = s.size() - 1;
  while (lead > 0 && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80) --lead;
  const unsigned char c = static_cast<unsigned char>(s[lead]);
  const bool alphabet = c < 0x80 ? std::isalpha(c) != 0 : c >= 0xC3 && c <= 0xD5;  // up to U+057F
  return alphabet ? s + "-" : s;
}

}  // namespace

FittedLabel fit_label(const std::string& text, float size, float two_line_size, float min_size, float max_w,
                      const std::function<int(const std::string&, float)>& measure) {
  for (float s = size; s >= min_size - 1e-3f; s -= kStep)
    if (static_cast<float>(measure(text, s)) <= max_w) return {s, {text}};
  // Two lines, split where the wider one is narrowest, at the largest size at which it fits.
  std::string best_a = text, best_b;
  int best_w = measure(text, min_size);
  for (size_t at : break_points(text)) {
    std::string a = first_line(text, at), b = text.substr(at);
    const int w = std::max(measure(a, min_size), measure(b, min_size));
    if (w < best_w) {
      best_w = w;
      best_a = a;
      best_b = b;
    }
  }
  if (best_b.empty()) return {min_size, {text}};
  for (float s = two_line_size; s > min_size; s -= kStep)
    if (static_cast<float>(std::max(measure(best_a, s), measure(best_b, s))) <= max_w) return {s, {best_a, best_b}};
  return {min_size, {best_a, best_b}};
}

// --- geometry ---

int box_cell_at(float x, float y, float ui, float scale) {
  if (x < 0 || y < 0) return -1;
  const float cx = x / scale - kLeft * ui, cy = y / scale - kGridTop * ui;
  if (cx < 0 || cy < 0) return -1;
  const int col = static_cast<int>(cx / (kCellW * ui)), row = static_cast<int>(cy / (kCellH * ui));
  if (col > kBoxCols - 1 || col + kBoxCols * row > kBoxCells - 1) return -1;
  return col + kBoxCols * row;
}

void place_box(int* dx, int* dy, int w, int h, int win_x, int win_y, int win_w, int win_h, const SDL_Rect& a) {
  *dx = win_w + 8;
  if (win_x + *dx + w > a.x + a.w) *dx = -8 - w;
  if (win_x + *dx < a.x) *dx = a.x - win_x;
  *dy = std::max(win_h - h, a.y - win_y);
  if (win_y + *dy + h > a.y + a.h) *dy = a.y + a.h - h - win_y;
}

// --- opening and closing ---

void open_box() {
  if (S->box.window) destroy_view(S->box);
  const float ui = S->ui;
  const float hint_w = static_cast<float>(measure_logical(i18n::T("box.hint"), kLabel * ui, false));
  const int w = logical_ceil(std::max(hint_w + 30 * ui, (kBoxCols * kCellW + 16) * ui));
  const int h = logical_ceil((kBoxRowsN * kCellH + kGridTop + 12) * ui);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  const int tw = tree_w_px(), th = tree_h_px();
  int dx = 0, dy = 0;
  place_box(&dx, &dy, w, h, wx, wy, tw, th, usable_area_at(wx + tw / 2, wy + th / 2));
  if (!open_popup(S->box, S->tree.window, dx, dy, w, h)) return;
  if (!show_popup(S->box)) return;
  S->buttons_down = true;  // the press that opened the box is no click elsewhere
  logger::info("Schmuckkiste offen");
}

void close_box() {
  if (S->box.window) destroy_view(S->box);
}

// --- drawing ---

void draw_box() {
  const View& v = S->box;
  paint_back(v);
  const float u = S->ui * v.scale;
  gpu::text(without_ellipsis(i18n::T("menu.ornament_box")), kTitle * u, true, kTextX * u, kTitleY * u, kGold, gpu::kAlignLeft);
  const float hint_y = kTitleY * u + static_cast<float>(gpu::text_h(kTitle * u)) + 2 * u;
  gpu::text(i18n::T("box.hint"), kLabel * u, false, kTextX * u, hint_y, kMuted, gpu::kAlignLeft);
  refit_labels();
  const int hovered = box_cell_at(v.px, v.py, S->ui, v.scale);
  const int icon = static_cast<int>(kIcon * u);
  const float full_h = static_cast<float>(gpu::text_h(kLabel * u));
  for (int i = 0; i < kBoxCells; ++i) {
    const float x = (kLeft + static_cast<float>(i % kBoxCols) * kCellW) * u;
    const float y = (kGridTop + static_cast<float>(i / kBoxCols) * kCellH) * u;
    const float cw = kCellW * u, ch = kCellH * u;
    if (i == hovered) gpu::rect(std::floor(x) + 2, std::floor(y) + 2, cw - 4, ch - 4, kHighlight);
    const BoxEntry& e = kBox[i];
    const std::string key = "icon|" + std::to_string(e.is_present) + "|" + std::to_string(e.kind);
    auto painter = [e](plutovg_canvas_t* canvas, int pw, int ph) {
      decor::paint_icon(canvas, e.is_present != 0, e.kind, pw, ph, false);
    };
    if (icon > 0) gpu::shape(key, icon, icon, painter, std::floor(x + (cw - static_cast<float>(icon)) / 2),
                             y + kIconTop * u, 1, 0);
    // A shrunk or broken label stays centred where a label of the full size would stand.
    const FittedLabel& f = g_fit[i];
    const float size = f.size * v.scale, line_h = static_cast<float>(gpu::text_h(size));
    const float middle = f.lines.size() > 1 ? y + (kIconTop + kIcon + (kCellH - kTwoLineBottom - kIconTop - kIcon) / 2) * u
                                            : y + ch - kLabelBottom * u - full_h / 2;
    float top = std::round(middle - line_h * static_cast<float>(f.lines.size()) / 2);
    for (const std::string& line : f.lines) {
      gpu::text(line, size, false, x + cw / 2, top, kText, gpu::kAlignCentre);
      top += line_h;
    }
  }
}

// --- choosing ---

void box_click(float x, float y) {
  if (x < 0) return;
  const int cell = box_cell_at(x, y, S->ui, S->box.scale);
  if (cell < 0) return;
  close_box();
  const BoxEntry& e = kBox[cell];
  if (e.is_present && !S->settings.presents) {
    // Saved with the placement's drop.
    S->settings.presents = true;
    apply_scene_options();
  }
  tree::start_place(e.is_present, e.kind);
  logger::info(std::string("Aus der Kiste: ") + e.key);
}

}  // namespace app
