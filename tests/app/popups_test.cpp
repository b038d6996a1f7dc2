// The popups' geometry in-process: the menu's rows and placement, the box's hit test, placement and label
// fit in every language, the language grid and the profile panel's columns, with the real text engine.
#include <cmath>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/popups.h"
#include "core/i18n.h"
#include "render/text.h"
#include "render/text_engine.h"

namespace {

// Gives each test a fresh program state on top of the real text engine, reached by the popup code
// through the global app::S.
class Popups : public testing_render::TextEngine {
 protected:
  void SetUp() override {
    TextEngine::SetUp();
    i18n::set_language("en");
    // Functions such as menu_row_h take no state argument, so the pointer must be set before a
    // test calls them.
    app::S = &state;
  }
  void TearDown() override {
    // The state is a member and dies with the fixture, so the global must not keep pointing at it.
    app::S = nullptr;
    i18n::set_language("en");
    TextEngine::TearDown();
  }
  app::AppState state;
};

TEST_F(Popups, WithoutEllipsisStripsTrailingDotsBlanksAndEllipses) {
  // Stripping repeats from the end until another character is met: "Sprache" is reached only after
  // a blank, a dot, a blank, an ellipsis and one more blank. A text of nothing else becomes empty.
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"Language \xE2\x80\xA6", "Language"},
      {"Profil...", "Profil"},
      {"Sprache \xE2\x80\xA6 . ", "Sprache"},
      {"Quit", "Quit"},
      {"\xE2\x80\xA6", ""},
      {"", ""},
      {"a \xE2\x80\xA6" "b", "a \xE2\x80\xA6" "b"},  // only at the end
  };
  for (const auto& r : rows) EXPECT_EQ(app::without_ellipsis(r.in), r.out) << r.in;
  EXPECT_EQ(app::item_label(app::kItems[1]), "Language");
  EXPECT_EQ(app::item_label(app::kItems[0]), "Settings \xE2\x80\xA6") << "only the panel rows lose it";
}

// Row tops and heights follow the font; the edges of each row decide, separators and margins answer -1.
TEST_F(Popups, MenuRowAtFindsEveryRowAndNoSeparator) {
  // ui enlarges the layout and scale turns it into pixels, so both multiply: at 2 and 1.5 the
  // first row starts at 6 * 2 * 1.5 = 18 and a separator is 11 * 2 * 1.5 = 33 high.
  for (float ui : {1.0f, 2.0f}) {
    for (float scale : {1.0f, 1.5f}) {
      state.ui = ui;
      state.menu.scale = scale;
      const float sep = app::menu_row_h(true) * scale, row = app::menu_row_h(false) * scale;
      EXPECT_EQ(app::menu_row_h(true), 11 * ui);
      // Only a lower bound, because the height of a normal row depends on the font.
      EXPECT_GE(app::menu_row_h(false), 32 * ui);
      float top = 6 * ui * scale;
      EXPECT_EQ(app::menu_row_at(top - 0.5f), -1) << "margin above";
      EXPECT_EQ(app::menu_row_at(-5), -1);
      for (int i = 0; i < app::kMenuRows; ++i) {
        const bool is_sep = app::kItems[i].action == app::kActSeparator;
        const float h = is_sep ? sep : row;
        // A row includes its top edge, so a point exactly on a border belongs to the lower row.
        EXPECT_EQ(app::menu_row_at(top), is_sep ? -1 : i) << "top of row " << i << " ui " << ui;
        EXPECT_EQ(app::menu_row_at(top + h - 0.25f), is_sep ? -1 : i) << "bottom of row " << i;
        top += h;
      }
      // top has now passed the last row, and its lower edge no longer belongs to it.
      EXPECT_EQ(app::menu_row_at(top), -1) << "margin below";
    }
  }
}

