// The shell's popups: the self-drawn menu, the ornament box, and the language and profile panels beside
// the menu. All positions handed in are pixels of the popup's renderer; sizes are logical units × `ui`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/rgba.h"

struct SDL_Rect;

namespace app {

struct View;

// --- shared look ---

constexpr gpu::RGBA kMenuBack = {0.085f, 0.105f, 0.115f, 1};
constexpr gpu::RGBA kMenuEdge = {0.30f, 0.34f, 0.36f, 1};
constexpr gpu::RGBA kText = {0.94f, 0.95f, 0.96f, 1};
constexpr gpu::RGBA kMuted = {0.70f, 0.74f, 0.76f, 1};
constexpr gpu::RGBA kGold = {1, 0.80f, 0.36f, 1};
constexpr gpu::RGBA kHighlight = {1, 1, 1, 0.11f};
constexpr float kDisabledAlpha = 0.38f;

// --- the menu ---

// Menu actions; 0 is a separator.
enum Action {
  kActSeparator = 0,
  kActSettings = 1,
  kActLanguage = 2,
  kActSnow = 3,
  kActPresents = 4,
  kActOnTop = 5,
  kActAutostart = 6,
  kActSound = 7,
  kActAbout = 8,
  kActLicenses = 9,
  kActQuit = 10,
  kActAddBauble = 11,
  kActResetDecor = 12,
  kActSquirrel = 13,
  kActBox = 14,
  kActProfiles = 15,
};

struct Item {
  int action = 0;
  const char* key = "";  // catalog key of the label
};

constexpr int kMenuRows = 20;
extern const Item kItems[kMenuRows];

// The row's label; the two panel rows lose their ellipsis, since an arrow says the same.
std::string item_label(const Item& item);
// Strips every trailing "…", blank and full stop.
std::string without_ellipsis(std::string text);
// The interface scale of the popups: the tree window's display scale over its pixel density, 1..4.
float compute_ui();
// Logical row height of a menu or profile-panel row at the current `ui`; separators are smaller.
float menu_row_h(bool separator);
// The index of the non-separator row under a y position in menu pixels, else -1.
int menu_row_at(float y);
bool item_enabled(int action);

void open_menu(float x, float y);
void close_menu(const char* reason);
void draw_menu();
// Pointer motion and left-button release over the menu.
void menu_hover(float y);
void menu_click(float y);
void activate(int action);
bool menu_open();

// Where a popup of w × h opening at (lx, ly) from a window at (win_x, win_y) ends up: to the left of the
// point when it would cross the area's right edge, moved up to fit the bottom but never above the top.
void place_menu(int* lx, int* ly, int w, int h, int win_x, int win_y, const SDL_Rect& area);

// A side panel's offset from the menu (at menu_gx, menu_gy, menu_w wide) beside the row whose top is
// row_top: over the menu's right edge, else left of it, but never left of the area; moved up to fit the
// bottom, and with clamp_top down to the area's top.
void place_panel(int* dx, int* dy, int w, int h, int menu_gx, int menu_gy, int menu_w, int row_top,
                 const SDL_Rect& area, bool clamp_top);

// --- the ornament box ---

struct BoxEntry {
  int is_present = 0;
  int kind = 0;
  const char* key = "";
};

constexpr int kBoxCols = 6, kBoxRowsN = 3, kBoxCells = 18;
extern const BoxEntry kBox[kBoxCells];

// A label fitted into a cell: the size it is drawn at and its one or two lines.
struct FittedLabel {
  float size = 0;
  std::vector<std::string> lines;
};
// Shrinks a label wider than `max_w` towards `min_size`, then breaks it into two lines from
// `two_line_size` down; `measure` gives a text's width at a size.
FittedLabel fit_label(const std::string& text, float size, float two_line_size, float min_size, float max_w,
                      const std::function<int(const std::string&, float)>& measure);

void open_box();
void close_box();
void draw_box();
void box_click(float x, float y);
// The cell under a point in box pixels for the given `ui` and view scale, else -1.
int box_cell_at(float x, float y, float ui, float scale);
// The box's offset from the tree window (at win_x, win_y, size win_w × win_h) for a box of w × h.
void place_box(int* dx, int* dy, int w, int h, int win_x, int win_y, int win_w, int win_h, const SDL_Rect& area);

// --- the language panel ---

constexpr int kLangEntries = 84;  // the system entry, then the catalog's languages

struct LangGrid {
  int rows = 0, cols = 0;
  float cw = 0;  // column width, logical units
  float rh = 0;  // row height, logical units
};

// Rows and columns for `n` entries of row height rh when `usable_h` logical units are free.
void grid_counts(int n, float usable_h, float ui, float rh, int* rows, int* cols);
LangGrid lang_grid();
void open_langs();
void draw_langs();
int lang_cell_at(float x, float y);
int lang_cell_at(const LangGrid& grid, float ui, float scale, float x, float y);
void choose_language(int entry);

// --- the profile panel ---

constexpr int kProfSeparator = -10, kProfNew = -1, kProfRename = -2, kProfDelete = -3;
constexpr int kProfNone = -100;

// The codes of the panel's rows: each profile's index, then the separator, new, rename and delete.
std::vector<int> prof_rows();
// The profiles run down columns when they do not all fit the usable height; the action rows stay below.
struct ProfLayout {
  int rows = 0, cols = 1;  // of the profile grid
  float cw = 0;            // column width, logical units
  float rh = 0, sep = 0;   // row and separator heights, logical units
  float w = 0, h = 0;      // the panel, logical units
};
// The layout for the profiles of the settings when `area` is the usable area of the menu's display.
ProfLayout prof_layout(const SDL_Rect& area);
void open_profs();
void draw_profs();
// The row code under a point in panel pixels, kProfNone for separators and outside.
int prof_row_at(float x, float y);
int prof_row_at(const ProfLayout& layout, float ui, float scale, float x, float y);
bool prof_enabled(int code);
// A left-button release over the panel: the enabled row under it acts.
void profs_click(float x, float y);
void profile_action(int code);
std::string profile_name(int index);

// --- drawing a popup ---

// Draws and presents one open popup.
void frame(View& view);

}  // namespace app
