// The tree window without a compositing manager: the X server shows its pixels unblended, so no soft pixel
// may come out darkened. Compared with the same moment under xcompmgr, on the same coloured desktop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell_support.h"

using shell_test::App;
using shell_test::Geometry;

namespace {

constexpr const char* kDesktop = "#3a6ea5";

bool near_black(const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }

// The screen under the tree window as R, G, B bytes, once the first frames have settled.
std::vector<uint8_t> picture_of_tree(const std::string& date, int motif, Geometry* g) {
  App app;
  app.env["ZORV_DATE"] = date;
  app.env["ZORV_MOTIF"] = std::to_string(motif);
  app.env["ZORV_LOOK"] = "snow:0";
  Settings s;
  s.seed = 4242;  // the same decoration in both pictures
  shell_test::store(app, s);
  app.start();
  EXPECT_TRUE(app.shown()) << app.log();
  shell_test::sh(std::string("xsetroot -solid '") + kDesktop + "'");
  // The glows and lights settle for a moment after the first frame.
  shell_test::wait_for([] { return false; }, 1.5);
  *g = shell_test::geometry();
  const std::string crop = std::to_string(g->w) + "x" + std::to_string(g->h) + "+" + std::to_string(g->x) + "+" +
                           std::to_string(g->y);
  const std::string file = app.home.path + "/shot.rgb";
  shell_test::sh("import -window root -crop " + crop + " +repage -depth 8 rgb:" + file);
  EXPECT_EQ(app.stop(), 0) << app.log();
  const std::string bytes = testing_support::read_file(file);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Unblended, NoSoftPixelShowsBlackWithoutACompositor) {
  if (!std::getenv("DISPLAY") || !shell_test::have("xcompmgr") || !shell_test::have("import") ||
      !shell_test::have("xsetroot"))
    GTEST_SKIP() << "no X server, xcompmgr, import or xsetroot";
  struct Row {
    const char* scene;
    const char* date;
    int motif;
  };
  // The tree on Christmas Eve with its topper's glow; the Ramadan scene with its halos and ground shadow.
  const Row rows[] = {{"tree", "2026-12-24 19:00", 0}, {"ramadan", "2027-02-20 19:00", 3}};
  for (const Row& row : rows) {
    Geometry plain_at, blended_at;
    const std::vector<uint8_t> plain = picture_of_tree(row.date, row.motif, &plain_at);
    std::vector<uint8_t> blended;
    {
      shell_test::Compositor compositor;
      blended = picture_of_tree(row.date, row.motif, &blended_at);
    }
    ASSERT_EQ(plain_at.w, blended_at.w) << row.scene;
    ASSERT_EQ(plain.size(), static_cast<size_t>(plain_at.w) * plain_at.h * 3) << row.scene;
    ASSERT_EQ(blended.size(), plain.size()) << row.scene;
    long darkened = 0, drawn = 0;
    for (size_t i = 0; i < plain.size(); i += 3) {
      darkened += near_black(&plain[i]) && !near_black(&blended[i]);
      drawn += plain[i] != 0x3a || plain[i + 1] != 0x6e || plain[i + 2] != 0xa5;
    }
    EXPECT_GT(drawn, plain_at.w * plain_at.h / 10) << row.scene << ": the scene is missing from the picture";
    // Dark outlines that are nearly solid stay dark; a glow or a shadow shown black is thousands of pixels.
    EXPECT_LT(darkened, 200) << row.scene << ": pixels near black only without a compositor";
    std::printf("%s: %ld pixels near black only without a compositor\n", row.scene, darkened);
  }
}