TEST_F(Popups, MenuPlacementFlipsMovesUpAndStaysBelowTheTop) {
  const SDL_Rect area = {0, 0, 1920, 1080};
  // The point (lx, ly) and the wanted result are relative to the window at (wx, wy), while the
  // limits are on the screen. Right edge: 1700 + 200 + 210 = 2110 is past 1920, so x becomes 200 -
  // 210 = -10. Bottom: 200 + 500 + 600 = 1300 is past 1080, so y becomes 1080 - 600 - 200 = 280.
  const struct {
    int lx, ly, w, h, wx, wy;
    int want_x, want_y;
    const char* what;
  } rows[] = {
      {100, 100, 210, 600, 800, 200, 100, 100, "room everywhere"},
      {200, 100, 210, 600, 1700, 200, -10, 100, "right edge: opens left of the point"},
      {100, 500, 210, 600, 800, 200, 100, 280, "bottom edge: moved up"},
      {100, 500, 210, 1200, 800, 200, 100, -200, "taller than the screen: top at the area's top"},
      {-900, 10, 210, 600, 800, 200, -800, 10, "left of the area: moved right onto it"},
  };
  for (const auto& r : rows) {
    int x = r.lx, y = r.ly;
    // x and y go in as the wanted point and come back as the menu's corner.
    app::place_menu(&x, &y, r.w, r.h, r.wx, r.wy, area);
    EXPECT_EQ(x, r.want_x) << r.what;
    EXPECT_EQ(y, r.want_y) << r.what;
  }
}

TEST_F(Popups, BoxPlacementBesideTheTree) {
  const SDL_Rect area = {0, 0, 1920, 1080};
  // The box is 592 by 388 and keeps 8 from the tree: 244 + 8 = 252 on the right, -592 - 8 = -600
  // on the left. Lining up the bottoms gives 363 - 388 = -25, which is then limited to the area.
  const struct {
    int wx, wy, ww, wh;
    int want_x, want_y;
    const char* what;
  } rows[] = {
      {838, 358, 244, 363, 252, -25, "right of the tree, bottoms lined up"},
      {1600, 358, 244, 363, -600, -25, "next to the right edge: left of the tree"},
      {838, 0, 244, 300, 252, 0, "never above the area's top"},
      {838, 900, 244, 363, 252, 1080 - 388 - 900, "never below the bottom"},
  };
  for (const auto& r : rows) {
    int dx = 0, dy = 0;
    app::place_box(&dx, &dy, 592, 388, r.wx, r.wy, r.ww, r.wh, area);
    EXPECT_EQ(dx, r.want_x) << r.what;
    EXPECT_EQ(dy, r.want_y) << r.what;
  }
}

TEST_F(Popups, PanelPlacementBesideTheRow) {
  const SDL_Rect area = {0, 0, 1280, 800};
  int dx = 0, dy = 0;
  // The panel overlaps the menu by 2, so it starts at 210 - 2 = 208, level with the row at 44.
  app::place_panel(&dx, &dy, 300, 400, 500, 100, 210, 44, area, true);
  EXPECT_EQ(dx, 208);
  EXPECT_EQ(dy, 44);
  // On the right it would end at 900 + 208 + 300 = 1408, past 1280, so it goes left to -300 + 2 =
  // -298.
  app::place_panel(&dx, &dy, 300, 400, 900, 500, 210, 44, area, true);
  EXPECT_EQ(dx, -298) << "left of the menu";
  EXPECT_EQ(dy, 800 - 400 - 500) << "up to the bottom";
  app::place_panel(&dx, &dy, 300, 900, 900, 500, 210, 44, area, true);
  EXPECT_EQ(dy, -500) << "clamped at the top";
  // With the last argument false the top limit is dropped: the panel still ends at the bottom, and
  // its top lies 100 above the area.
  app::place_panel(&dx, &dy, 300, 900, 900, 500, 210, 44, area, false);
  EXPECT_EQ(dy, 800 - 900 - 500);
  // The right side would end at 154 + 209 + 924 = 1287, past 1280, and the left side would start
  // at 154 - 922 = -768, so neither has room.
  app::place_panel(&dx, &dy, 924, 400, 154, 100, 211, 44, area, true);
  EXPECT_EQ(dx, -154) << "too wide for either side: over the menu, from the area's left edge";
}

