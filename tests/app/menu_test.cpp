// The self-drawn menu in the running program: its size, each row's effect, the rows it disables, the
// ways it closes, and its flip at the screen's right edge.
#include <algorithm>
#include <cmath>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/menu_support.h"

using menu_test::App;
using menu_test::Geometry;
using menu_test::MenuPlace;

namespace {

// Success of stat is the whole test, so a directory counts as well, and a missing parent folder
// reads the same as a missing file.
bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// No log line "Menue zu" within a short while: the click did nothing.
bool stays_open(const App& app) { return !app.log_has("Menue zu", 0.8); }

}  // namespace

// The expected size is rebuilt here from the same row table the program uses, then compared twice:
// with the place start_with_menu returns and with the popup window found on the screen.
TEST(Menu, OpensWithItsMeasuredSize) {
  // The skip leaves the test body at once, so it stands before App and no program is started on a
  // machine without the tools.
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
  // 0.3 and 0.35 of the tree window, at scale 1.
  EXPECT_EQ(m.x, static_cast<int>(0.3f * static_cast<float>(g.w)));
  menu_test::Measure measure;
  int widest = 0;
  // 12 stands for the margins: the rows begin 6 units below the top edge and another 6 follow the
  // last one.
  float height = 12;
  for (const app::Item& item : app::kItems) {
    const bool sep = item.action == app::kActSeparator;
    height += app::menu_row_h(sep);
    // Separators have no label and count only towards the height.
    if (!sep) widest = std::max(widest, text::measure(app::item_label(item), 14.5f, false));
  }
  // 76 units go beside the widest label, and 210 is the least width: a label of 134 gives exactly
  // 210, one of 100 still 210, one of 150 gives 226.
  EXPECT_EQ(m.w, std::max(widest + 76, 210));
  // The small amount taken off keeps a rounding error in the float sum from adding a pixel:
  // 600.00006 stays 600, while 600.5 still becomes 601.
  EXPECT_EQ(m.h, static_cast<int>(std::ceil(height - 1e-4f)));
  const std::vector<menu_test::XWindow> windows = menu_test::popups();
  // Must be fatal, because the checks below read the first element.
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].w, m.w);
  EXPECT_EQ(windows[0].h, m.h);
  // The menu's place is relative to the tree window, so the window's own place is added to get
  // screen coordinates.
  EXPECT_EQ(windows[0].x, g.x + m.x);
  EXPECT_EQ(windows[0].y, g.y + m.y);
  EXPECT_EQ(app.stop(), 0);
}

// Each switch row flips its setting, saves it at once and closes the menu.
TEST(Menu, SwitchRowsFlipAndSave) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  // The predicate gets the saved settings and tells whether they hold the flipped value: the first
  // four switches must be saved as off, always on top as on.
  struct Row {
    int row;
    const char* what;
    bool (*changed)(const Settings&);
  };
  const Row rows[] = {
      {8, "snow", [](const Settings& s) { return !s.snow; }},
      {9, "presents", [](const Settings& s) { return !s.presents; }},
      {10, "squirrel", [](const Settings& s) { return !s.squirrel; }},
      {11, "sound", [](const Settings& s) { return !s.sound; }},
      {13, "always on top", [](const Settings& s) { return s.on_top; }},
  };
  // Every row gets a program of its own, so one flip cannot hide or undo another.
  for (const Row& r : rows) {
    App app;
    Geometry g;
    MenuPlace m;
    ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
    menu_test::click_row(g, m, r.row);
    // The line break right after "zu" matters: closing for another reason puts text in brackets
    // there, so such a line does not match.
    ASSERT_TRUE(app.log_has("INFO  Menue zu\n", 5)) << r.what << "\n" << app.log();
    // Read before stop(), so a program that saved only on exit would fail here.
    EXPECT_TRUE(r.changed(shell_test::saved(app))) << r.what << " not saved while running";
    EXPECT_TRUE(menu_test::popups().empty()) << r.what;
    EXPECT_EQ(app.stop(), 0);
  }
}

TEST(Menu, QuitEndsTheProgram) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
  menu_test::click_row(g, m, 19);
  int status = 0;
  // WNOHANG makes each poll return at once; the pid comes back when the child has ended, and that
  // call also reaps it.
  EXPECT_TRUE(shell_test::wait_for([&] { return waitpid(app.pid, &status, WNOHANG) == app.pid; }, 5)) << app.log();
  // The child is already reaped, so its number may be given to another process and must not be
  // used again.
  app.pid = -1;
  // Death by a signal fails WIFEXITED, so a crash while quitting does not pass as an end.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The entry appears with the first click and goes with the second, through a menu opened by a right click.
