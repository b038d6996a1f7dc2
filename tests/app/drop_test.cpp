// An ornament or a present dragged out of the tree window and released there, with and without a
// compositing manager: the drop runs wherever the pointer is released, and what is shown is what is saved.
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "scene/tree/tree.h"

using shell_test::App;
using shell_test::Geometry;

namespace {

struct Counts {
  std::size_t ornaments, presents;
};

Counts counts(const Settings& s) {
  return {tree::read_baubles(s.baubles).size(), tree::read_presents(s.presents_layout).size()};
}

// Presses at (x, y), leaves the window to the right in small steps and releases out there.
void drag_out(int x, int y, const Geometry& g) {
  std::string moves;
  for (int px = x + 8; px < g.x + g.w + 60; px += 8)
    moves += " mousemove " + std::to_string(px) + " " + std::to_string(y + (px - x) / 8) + " sleep 0.02";
  shell_test::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 mousedown 1" +
                 moves + " sleep 0.1 mouseup 1 sleep 0.3");
}

}  // namespace

TEST(Drop, OutsideTheWindowEndsTheSameWithAndWithoutCompositor) {
  if (!std::getenv("DISPLAY") || !shell_test::have("xdotool") || !shell_test::have("xwininfo"))
    GTEST_SKIP() << "no X server, xdotool or xwininfo";
  struct Row {
    const char* item;
    bool present;
    bool compositor;
  };
  const Row rows[] = {{"ornament", false, false}, {"ornament", false, true},
                      {"present", true, false},   {"present", true, true}};
  for (const Row& row : rows) {
    const std::string what = std::string(row.item) + (row.compositor ? " with xcompmgr" : " without compositor");
    if (row.compositor && !shell_test::have("xcompmgr")) continue;
    std::unique_ptr<shell_test::Compositor> compositor;
    if (row.compositor) {
      compositor = std::make_unique<shell_test::Compositor>();
    }
    App app;
    app.env["ZORV_LOOK"] = row.present ? "snow:0,squirrel:0" : "presents:0,snow:0,squirrel:0";
    Settings stored;
    stored.seed = 4242;
    shell_test::store(app, stored);
    app.start();
    ASSERT_TRUE(app.shown()) << what << "\n" << app.log();
    if (row.compositor) {
      ASSERT_TRUE(app.log_has("Eingabe-Form ")) << what << "\n" << app.log();
    }
    tree::init(stored.seed);
    const tree::Layout& layout = tree::layout();
    const Counts before{layout.baubles.size(), layout.presents.size()};
    const Geometry g = shell_test::geometry();
    int x = 0, y = 0;
    if (row.present) {
      // The front-most present, which the pointer takes first.
      const tree::Present* front = &layout.presents.front();
      for (const tree::Present& p : layout.presents)
        if (p.y > front->y) front = &p;
      shell_test::scene_to_screen(g, front->x, front->y - front->h / 2, &x, &y);
    } else {
      const tree::Bauble& last = layout.baubles.back();
      shell_test::scene_to_screen(g, last.x, last.y + last.r * 0.5f, &x, &y);
    }
    drag_out(x, y, g);
    const Counts expected{before.ornaments - (row.present ? 0 : 1), before.presents - (row.present ? 1 : 0)};
    // The drop saves at once.
    EXPECT_TRUE(shell_test::wait_for([&] { return counts(shell_test::saved(app)).ornaments == expected.ornaments &&
                                                  counts(shell_test::saved(app)).presents == expected.presents; },
                                     3))
        << what << ": not saved after the drop\n" << app.log();
    EXPECT_EQ(app.stop(), 0) << what;
    // A second start shows what the first one showed last.
    std::remove(app.log_path().c_str());
    app.start();
    ASSERT_TRUE(app.shown()) << what << "\n" << app.log();
    EXPECT_EQ(app.stop(), 0) << what;
    const Counts after = counts(shell_test::saved(app));
    EXPECT_EQ(after.ornaments, expected.ornaments) << what;
    EXPECT_EQ(after.presents, expected.presents) << what;
  }
}