TEST_F(Popups, BoxHitTestKeepsItsMargins) {
  // Cells are 96 by 108, six to a row, starting at (8, 52), and are numbered along the rows. The
  // point (578, 170) is in column 5 of row 1, so 1 * 6 + 5 = 11.
  const struct {
    float x, y, ui, scale;
    int cell;
    const char* what;
  } rows[] = {
      {8 + 48, 52 + 50, 1, 1, 0, "first cell"},
      {8 + 4 * 96 + 5, 52 + 5, 1, 1, 4, "tinsel"},
      {8 + 5 * 96 + 90, 52 + 108 + 10, 1, 1, 11, "last of row 1"},
      {8 + 1, 52 + 2 * 108 + 1, 1, 1, 12, "first present"},
      {8 + 5 * 96 + 95, 52 + 3 * 108 - 1, 1, 1, 17, "teddy bear"},
      {(8 + 5 * 96 + 95) * 2, (52 + 3 * 108 - 1) * 2, 2, 1, 17, "teddy at ui 2"},
      {(8 + 48) * 1.5f, (52 + 50) * 1.5f, 1, 1.5f, 0, "pixels of a dense screen"},
      {50, 30, 1, 1, -1, "title margin"},
      {4, 100, 1, 1, -1, "left margin"},
      {8 + 6 * 96 + 2, 100, 1, 1, -1, "right of the sixth column"},
      {100, 52 + 3 * 108 + 2, 1, 1, -1, "bottom margin"},
      {-1, 100, 1, 1, -1, "pointer gone"},
  };
  for (const auto& r : rows) EXPECT_EQ(app::box_cell_at(r.x, r.y, r.ui, r.scale), r.cell) << r.what;
}

TEST_F(Popups, GridCountsUseTheUsableHeight) {
  // Columns come from the rows that fit, then the rows are evened out: 84 entries at twenty per
  // column need 5 columns, and 84 / 5 rounded up is 17 rows.
  const struct {
    float usable_h, rh;
    int rows, cols;
    const char* what;
  } rows[] = {
      {1040, 24, 28, 3, "tall screen"},
      {160, 24, 6, 14, "very low screen: six rows"},
      {535.3f, 24, 17, 5, "twenty fit: 5 columns of 17"},
  };
  for (const auto& r : rows) {
    int got_rows = 0, got_cols = 0;
    app::grid_counts(app::kLangEntries, r.usable_h, 1, r.rh, &got_rows, &got_cols);
    EXPECT_EQ(got_rows, r.rows) << r.what;
    EXPECT_EQ(got_cols, r.cols) << r.what;
    // Spare cells are allowed, as in 17 * 5 = 85 for 84 entries, but no entry may be left without
    // one.
    EXPECT_GE(got_rows * got_cols, app::kLangEntries) << r.what;
  }
}

TEST_F(Popups, LangCellAtRunsDownTheColumns) {
  app::LangGrid g;
  g.rows = 17;
  g.cols = 5;
  g.cw = 150;
  g.rh = 24;
  // The entry is column * 17 + row: column 4, row 15 is 4 * 17 + 15 = 83, the last one. The cell
  // below it would be 84 and is empty, so it answers -1.
  const struct {
    float x, y;
    int entry;
  } rows[] = {
      {5 + 10, 6 + 1, 0},      {5 + 10, 6 + 24 * 16 + 1, 16}, {5 + 150 + 1, 6 + 1, 17},
      {5 + 4 * 150 + 1, 6 + 24 * 15 + 1, 83}, {5 + 4 * 150 + 1, 6 + 24 * 16 + 1, -1},
      {5 + 5 * 150 + 1, 10, -1}, {-1, 10, -1}, {20, 6 + 17 * 24 + 1, -1},
  };
  for (const auto& r : rows) EXPECT_EQ(app::lang_cell_at(g, 1, 1, r.x, r.y), r.entry) << r.x << "," << r.y;
  // The margins grow with ui, but the cell size is taken from the grid as it stands; scale applies
  // to both.
  EXPECT_EQ(app::lang_cell_at(g, 2, 1.5f, (5 * 2 + 150 + 1) * 1.5f, (6 * 2 + 1) * 1.5f), 17) << "ui and scale";
}

// A hundred profiles all get a row on the screen, and every row answers its own code.
TEST_F(Popups, ProfilePanelPutsEveryProfileOnTheScreen) {
  for (int i = 0; i < 100; ++i) state.settings.profiles.push_back({"Profile " + std::to_string(i + 1), ""});
  for (const SDL_Rect area : {SDL_Rect{0, 0, 1920, 1080}, SDL_Rect{0, 0, 1280, 800}}) {
    const app::ProfLayout g = app::prof_layout(area);
    EXPECT_LE(g.h, area.h) << area.w;
    EXPECT_LE(g.w, area.w) << area.w;
    EXPECT_GE(g.rows * g.cols, 100);
    EXPECT_GT(g.cols, 1);
    std::vector<bool> seen(100, false);
    for (int c = 0; c < g.cols; ++c)
      for (int r = 0; r < g.rows; ++r) {
        // Aims at the middle of each cell. A profile's code is its index; cells left over in the
        // last column answer a negative code.
        const int code = app::prof_row_at(g, 1, 1, c * g.cw + g.cw / 2, 6 + r * g.rh + g.rh / 2);
        if (code >= 0) seen[code] = true;
      }
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(seen[i]) << "profile " << i << " unreachable on " << area.w;
    // The three action rows start below the grid and its separator; half a row further down is the
    // first of them, two and a half rows the third.
    const float below = 6 + g.rows * g.rh + g.sep;
    EXPECT_EQ(app::prof_row_at(g, 1, 1, 20, below + g.rh / 2), app::kProfNew);
    EXPECT_EQ(app::prof_row_at(g, 1, 1, 20, below + 2.5f * g.rh), app::kProfDelete);
    EXPECT_EQ(app::prof_row_at(g, 1, 1, 20, below - 2), app::kProfNone) << "separator";
  }
}