TEST(Menu, AutostartRowWritesAndRemovesTheEntry) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
  const std::string entry = app.home.path + "/.config/autostart/Glimmerpine.desktop";
  // Without this check an entry left from before would make the first click look successful.
  ASSERT_FALSE(exists(entry));
  menu_test::click_row(g, m, 14);
  EXPECT_TRUE(shell_test::wait_for([&] { return exists(entry); }, 5)) << app.log();
  // The menu has to be gone before the right click, since a right click on the tree with the menu
  // open closes it.
  ASSERT_TRUE(app.log_has("INFO  Menue zu\n", 5));
  int x = 0, y = 0;
  menu_test::tree_point(g, &x, &y);
  menu_test::click_at(x, y, 3);
  // The first menu has already written this line, so a second opening shows only when the first
  // and last match differ.
  ASSERT_TRUE(shell_test::wait_for([&] { return app.log().find("Menue offen bei ") != app.log().rfind("Menue offen bei "); }, 5))
      << "a right click did not open the menu\n" << app.log();
  // The reopened menu has its own place; m still describes the first one.
  const MenuPlace again = menu_test::last_menu(app);
  menu_test::click_row(g, again, 14);
  EXPECT_TRUE(shell_test::wait_for([&] { return !exists(entry); }, 5)) << app.log();
  EXPECT_EQ(app.stop(), 0);
}

// Rows that need GTK or the tree do nothing while dimmed, and keep the menu open.
TEST(Menu, DisabledRowsDoNothing) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  struct Row {
    const char* var;
    const char* value;
    int row;
    const char* what;
  };
  const Row rows[] = {
      {"ZORV_NO_GTK", "1", 0, "settings without GTK"},
      {"ZORV_NO_GTK", "1", 16, "about without GTK"},
      {"ZORV_MOTIF", "1", 5, "hang up a bauble under the menorah"},
      {"ZORV_MOTIF", "2", 4, "ornament box under the Diwali lamps"},
  };
  for (const Row& r : rows) {
    App app;
    // Has to be set before start_with_menu, which starts the program with this environment.
    app.env[r.var] = r.value;
    Geometry g;
    MenuPlace m;
    ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
    menu_test::click_row(g, m, r.row);
    EXPECT_TRUE(stays_open(app)) << r.what << "\n" << app.log();
    // Exactly one popup means both that the menu is still there and that the click opened no
    // further window.
    EXPECT_EQ(menu_test::popups().size(), 1u) << r.what;
    EXPECT_EQ(app.log().find("Schmuckkiste offen"), std::string::npos) << r.what;
    EXPECT_EQ(app.stop(), 0);
    // Checked after the stop, so a bauble written only on exit is caught too.
    EXPECT_TRUE(shell_test::saved(app).baubles.empty()) << r.what;
  }
}

TEST(Menu, HangUpABaubleOnTheTreeSavesIt) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
  menu_test::click_row(g, m, 5);
  ASSERT_TRUE(app.log_has("INFO  Menue zu\n", 5)) << app.log();
  // DisabledRowsDoNothing shows that a run without a new bauble saves none, so a text here comes
  // from this click.
  EXPECT_FALSE(shell_test::saved(app).baubles.empty()) << "the new ornament was not saved";
  EXPECT_EQ(app.stop(), 0);
}

// Escape, a click beside the program's windows and a right click on the tree close the menu, each
// with its own reason.
TEST(Menu, ClosesWithItsReasons) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  struct Row {
    int how;  // 0 Escape, 1 click on the desktop, 2 right click on the tree
    const char* line;
  };
  const Row rows[] = {{0, "INFO  Menue zu\n"}, {1, "INFO  Menue zu (Klick daneben)\n"},
                      {2, "INFO  Menue zu (Rechtsklick auf die Deko)\n"}};
  // The expected lines differ up to the line break, so closing for one reason cannot pass for
  // another.
  for (const Row& r : rows) {
    App app;
    app.env["ZORV_DEBUG_CLICK"] = "1";
    Geometry g;
    MenuPlace m;
    ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
    if (r.how == 0) {
      const std::string id = shell_test::window_id();
      // The key goes to whichever window has the focus, so the tree window gets it first, and the
      // pause lets the change take effect.
      shell_test::sh("xdotool windowfocus " + id + " sleep 0.2 key Escape");
    } else if (r.how == 1) {
      // The coordinates must match the "Klick bei 5,5" line expected below.
      menu_test::click_at(5, 5);
    } else {
      int x = 0, y = 0;
      menu_test::tree_point(g, &x, &y);
      menu_test::click_at(x, y, 3);
    }
    EXPECT_TRUE(app.log_has(r.line, 5)) << r.line << app.log();
    if (r.how == 1) {
      EXPECT_NE(app.log().find("INFO  Klick bei 5,5 Fokus keins\n"), std::string::npos) << app.log();
    }
    EXPECT_TRUE(shell_test::wait_for([] { return menu_test::popups().empty(); }, 3)) << r.line;
    EXPECT_EQ(app.stop(), 0);
  }
}

