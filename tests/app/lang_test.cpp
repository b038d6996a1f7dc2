// The language panel in the running program: its rows and columns on a normal and on a very low screen,
// and a choice that is logged, saved and draws the next start's menu in that language.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/menu_support.h"

using menu_test::App;
using menu_test::Geometry;
using menu_test::MenuPlace;

namespace {

// The text engine must be set up first, so callers construct a Measure before this. A line height
// of 20 gives 29, one of 16 gives 23.2 and is raised to 24.
float lang_row_h() { return std::max(1.45f * static_cast<float>(text::line_height(13)), 24.0f); }

// The panel is the popup that is not the menu.
bool find_panel(const MenuPlace& m, menu_test::XWindow* panel) {
  std::vector<menu_test::XWindow> windows;
  if (!shell_test::wait_for([&] { windows = menu_test::popups(); return windows.size() == 2; }, 3)) return false;
  // Told apart by size alone, because the log gives the menu's place relative to the tree window.
  for (const menu_test::XWindow& w : windows)
    if (w.w != m.w || w.h != m.h) *panel = w;
  return true;
}

}  // namespace

TEST(LangPanel, RowsAndColumnsFollowTheScreenHeight) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!shell_test::have("Xvfb")) GTEST_SKIP() << "no Xvfb for the low screen";
  struct Row {
    int w, h;
    int rows, cols;  // expected, 0 = from grid_counts
  };
  // With 24 pixel rows, six rows and the 12 pixel margin need 156 of the 160 pixels; a seventh
  // would need 180.
  const Row rows[] = {{1920, 1080, 0, 0}, {1920, 160, 6, 14}};
  for (const Row& r : rows) {
    // Declared before the app, so it is destroyed after it.
    menu_test::OwnXServer server(r.w, r.h);
    ASSERT_FALSE(server.display.empty());
    App app;
    app.env["DISPLAY"] = server.display;
    app.env["ZORV_MENU"] = "lang";
    app.start();
    ASSERT_TRUE(app.log_has("Menue offen bei ")) << app.log();
    menu_test::Measure measure;
    const float rh = lang_row_h();
    int want_rows = r.rows, want_cols = r.cols;
    if (want_rows == 0) app::grid_counts(app::kLangEntries, static_cast<float>(r.h), 1, rh, &want_rows, &want_cols);
    std::vector<menu_test::XWindow> windows;
    {
      // The app gets its display through its own environment; this switch is for the xwininfo call
      // in popups() and ends with the block.
      const menu_test::UseDisplay use(server.display);
      shell_test::wait_for([&] { windows = menu_test::popups(); return windows.size() == 2; }, 5);
    }
    ASSERT_EQ(windows.size(), 2u) << r.h << "\n" << app.log();
    const MenuPlace m = menu_test::last_menu(app);
    const menu_test::XWindow panel = windows[0].w == m.w && windows[0].h == m.h ? windows[1] : windows[0];
    // Six rows of 24 give 156. The small subtraction keeps a float rounding error from lifting
    // ceil to the next pixel.
    EXPECT_EQ(panel.h, static_cast<int>(std::ceil(static_cast<float>(want_rows) * rh + 12 - 1e-4f))) << r.h;
    // The width holds exactly K columns of one measured width.
    const int col_w = (panel.w - 10) / want_cols;
    EXPECT_GT(col_w, 40) << r.h;
    EXPECT_LT(panel.w - 10 - col_w * want_cols, want_cols) << "not " << want_cols << " columns on " << r.h;
    EXPECT_GE(want_rows * want_cols, app::kLangEntries);
    EXPECT_EQ(app.stop(), 0);
  }
}

TEST(LangPanel, AChoiceIsSavedAndDrawsTheNextMenu) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m, "lang")) << app.log();
  menu_test::XWindow panel;
  ASSERT_TRUE(find_panel(m, &panel)) << app.log();
  menu_test::Measure measure;
  const float rh = lang_row_h();
  // Inverts the panel height: (156 - 12) / 24 is 6 rows, and the 0.01 keeps 5.999 from being cut
  // to 5.
  const int rows = static_cast<int>((static_cast<float>(panel.h) - 12) / rh + 0.01f);
  const int cols = (app::kLangEntries + rows - 1) / rows;
  const float cw = static_cast<float>(panel.w - 10) / static_cast<float>(cols);
  int entry = -1;
  // Grid entry 0 is not one of the i18n languages, so language i sits at entry i + 1.
  for (int i = 0; i < i18n::count(); ++i)
    if (std::string(i18n::code_at(i)) == "de") entry = i + 1;
  ASSERT_GT(entry, 0);
  // Entries run down each column first: with 6 rows, entry 8 is column 1, row 2. The click lands
  // 40 pixels into the column and halfway down the row.
  const int x = panel.x + 5 + static_cast<int>(static_cast<float>(entry / rows) * cw + 40);
  const int y = panel.y + 6 + static_cast<int>((static_cast<float>(entry % rows) + 0.5f) * rh);
  menu_test::click_at(x, y);
  ASSERT_TRUE(app.log_has("INFO  Sprache: de\n", 5)) << app.log();
  EXPECT_EQ(shell_test::saved(app).language, "de");
  EXPECT_TRUE(app.log_has("INFO  Menue zu\n", 2));
  EXPECT_EQ(app.stop(), 0);

  app.env["ZORV_MENU"] = "1";
  app.start();
  // The first run logged its language choice, so a log without that line belongs to the second
  // start.
  ASSERT_TRUE(shell_test::wait_for([&] {
    const std::string log = app.log();
    return log.find("Menue offen bei ") != std::string::npos && log.find("Sprache:") == std::string::npos;
  })) << app.log();
  const MenuPlace german = menu_test::last_menu(app);
  // Switches this process to German too, so item_label and text::measure below work with the
  // German labels.
  menu_test::Measure in_german("de");
  int widest = 0;
  for (const app::Item& item : app::kItems)
    if (item.action != app::kActSeparator) widest = std::max(widest, text::measure(app::item_label(item), 14.5f, false));
  // A widest label of 150 gives 226; one of 120 would give 196 and is raised to 210.
  EXPECT_EQ(german.w, std::max(widest + 76, 210)) << "the menu is not measured in German";
  EXPECT_NE(german.w, m.w) << "German and English menus should differ in width";
  EXPECT_EQ(app.stop(), 0);
}
