// The tree window's shape and the pointer roads under the test X server: clicks through the transparent
// parts, with and without a compositing manager, dragging an ornament, a tap on the trunk, the wheel.
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "scene/tree/tree.h"
#include "scene/units.h"

using shell_test::App;
using shell_test::Compositor;
using shell_test::Geometry;

namespace {

bool x_server() {
  return std::getenv("DISPLAY") && shell_test::have("xwininfo") && shell_test::have("xdotool");
}

// The window shape's bounding box as xwininfo -shape reports it: w, h, x, y.
std::vector<int> shape_extents() {
  std::string info = shell_test::sh("xwininfo -shape -name Glimmerpine");
  size_t at = info.find("Window shape extents:");
  if (info.find("No window shape defined") != std::string::npos) {
    // An unshaped window is its whole rectangle.
    return {shell_test::field(info, "Width:"), shell_test::field(info, "Height:"), 0, 0};
  }
  if (at == std::string::npos) return {};
  int w = 0, h = 0, x = 0, y = 0;
  if (std::sscanf(info.c_str() + at, "Window shape extents: %dx%d+%d+%d", &w, &h, &x, &y) != 4) return {};
  return {w, h, x, y};
}

// Presents off, so the trunk is free to click.
void plain_tree(App& app) { app.env["ZORV_LOOK"] = "presents:0"; }
// No snow either: falling flakes reach every edge of the window and would take the corners in turn.
void bare_tree(App& app) { app.env["ZORV_LOOK"] = "presents:0,snow:0"; }

void at_scene(const Geometry& g, float sx, float sy, int* x, int* y) { shell_test::scene_to_screen(g, sx, sy, x, y); }

// The start every pointer test shares: a plain tree shown on the screen, its place, and a point on its
// trunk, where a press takes the tree and not an ornament.
struct PlainTree {
  App app;
  Geometry g;
  int trunk_x = 0, trunk_y = 0;

  PlainTree() { plain_tree(app); }
  bool start() {
    app.start();
    if (!app.shown()) return false;
    g = shell_test::geometry();
    at_scene(g, scene::kAxis, 0.86f, &trunk_x, &trunk_y);
    return true;
  }
  std::string trunk() const { return std::to_string(trunk_x) + " " + std::to_string(trunk_y); }
};

// The trunk takes the pointer; the transparent top-left corner lets it through to the window below.
void expect_input_follows_the_tree(const Geometry& g) {
  const std::string tree = shell_test::window_id();
  ASSERT_FALSE(tree.empty());
  int tx = 0, ty = 0;
  at_scene(g, scene::kAxis, 0.86f, &tx, &ty);
  EXPECT_EQ(shell_test::window_at(tx, ty), tree) << "the trunk does not take the pointer";
  EXPECT_NE(shell_test::window_at(g.x + 2, g.y + 2), tree) << "the top-left corner is not transparent to it";
}

}  // namespace

TEST(Shape, WithoutCompositorTheWindowShapeFollowsTheTree) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  bare_tree(app);
  app.start();
  ASSERT_TRUE(app.log_has("Baumform: ")) << app.log();
  const Geometry g = shell_test::geometry();
  std::vector<int> e;
  ASSERT_TRUE(shell_test::wait_for([&] { e = shape_extents(); return !e.empty() && e[0] < g.w; }, 5))
      << "bounding shape is not narrower than the window";
  EXPECT_GT(e[0], g.w / 2) << "the shape is much narrower than the tree";
  expect_input_follows_the_tree(g);
  EXPECT_EQ(app.stop(), 0);
}

TEST(Shape, WithCompositorOnlyTheInputRegionFollowsTheTree) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!shell_test::have("xcompmgr")) GTEST_SKIP() << "no xcompmgr";
  Compositor compositor;
  App app;
  bare_tree(app);
  app.start();
  // A compositor that took its selection only after the first frame is found by the check 3 s later.
  ASSERT_TRUE(app.log_has("INFO  Compositor: ja (Eingabe-Form aus der Zeichnung)")) << app.log();
  ASSERT_TRUE(app.log_has("INFO  Eingabe-Form ")) << app.log();
  // Size, topper 0, the tree, the three festival switches, no decoration stored, no greeting.
  if (shell_test::screen_is(1920, 1080)) {
    EXPECT_NE(app.log().find("INFO  Eingabe-Form 244x3630m0ocd|||\n"), std::string::npos) << app.log();
  }
  const Geometry g = shell_test::geometry();
  // The whole window stays visible; the compositor blends the transparent pixels.
  std::vector<int> e = shape_extents();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0], g.w);
  EXPECT_EQ(e[1], g.h);
  expect_input_follows_the_tree(g);
  EXPECT_EQ(app.stop(), 0);
}

