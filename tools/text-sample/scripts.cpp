// The scripts sheet: the Christmas greeting on a golden strip and the menu's first rows drawn as the menu
// draws them, for one language of each of a sample of scripts, each under its own language.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "canvas.h"
#include "core/i18n.h"
#include "render/text.h"

namespace sample {

namespace {

constexpr int kColumns = 4;
constexpr int kMargin = 24;
constexpr int kGap = 20;
constexpr float kLabelSize = 13;
constexpr float kGreetingSize = 22;
constexpr float kMenuSize = 14.5f;

constexpr Rgb kPaper = {250, 248, 242};
constexpr Rgb kMuted = {120, 128, 136};
constexpr Rgb kRibbon = {240, 200, 110};
constexpr Rgb kRibbonInk = {115, 20, 13};
constexpr Rgb kMenuBack = {22, 27, 29};
constexpr Rgb kMenuEdge = {77, 87, 92};
constexpr Rgb kMenuText = {240, 242, 245};
constexpr Rgb kMenuMuted = {179, 189, 194};
constexpr Rgb kGold = {255, 204, 92};
constexpr Rgb kWhite = {255, 255, 255};

struct Script {
  const char* name;
  const char* code;
};
constexpr Script kScripts[] = {
    {"Latin", "en"},     {"Arabic", "ar"},   {"Hebrew", "he"},   {"Devanagari", "hi"},
    {"Bengali", "bn"},   {"Thai", "th"},     {"Khmer", "km"},    {"Myanmar", "my"},
    {"Ethiopic", "am"},  {"Georgian", "ka"}, {"Japanese", "ja"}, {"Hangul", "ko"},
    {"Han, simplified", "zh"}, {"Han, traditional", "zh_TW"}, {"Greek", "el"}, {"Cyrillic", "ru"},
};

// The menu's rows down to the first switch; an empty key is a separator.
struct Row {
  const char* key;
  bool arrow;  // opens a side panel
  bool on;     // a switch that is on
};
constexpr Row kRows[] = {
    {"menu.settings", false, false},     {"menu.language", true, false},    {"menu.profiles", true, false},
    {"", false, false},                  {"menu.ornament_box", false, false}, {"menu.add_bauble", false, false},
    {"menu.reset_decor", false, false}, {"", false, false},                {"menu.snow", false, true},
};

int menu_row_h() { return std::max(int(std::ceil(1.75f * text::line_height(kMenuSize))), 32); }

int menu_w() {
  int widest = 0;
  for (const Row& row : kRows)
    if (*row.key) widest = std::max(widest, text::measure(i18n::T(row.key), kMenuSize, false));
  return std::max(widest + 76, 210);
}

int menu_h() {
  int h = 12;
  for (const Row& row : kRows) h += *row.key ? menu_row_h() : 11;
  return h;
}

// The greeting's size: the largest in steps of 5 % that leaves a margin on the strip.
float greeting_size(const std::string& g, int strip_w) {
  float px = kGreetingSize;
  while (px > 9 && text::measure(g, px, true) > strip_w - 20) px *= 0.95f;
  return px;
}

void select(const char* code) {
  i18n::set_language(code);
  text::set_language(code);
}

void draw_menu(Canvas* c, int x, int y, int w) {
  const int h = menu_h(), row_h = menu_row_h(), text_h = text::line_height(kMenuSize);
  fill(c, x, y, w, h, kMenuBack, 1);
  fill(c, x, y, w, 1, kMenuEdge, 1);
  fill(c, x, y + h - 1, w, 1, kMenuEdge, 1);
  fill(c, x, y, 1, h, kMenuEdge, 1);
  fill(c, x + w - 1, y, 1, h, kMenuEdge, 1);
  int top = y + 6;
  for (const Row& row : kRows) {
    if (!*row.key) {
      fill(c, x + 10, int(top + 5.5f), w - 20, 1, kWhite, 0.1f);
      top += 11;
      continue;
    }
    if (row.on) {
      const float e = 13, cx = x + 14.0f, t = top + 0.33f * row_h, width = std::max(1.6f, 0.16f * e);
      line(c, cx, t + 0.5f * e, cx + 0.38f * e, t + 0.88f * e, width, kGold);
      line(c, cx + 0.38f * e, t + 0.88f * e, cx + e, t + 0.05f * e, width, kGold);
    }
    const int label_top = top + row_h / 2 - text_h / 2;
    draw_top(c, i18n::T(row.key), kMenuSize, false, x + 38, label_top, kMenuText);
    if (row.arrow) {
      const char* arrow = "\xE2\x80\xBA";
      draw_top(c, arrow, kMenuSize, false, x + w - 14 - text::measure(arrow, kMenuSize, false), label_top, kMenuMuted);
    }
    top += row_h;
  }
}

}  // namespace

Canvas scripts_sheet() {
  // First pass: the panel must hold the widest menu and the tallest greeting and menu of any script.
  int panel_w = 0, strip_h = 0, panel_menu_h = 0;
  for (const Script& s : kScripts) {
    select(s.code);
    panel_w = std::max(panel_w, menu_w());
    panel_menu_h = std::max(panel_menu_h, menu_h());
  }
  for (const Script& s : kScripts) {
    select(s.code);
    float px = greeting_size(i18n::T("greet.christmas"), panel_w);
    strip_h = std::max(strip_h, text::line_height(px) * 3 / 2);
  }
  select("en");
  const int label_h = text::line_height(kLabelSize) * 3 / 2;
  const int panel_h = label_h + strip_h + 10 + panel_menu_h;
  const int rows = (int(std::size(kScripts)) + kColumns - 1) / kColumns;
  Canvas c = make_canvas(2 * kMargin + kColumns * panel_w + (kColumns - 1) * kGap,
                         2 * kMargin + rows * panel_h + (rows - 1) * kGap, kPaper);

  for (int i = 0; i < int(std::size(kScripts)); ++i) {
    const Script& s = kScripts[i];
    const int x = kMargin + (i % kColumns) * (panel_w + kGap), y = kMargin + (i / kColumns) * (panel_h + kGap);
    select("en");
    draw_top(&c, std::string(s.name) + " \xC2\xB7 " + s.code, kLabelSize, true, x, y, kMuted);
    select(s.code);
    const std::string greeting = i18n::T("greet.christmas");
    const float px = greeting_size(greeting, panel_w);
    const int strip_y = y + label_h;
    fill(&c, x, strip_y, panel_w, strip_h, kRibbon, 1);
    int top = 0, bottom = 0;
    text::ink_rows(greeting, px, true, &top, &bottom);
    // The ink, not the line box, is centred on the strip, so tall and short scripts sit alike.
    draw_top(&c, greeting, px, true, x + (panel_w - text::measure(greeting, px, true)) / 2,
             strip_y + strip_h / 2 - (top + bottom) / 2, kRibbonInk);
    draw_menu(&c, x, strip_y + strip_h + 10, menu_w());
  }
  select("en");
  return c;
}

}  // namespace sample
