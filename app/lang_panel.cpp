// The language panel beside the menu: the system entry and every catalog language by its own name, in
// columns that fit the display; a choice switches the interface at once.
#include <algorithm>
#include <cmath>
#include <string>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/popup_internal.h"
#include "app/popups.h"
#include "core/i18n.h"
#include "core/logger.h"
#include "core/paths.h"
#include "desktop/dialogs.h"
#include "render/gpu.h"
#include "render/text.h"

namespace app {

namespace {

// Logical units before the interface factor. The two cell offsets are the panel's margins, which
// return doubled as 10 and 12 in the size sums below.
constexpr float kFont = 13, kCellX = 5, kCellY = 6, kLabelX = 26, kCheckX = 8, kCheckE = 11;
constexpr float kUsableShare = 0.92f;

// The widest label is measured again only when the size or the system entry's text changed.
float g_cached_px = 0;
std::string g_cached_sys;
float g_cached_cw = 0;

// Set when the panel opens; drawing and hit testing both read it, so they agree on the cells.
LangGrid g_grid;  // of the open panel

// Entry 0 is the system language; entry n stands for catalog index n - 1.
std::string entry_label(int entry) {
  return entry == 0 ? std::string(i18n::T("lang.system")) : std::string(i18n::native_at(entry - 1));
}

bool entry_current(int entry) {
  const std::string& lang = S->settings.language;
  return entry == 0 ? lang.empty() : lang == i18n::code_at(entry - 1);
}

float widest_label(float size) {
  const std::string sys = i18n::T("lang.system");
  if (size != g_cached_px || sys != g_cached_sys) {
    int widest = 0;
    for (int i = 0; i < kLangEntries; ++i) widest = std::max(widest, measure_logical(entry_label(i), size, false));
    g_cached_px = size;
    g_cached_sys = sys;
    g_cached_cw = static_cast<float>(widest);
  }
  return g_cached_cw;
}

int tree_corner_usable_h() {
  int wx = 0, wy = 0;
  if (S->tree.window) SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  return usable_area_at(wx, wy).h;
}

}  // namespace

// Takes as many rows as fit, but at least six, then spreads the entries evenly over the columns
// this needs. With n = 50, a usable height of 1080, ui 1 and rh 24, 40 rows fit, giving 2 columns
// of 25 rows. n must be at least 1, or the last division is by zero.
void grid_counts(int n, float usable_h, float ui, float rh, int* rows, int* cols) {
  const int fit = static_cast<int>((kUsableShare * usable_h - 12 * ui) / rh);
  const int r = std::max(6, fit);
  *cols = (n + r - 1) / r;
  *rows = (n + *cols - 1) / *cols;
}

LangGrid lang_grid() {
  const float ui = S->ui;
  LangGrid g;
  g.rh = std::max(1.45f * static_cast<float>(text::line_height(half_px(kFont * ui))), 24 * ui);
  // The label starts 26 units into the cell, which leaves 14 of the 40 to its right.
  g.cw = 40 * ui + widest_label(kFont * ui);
  grid_counts(kLangEntries, static_cast<float>(tree_corner_usable_h()), ui, g.rh, &g.rows, &g.cols);
  return g;
}

// Takes pixels, while the grid is in logical units. Entries run down each column: with 25 rows,
// column 1 and row 3 give entry 28. The result is -1 for a pointer that has left, for a grid
// without rows and for the blank cells after the last entry.
int lang_cell_at(const LangGrid& g, float ui, float scale, float x, float y) {
  if (x < 0 || g.rows <= 0) return -1;
  // The cast cuts toward zero, so a point in the left margin still counts as the first column; the
  // same holds for the top margin and the first row.
  const int col = static_cast<int>((x / scale - kCellX * ui) / g.cw);
  const int row = static_cast<int>((y / scale - kCellY * ui) / g.rh);
  if (col < 0 || col >= g.cols || row < 0 || row >= g.rows) return -1;
  const int entry = row + g.rows * col;
  return entry < kLangEntries ? entry : -1;
}

int lang_cell_at(float x, float y) { return lang_cell_at(g_grid, S->ui, S->langs.scale, x, y); }

// Needs the open menu as its parent and does nothing when the panel is already open. The grid
// comes first because the panel's size follows from it.
void open_langs() {
  if (S->langs.window || !S->menu.window) return;
  const float ui = S->ui;
  g_grid = lang_grid();
  const int w = logical_ceil(static_cast<float>(g_grid.cols) * g_grid.cw + 10 * ui);
  const int h = logical_ceil(static_cast<float>(g_grid.rows) * g_grid.rh + 12 * ui);
  int dx = 0, dy = 0;
  place_beside_row(&dx, &dy, w, h, S->lang_row, true);
  if (!open_popup(S->langs, S->menu.window, dx, dy, w, h)) {
    logger::warn(std::string("Sprachtafel: ") + SDL_GetError());
    return;
  }
  show_popup(S->langs);
}

void draw_langs() {
  const View& v = S->langs;
  paint_back(v);
  const float u = S->ui * v.scale;
  // The grid already contains the interface factor, so only the window scale is applied here,
  // unlike the constants, which take both through u.
  const float cw = g_grid.cw * v.scale, rh = g_grid.rh * v.scale, font = kFont * u;
  const int hovered = lang_cell_at(v.px, v.py);
  const float label_dy = rh / 2 - static_cast<float>(gpu::text_h(font)) / 2;
  for (int i = 0; i < kLangEntries; ++i) {
    // The reverse of the hit test: quotient is the column, remainder the row.
    const float x = kCellX * u + static_cast<float>(i / g_grid.rows) * cw;
    const float y = kCellY * u + static_cast<float>(i % g_grid.rows) * rh;
    if (i == hovered) gpu::rect(x, y, cw, rh, kHighlight);
    const bool current = entry_current(i);
    if (current) check_mark(x + kCheckX * u, y + 0.3f * rh, kCheckE * u);
    gpu::text(entry_label(i), font, current, x + kLabelX * u, std::floor(y + label_dy), current ? kGold : kText, gpu::kAlignLeft);
  }
}

// An entry of -1, as a click on a blank cell gives, changes nothing.
void choose_language(int entry) {
  if (entry < 0 || entry >= kLangEntries) return;
  Settings& s = S->settings;
  // The system choice is stored as an empty code, not as the language found today, so the next
  // start asks the system again.
  s.language = entry == 0 ? std::string() : std::string(i18n::code_at(entry - 1));
  i18n::set_language(s.language.empty() ? paths::system_language() : s.language);
  // Uses the language now in effect, since the stored code may be empty.
  text::set_language(i18n::language());
  save_now();
  dialogs::relabel();
  logger::info("Sprache: " + (entry == 0 ? "System (" + i18n::language() + ")" : s.language));
  close_menu("");
}

}  // namespace app
