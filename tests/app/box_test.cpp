// The ornament box in the running program: its place and size, the cells a click chooses, the margins
// that choose nothing, and a placement that the settings keep over a restart.
#include <string>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/menu_support.h"
#include "scene/tree/tree.h"

using menu_test::App;
using menu_test::Geometry;

namespace {

// The box open beside a tree near the left edge (the pointer rests in the screen's middle between
// xdotool runs, away from the box).
bool start_with_box(App& app, Geometry* g, menu_test::XWindow* box) {
  shell_test::store(app, menu_test::left_tree());
  app.env["ZORV_BOX"] = "1";
  app.start();
  if (!app.shown() || !app.log_has("INFO  Schmuckkiste offen")) return false;
  *g = shell_test::geometry();
  std::vector<menu_test::XWindow> windows;
  if (!shell_test::wait_for([&] { windows = menu_test::popups(); return windows.size() == 1; }, 3)) return false;
  *box = windows[0];
  return true;
}

// The middle of cell i in screen pixels (ui 1).
void cell_middle(const menu_test::XWindow& box, int cell, int* x, int* y) {
  *x = box.x + 8 + (cell % 6) * 96 + 48;
  *y = box.y + 52 + (cell / 6) * 108 + 54;
}

}  // namespace

TEST(Box, OpensBesideTheTreeAtItsSize) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!shell_test::screen_is(1920, 1080)) GTEST_SKIP() << "placed for a 1920 by 1080 screen";
  App app;
  Geometry g;
  menu_test::XWindow box;
  ASSERT_TRUE(start_with_box(app, &g, &box)) << app.log();
  EXPECT_EQ(box.w, 592);
  EXPECT_EQ(box.h, 388);
  int dx = 0, dy = 0;
  app::place_box(&dx, &dy, 592, 388, g.x, g.y, g.w, g.h, SDL_Rect{0, 0, 1920, 1080});
  EXPECT_EQ(box.x, g.x + g.w + 8) << "right of the tree";
  EXPECT_EQ(box.x, g.x + dx);
  EXPECT_EQ(box.y + box.h, g.y + g.h) << "bottoms lined up";
  EXPECT_EQ(app.stop(), 0);
}

TEST(Box, ACellStartsPlacingItsKind) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  for (int cell : {0, 4, 11, 12, 17}) {
    App app;
    Geometry g;
    menu_test::XWindow box;
    ASSERT_TRUE(start_with_box(app, &g, &box)) << app.log();
    int x = 0, y = 0;
    cell_middle(box, cell, &x, &y);
    menu_test::click_at(x, y);
    EXPECT_TRUE(app.log_has(std::string("INFO  Aus der Kiste: ") + app::kBox[cell].key + "\n", 5))
        << cell << "\n" << app.log();
    EXPECT_TRUE(shell_test::wait_for([] { return menu_test::popups().empty(); }, 3)) << "box still open " << cell;
    EXPECT_EQ(app.stop(), 0) << cell << "\n" << app.err() << app.log();
  }
}

TEST(Box, MarginsChooseNothing) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  menu_test::XWindow box;
  ASSERT_TRUE(start_with_box(app, &g, &box)) << app.log();
  const struct {
    int x, y;
    const char* what;
  } rows[] = {
      {100, 30, "title and hint"},
      {4, 120, "left of the first column"},
      {box.w - 4, 120, "right of the sixth column"},
      {300, box.h - 5, "below the last row"},
  };
  for (const auto& r : rows) menu_test::click_at(box.x + r.x, box.y + r.y);
  EXPECT_FALSE(app.log_has("Aus der Kiste", 0.8)) << app.log();
  EXPECT_EQ(menu_test::popups().size(), 1u) << "a click on the box's margin closed it";
  EXPECT_EQ(app.stop(), 0);
}

// A bauble from the box, fixed on the tree by the next click, is saved and loaded again by the next start.
TEST(Box, APlacementIsSavedAndKeptOverARestart) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  Geometry g;
  menu_test::XWindow box;
  ASSERT_TRUE(start_with_box(app, &g, &box)) << app.log();
  int cx = 0, cy = 0, tx = 0, ty = 0;
  cell_middle(box, 0, &cx, &cy);
  shell_test::scene_to_screen(g, 0.3f, 0.7f, &tx, &ty);
  // One xdotool run: between runs the test server puts the pointer back in the middle.
  shell_test::sh("xdotool mousemove " + std::to_string(cx) + " " + std::to_string(cy) +
                 " sleep 0.15 mousedown 1 sleep 0.1 mouseup 1 sleep 0.2 mousemove " + std::to_string(tx - 5) + " " +
                 std::to_string(ty) + " sleep 0.1 mousemove " + std::to_string(tx) + " " + std::to_string(ty) +
                 " sleep 0.2 mousedown 1 sleep 0.1 mouseup 1 sleep 0.2");
  ASSERT_TRUE(shell_test::wait_for([&] { return !shell_test::saved(app).baubles.empty(); }, 5)) << app.log();
  const std::string placed = shell_test::saved(app).baubles;
  tree::init(7);
  const size_t defaults = tree::layout().baubles.size();
  EXPECT_EQ(tree::read_baubles(placed).size(), defaults + 1) << placed;
  EXPECT_EQ(app.stop(), 0);
  app.env.erase("ZORV_BOX");
  app.start();
  // Each start begins a new log; this one has no box.
  ASSERT_TRUE(shell_test::wait_for([&] {
    const std::string log = app.log();
    return log.find("Schmuckkiste") == std::string::npos && log.find("Baumform: ") != std::string::npos;
  })) << app.log();
  EXPECT_EQ(app.stop(), 0);
  EXPECT_EQ(shell_test::saved(app).baubles, placed) << "the second start lost the placed bauble";
}