TEST(Pointer, DraggingAnOrnamentChangesTheSavedOrnaments) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  PlainTree t;
  App& app = t.app;
  ASSERT_TRUE(t.start()) << app.log();
  const Settings before = shell_test::saved(app);
  ASSERT_TRUE(before.baubles.empty()) << "a first start stores no ornaments";
  // The seed's default decoration; the last ornament is drawn on top of the others.
  tree::init(before.seed);
  ASSERT_FALSE(tree::layout().baubles.empty());
  const tree::Bauble orn = tree::layout().baubles.back();
  int x = 0, y = 0;
  at_scene(t.g, orn.x, orn.y + orn.r * 0.5f, &x, &y);
  const std::string X = std::to_string(x), Y = std::to_string(y);
  shell_test::sh("xdotool mousemove " + X + " " + Y + " sleep 0.1 mousedown 1 sleep 0.1 mousemove " +
                 std::to_string(x + 12) + " " + std::to_string(y + 10) + " sleep 0.1 mousemove " +
                 std::to_string(x + 24) + " " + std::to_string(y + 20) + " sleep 0.1 mouseup 1");
  ASSERT_TRUE(shell_test::wait_for([&] { return !shell_test::saved(app).baubles.empty(); }, 5))
      << "no ornaments text saved after the drop\n" << app.log();
  const std::string moved = shell_test::saved(app).baubles;
  EXPECT_NE(moved, tree::serialize_baubles(tree::layout().baubles)) << "the saved ornaments did not change";
  EXPECT_EQ(app.stop(), 0);
  EXPECT_EQ(shell_test::saved(app).baubles, moved) << "the shutdown save lost the moved ornament";
}

TEST(Pointer, TapOnTheTrunkShakesTheSnowOff) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  PlainTree t;
  ASSERT_TRUE(t.start()) << t.app.log();
  shell_test::sh("xdotool mousemove " + t.trunk() + " sleep 0.1 click 1 sleep 0.3");
  EXPECT_EQ(t.app.stop(), 0);
  const Settings s = shell_test::saved(t.app);
  // The default cover is 45 %; a shake drops it all, and it regrows only slowly.
  EXPECT_LT(s.snow_level, 10) << t.app.log();
  EXPECT_EQ(s.tree_x, t.g.x) << "a tap must not move the window";
}

TEST(Pointer, WheelStepsTheSizeAndSavesTheGeometryLater) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  struct Row {
    int button;  // 4 up, 5 down
    int expected_step;
  };
  const Row rows[] = {{4, 5}, {5, 3}};
  for (const Row& row : rows) {
    PlainTree t;
    App& app = t.app;
    ASSERT_TRUE(t.start()) << app.log();
    const Geometry& g = t.g;
    shell_test::sh("xdotool mousemove " + t.trunk() + " sleep 0.1 click " + std::to_string(row.button));
    const std::string step = "(Stufe " + std::to_string(row.expected_step);
    ASSERT_TRUE(app.log_has("Baumgroesse ", 5)) << row.button << "\n" << app.log();
    EXPECT_NE(app.log().find(step + ")"), std::string::npos) << app.log();
    ASSERT_TRUE(app.log_has("INFO  [tree] ", 5)) << app.log();
    EXPECT_EQ(shell_test::saved(app).tree_scale, row.expected_step) << "saved while running";
    // The foot of the tree stays where it stood.
    const Geometry now = shell_test::geometry();
    EXPECT_EQ(now.y + now.h, g.y + g.h) << row.button;
    EXPECT_NEAR(now.x + now.w / 2.0, g.x + g.w / 2.0, 1) << row.button;
    EXPECT_EQ(app.stop(), 0);
  }
}

TEST(Pointer, PressAndMoveOnTheTreeMovesTheWindow) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  PlainTree t;
  App& app = t.app;
  ASSERT_TRUE(t.start()) << app.log();
  const Geometry& g = t.g;
  const int x = t.trunk_x, y = t.trunk_y;
  shell_test::sh("xdotool mousemove " + t.trunk() + " sleep 0.1 mousedown 1 sleep 0.05 mousemove " +
                 std::to_string(x - 20) + " " + std::to_string(y - 10) + " sleep 0.05 mousemove " +
                 std::to_string(x - 40) + " " + std::to_string(y - 30) + " sleep 0.1 mouseup 1");
  ASSERT_TRUE(app.log_has("INFO  [tree] " + std::to_string(g.x - 40) + "," + std::to_string(g.y - 30), 5)) << app.log();
  const Settings s = shell_test::saved(app);
  EXPECT_EQ(s.tree_x, g.x - 40);
  EXPECT_EQ(s.tree_y, g.y - 30);
  EXPECT_EQ(s.snow_level, 45) << "a window drag must not shake the tree";
  EXPECT_EQ(app.stop(), 0);
}

TEST(Pointer, ClickOnTheMenorahNightByNightMovesOnAndSavesTheNight) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  app.env["ZORV_MOTIF"] = "1";
  app.env["ZORV_LOOK"] = "menorah:1";
  Settings s;
  s.seed = 9;
  s.night = 2;
  shell_test::store(app, s);
  app.start();
  ASSERT_TRUE(app.shown()) << app.log();
  const Geometry g = shell_test::geometry();
  int x = 0, y = 0;
  at_scene(g, scene::kAxis, 0.6f, &x, &y);
  // A new night is lit only after the last lighting has nearly ended, so the click is repeated until the
  // scene takes one; the first one taken saves night 3 at once.
  const bool moved_on = shell_test::wait_for([&] {
    shell_test::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1 sleep 0.3");
    return shell_test::saved(app).night == 3;
  }, 12);
  EXPECT_TRUE(moved_on) << "saved night " << shell_test::saved(app).night << "\n" << app.log();
  EXPECT_EQ(app.stop(), 0);
  EXPECT_EQ(shell_test::saved(app).night, 3) << "the shutdown save took another night";
}