TEST_F(Popups, ProfilePanelWithFewProfilesIsOneColumn) {
  // The first profile has no name and is shown as "Standard".
  state.settings.profiles = {{"", ""}, {"Winter", ""}};
  const app::ProfLayout g = app::prof_layout(SDL_Rect{0, 0, 1920, 1080});
  EXPECT_EQ(g.cols, 1);
  EXPECT_EQ(g.rows, 2);
  // Margins of 12, two profile rows, a separator of 11 and the three action rows.
  EXPECT_FLOAT_EQ(g.h, 12 + 2 * g.rh + 11 + 3 * g.rh);
  EXPECT_GE(g.w, 190);
  EXPECT_EQ(app::profile_name(0), "Standard");
  EXPECT_EQ(app::prof_row_at(g, 1, 1, 50, 6 + g.rh + 1), 1);
  const std::vector<int> codes = {0, 1, app::kProfSeparator, app::kProfNew, app::kProfRename, app::kProfDelete};
  EXPECT_EQ(app::prof_rows(), codes);
}

// Every ornament box label of every catalog language fits its cell at a readable size, in at most two lines.
TEST_F(Popups, EveryBoxLabelFitsItsCellInEveryLanguage) {
  // Collected over all languages, so one run lists every label that does not fit.
  std::string failures;
  for (int lang = 0; lang < i18n::count(); ++lang) {
    i18n::set_language(i18n::code_at(lang));
    // The text engine keeps a language of its own, which has to follow the catalog's before
    // anything is measured.
    text::set_language(i18n::language());
    for (const app::BoxEntry& e : app::kBox) {
      const std::string label = i18n::T(e.key);
      // Sizes are rounded to half steps before measuring, so 9.8 is measured as 10.
      auto measure = [](const std::string& t, float size) { return text::measure(t, std::round(size * 2) / 2, false); };
      const app::FittedLabel f = app::fit_label(label, 12, 11, 9.5f, 90, measure);
      bool ok = f.size >= 9.5f && !f.lines.empty() && f.lines.size() <= 2;
      for (const std::string& line : f.lines) ok = ok && measure(line, f.size) <= 90;
      // Two lines must fit between the icon (its bottom 72 units down the 108-unit cell) and the cell's edge.
      if (f.lines.size() == 2) ok = ok && 2 * text::line_height(f.size) <= 108 - 72 - 2;
      if (!ok) failures += std::string(i18n::code_at(lang)) + " " + e.key + " \"" + label + "\"\n";
    }
  }
  EXPECT_TRUE(failures.empty()) << failures;
}

TEST_F(Popups, FitLabelShrinksFirstThenBreaksAtABlank) {
  auto measure = [](const std::string& t, float size) { return static_cast<int>(t.size() * size / 2); };
  app::FittedLabel f = app::fit_label("abcdef", 12, 12, 9.5f, 40, measure);
  EXPECT_EQ(f.size, 12);
  f = app::fit_label("abcdefgh", 12, 12, 9.5f, 40, measure);  // 48 at 12, 40 at 10
  EXPECT_EQ(f.size, 10);
  ASSERT_EQ(f.lines.size(), 1u);
  // Eleven characters are 52 wide even at 9.5, over the limit of 40, so shrinking cannot help.
  // Each half is only 30 wide at 12, so both lines return to the full size.
  f = app::fit_label("abcde fghij", 12, 12, 9.5f, 40, measure);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0], "abcde");
  EXPECT_EQ(f.lines[1], "fghij");
  EXPECT_EQ(f.size, 12);
}

}  // namespace
