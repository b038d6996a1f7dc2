// The still picture painted on the CPU and its PNG file: sizes, the plain band, what is and is not
// painted, and a file that holds exactly the rendered bytes.
#include "scene/tree/tree_draw.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "render/png_file.h"
#include "render/text_engine.h"
#include "scene/tree/tree.h"
#include "support/test_support.h"

using testing_support::ScratchDir;

namespace {

class TreeRender : public testing_render::TextEngine {
 protected:
  void SetUp() override {
    TextEngine::SetUp();
    tree::init(20261206);
    tree::set_options(tree::Options{});
    tree::set_fest(tree::Fest{});
    tree::set_snow(0.45f);
  }
};

struct Px {
  int r, g, b, a;
  bool operator==(const Px&) const = default;
};

Px at(const std::vector<uint8_t>& rgba, int w, int x, int y) {
  const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(TreeRender, SizesBelowOneGiveNothing) {
  const int sizes[][2] = {{0, 10}, {10, 0}, {-3, 5}, {0, 0}};
  for (auto [w, h] : sizes) {
    EXPECT_TRUE(tree::render_rgba(w, h, false, true).empty()) << w << "x" << h;
    EXPECT_TRUE(tree::render_rgba(w, h, true, false).empty()) << w << "x" << h;
  }
  ScratchDir tmp;
  std::string path = tmp.path + "/none.png";
  EXPECT_FALSE(tree::write_png(path, 0, 100, false));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(tree::render_rgba(67, 100, false, true).size(), size_t(67) * 100 * 4);
}

TEST_F(TreeRender, TheFileHoldsExactlyTheRenderedBytes) {
  ScratchDir tmp;
  struct Case {
    int w, h;
    bool icon;
  };
  const Case cases[] = {{134, 200, false}, {64, 64, true}, {10, 16, false}};
  for (const Case& c : cases) {
    std::string path = tmp.path + "/p.png";
    ASSERT_TRUE(tree::write_png(path, c.w, c.h, c.icon)) << c.w;
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(png_file::read_rgba(path, back, w, h)) << c.w;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_TRUE(back == tree::render_rgba(c.w, c.h, c.icon, true)) << c.w << "x" << c.h;
  }
}

// The greeting's band is a plain gold rectangle of the layout's size, only when asked for and never on
// the icon; it takes its height from the tree.
TEST_F(TreeRender, TheBandIsAPlainGoldRectangle) {
  const int w = 300, h = 440;
  const Px gold{237, 189, 77, 255};
  const std::vector<uint8_t> plain = tree::render_rgba(w, h, false, true);
  tree::set_fest(tree::Fest{.kind = 1, .greeting = "Frohe Weihnachten"});
  const tree::BandLayout band = tree::band_now(w, h);
  ASSERT_FALSE(band.lines.empty());
  struct Case {
    bool icon, band, gold;
  };
  const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba = tree::render_rgba(w, h, c.icon, c.band);
    EXPECT_EQ(at(rgba, w, w / 2, h - 2) == gold, c.gold) << c.icon << c.band;
    EXPECT_EQ(at(rgba, w, w / 2, int(h - 0.9f * band.band_h)) == gold, c.gold) << c.icon << c.band;
    EXPECT_EQ(rgba == plain, !c.icon && !c.band) << c.icon << c.band;
  }
  std::vector<uint8_t> rgba = tree::render_rgba(w, h, false, true);
  const int left = int((w - band.band_w) / 2);
  EXPECT_EQ(at(rgba, w, left + 2, h - 2), gold);
  EXPECT_NE(at(rgba, w, left - 2, h - 2), gold);
  EXPECT_NE(at(rgba, w, w / 2, int(h - band.band_h) - 2), gold);
}

TEST_F(TreeRender, OptionsChangeThePictureRunningEffectsDoNot) {
  const int w = 160, h = 200;
  const std::vector<uint8_t> base = tree::render_rgba(w, h, false, true);
  // Sparks, a shake, a topper burst, snow flakes and a squirrel visit run; the picture stays.
  tree::click(2);
  tree::shake();
  for (int i = 0; i < 500; ++i) tree::update(0.02f);
  tree::set_snow(0.45f);
  EXPECT_TRUE(tree::render_rgba(w, h, false, true) == base);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"presents off", [] { tree::set_options(tree::Options{.presents = false}); }},
      {"snow off", [] { tree::set_options(tree::Options{.snow = false}); }},
      {"another topper", [] { tree::set_options(tree::Options{.topper = 4}); }},
      {"another seed", [] { tree::init(5); }},
      {"more snow cover", [] { tree::set_snow(0.95f); }},
  };
  for (const Case& c : cases) {
    tree::init(20261206);
    tree::set_options(tree::Options{});
    tree::set_snow(0.45f);
    c.change();
    EXPECT_FALSE(tree::render_rgba(w, h, false, true) == base) << c.what;
  }
}

// The icon centres the scene's height 0..1 and leaves its corners clear; the window layout stands the
// tree's ground line on the bottom edge.
TEST_F(TreeRender, IconAndWindowPlacement) {
  struct Case {
    int w, h;
    bool icon;
  };
  const Case cases[] = {{128, 128, true}, {256, 256, true}, {134, 200, false}, {672, 1000, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba = tree::render_rgba(c.w, c.h, c.icon, true);
    for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}})
      EXPECT_EQ(at(rgba, c.w, x, y).a, 0) << c.w << " corner " << x << "," << y;
    EXPECT_EQ(at(rgba, c.w, c.w / 2, c.h / 2).a, 255) << c.w;
  }
}

}  // namespace