// Escape closes the language panel first and the menu with the next press.
TEST(Menu, EscapeClosesThePanelBeforeTheMenu) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m, "lang")) << app.log();
  // Two popups are the menu and its panel; the Escape presses below count down from here.
  ASSERT_TRUE(shell_test::wait_for([] { return menu_test::popups().size() == 2; }, 3)) << "no language panel";
  const std::string escape = "xdotool windowfocus " + shell_test::window_id() + " sleep 0.2 key Escape";
  shell_test::sh(escape);
  EXPECT_TRUE(shell_test::wait_for([] { return menu_test::popups().size() == 1; }, 3)) << "the panel stayed";
  // Waits a moment instead of looking once, so a menu that closes slightly after its panel is
  // noticed.
  EXPECT_FALSE(app.log_has("Menue zu", 0.3)) << "the menu closed with the panel";
  shell_test::sh(escape);
  EXPECT_TRUE(app.log_has("INFO  Menue zu\n", 3)) << app.log();
  EXPECT_TRUE(menu_test::popups().empty());
  EXPECT_EQ(app.stop(), 0);
}

// Resting on the profile row swaps the language panel for the profile panel; any other row closes both.
TEST(Menu, HoverOpensOnePanelAtATime) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m, "lang")) << app.log();
  ASSERT_TRUE(shell_test::wait_for([] { return menu_test::popups().size() == 2; }, 3)) << "no language panel";
  menu_test::Measure measure;
  // 60 units in from the menu's left edge lies within its least width of 210, so the pointer rests
  // on the menu's rows.
  const int x = g.x + m.x + 60;
  // Moves the pointer to the middle of a row and leaves it there for 0.4 seconds, since the panels
  // react to resting and not to a click.
  const auto rest_on = [&](int row) {
    shell_test::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(g.y + m.y + measure.row_middle(row)) +
                   " sleep 0.4");
  };
  std::vector<menu_test::XWindow> windows;
  rest_on(2);
  // There are two popups before and after the swap, so the count alone proves nothing; the list of
  // the last poll is kept for the height check.
  ASSERT_TRUE(shell_test::wait_for([&] { windows = menu_test::popups(); return windows.size() == 2; }, 3));
  for (const menu_test::XWindow& w : windows) {
    // The menu is told from the panel by its size, which leaves only the panel to be measured.
    if (w.w != m.w || w.h != m.h) {
      EXPECT_LT(w.h, 400) << "the tall language panel is still open";
    }
  }
  // Row 8 is the snow switch, which has no panel, so only the menu may remain.
  rest_on(8);
  EXPECT_TRUE(shell_test::wait_for([] { return menu_test::popups().size() == 1; }, 3)) << "a panel stayed open";
  EXPECT_FALSE(app.log_has("Menue zu", 0.2));
  EXPECT_EQ(app.stop(), 0);
}

TEST(Menu, OpensLeftOfThePointerAtTheRightEdge) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  // The tree's place and the edge check below are fixed numbers for this screen width.
  if (!shell_test::screen_is(1920, 1080)) GTEST_SKIP() << "placed for a 1920 by 1080 screen";
  App app;
  Settings s;
  s.seed = 7;
  // Leaves 250 pixels between the window's left edge and the screen's right edge, and less than
  // that to the right of the click point.
  s.tree_x = 1920 - 250;
  s.tree_y = 300;
  // Stored before the start, so that the program comes up with the tree already at the edge.
  shell_test::store(app, s);
  Geometry g;
  MenuPlace m;
  ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
  const int point = static_cast<int>(0.3f * static_cast<float>(g.w));
  // The menu's right edge meets the point. The result is relative to the tree window, so it is
  // negative when the menu is wider than the point's offset: a point at 73 and a width of 210 give
  // -137.
  EXPECT_EQ(m.x, point - m.w) << app.log();
  EXPECT_LE(g.x + m.x + m.w, 1920);
  EXPECT_EQ(app.stop(), 0);
}
