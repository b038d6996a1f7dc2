// Frame drawing through SDL's software renderer into a target texture: a frame draws, a warm cache draws
// again without painting, and picture keys follow every value their pictures depend on.
#include "scene/tree/tree_draw.h"

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "render/gpu.h"
#include "render/soft_target.h"
#include "render/text_engine.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw_internal.h"
#include "scene/tree/tree_internal.h"

namespace {

constexpr int kW = 300, kH = 440;

class TreeDraw : public testing_render::TextEngine {
 protected:
  void SetUp() override {
    TextEngine::SetUp();
    ASSERT_TRUE(target_.open(kW, kH)) << SDL_GetError();
    renderer_ = target_.renderer;
    gpu::use(nullptr);
    ctx_ = gpu::create(renderer_);
    tree::init(20261206);
    tree::set_options(tree::Options{});
    tree::set_fest(tree::Fest{});
    tree::set_snow(0.45f);
    for (int i = 0; i < 100; ++i) tree::update(0.02f);  // the lights have come on
  }
  void TearDown() override {
    gpu::destroy(ctx_);
    target_.close();
    TextEngine::TearDown();
  }

  void frame(float w = kW, float h = kH) {
    target_.clear();
    gpu::begin_frame();
    tree::draw(w, h);
    SDL_FlushRenderer(renderer_);
  }

  // The target's pixels as straight RGBA rows.
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> out;
    SDL_Surface* shot = SDL_RenderReadPixels(renderer_, nullptr);
    if (!shot) return out;
    SDL_Surface* rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ABGR8888);
    SDL_DestroySurface(shot);
    if (!rgba) return out;
    out.resize(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
      std::memcpy(&out[size_t(y) * kW * 4], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, kW * 4);
    SDL_DestroySurface(rgba);
    return out;
  }

  // Every cached picture with its texture: a repaint would change one, a new picture add one.
  std::map<std::string, SDL_Texture*> cache() const {
    std::map<std::string, SDL_Texture*> m;
    for (const auto& [k, e] : ctx_->cache) m[k] = e.texture;
    return m;
  }

  std::set<std::string> keys_with(const std::string& part) const {
    std::set<std::string> s;
    for (const auto& [k, e] : ctx_->cache)
      if (k.find(part) != std::string::npos) s.insert(k);
    return s;
  }

  testing_render::SoftTarget target_;
  SDL_Renderer* renderer_ = nullptr;
  gpu::Ctx* ctx_ = nullptr;
};

int alpha_at(const std::vector<uint8_t>& px, int x, int y) { return px[(size_t(y) * kW + x) * 4 + 3]; }

TEST_F(TreeDraw, AFrameDrawsTheTreeInsideTheWindow) {
  frame();
  std::vector<uint8_t> px = pixels();
  ASSERT_EQ(px.size(), size_t(kW) * kH * 4);
  EXPECT_EQ(alpha_at(px, 0, 0), 0);
  EXPECT_EQ(alpha_at(px, kW - 1, 0), 0);
  float u = tree::unit(kW, kH);
  // The middle of the tiers and the trunk above the ground are opaque.
  EXPECT_EQ(alpha_at(px, kW / 2, int(kH - 0.6f * u)), 255);
  EXPECT_EQ(alpha_at(px, kW / 2, int(kH - 0.2f * u)), 255);
  EXPECT_FALSE(keys_with("ground|").empty());
  EXPECT_FALSE(keys_with("back|").empty());
  EXPECT_FALSE(keys_with("bb|").empty());
  EXPECT_FALSE(keys_with("gift|").empty());
  EXPECT_FALSE(keys_with("top|").empty());
}

TEST_F(TreeDraw, AWarmCacheDrawsWithoutPainting) {
  frame();
  auto warm = cache();
  std::vector<uint8_t> first = pixels();
  frame();
  EXPECT_EQ(cache(), warm);
  EXPECT_EQ(pixels(), first);
  // A shake swings the tiers, ornaments and lights: new places, the same pictures.
  tree::shake();
  tree::update(0.1f);
  frame();
  warm = cache();
  frame();
  EXPECT_EQ(cache(), warm);
}

// The ribbon lies across the bottom under the text; a greeting that cannot be laid out draws nothing.
TEST_F(TreeDraw, TheBandDrawsAcrossTheBottom) {
  const float plain_unit = tree::unit(kW, kH);
  struct Case {
    const char* greeting;
    bool band;
  };
  const Case cases[] = {{"Frohe Weihnachten", true}, {"   ", false}, {"", false}};
  for (const Case& c : cases) {
    gpu::destroy(ctx_);
    ctx_ = gpu::create(renderer_);
    gpu::use(ctx_);
    tree::set_fest(tree::Fest{.kind = 1, .greeting = c.greeting});
    frame();
    EXPECT_EQ(keys_with("band|").empty(), !c.band) << '"' << c.greeting << '"';
    EXPECT_EQ(tree::unit(kW, kH) < plain_unit, c.band) << '"' << c.greeting << '"';
    if (!c.band) continue;
    const tree::BandLayout b = tree::band_now(kW, kH);
    std::vector<uint8_t> px = pixels();
    // Near the ribbon's left end, below any text: opaque gold.
    const uint8_t* p = &px[(size_t(kH - 0.5f * b.band_h) * kW + size_t(kW / 2 - 0.4f * b.band_w)) * 4];
    EXPECT_EQ(p[3], 255);
    EXPECT_GT(p[0], 150);
    EXPECT_GT(p[0], p[2] + 60);
  }
}

// Whole-window and snow-covered pictures take new keys when anything they show changes.
// The plain road keeps each layer's picture under its own key; the faster road's still picture joins the
// ground's and the tiers' keys.
TEST_F(TreeDraw, KeysFollowWhatThePicturesShow) {
  gpu::set_fast_layers(false);
  frame();
  const auto ground = keys_with("ground|"), back = keys_with("back|"), gifts = keys_with("gift|");
  const auto toppers = keys_with("top|");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool ground_changes, back_changes, gifts_change;
    bool topper_changes = false;
    float w = kW, h = kH;
  };
  const Case cases[] = {
      {"another seed", [] { tree::init(77); }, true, true, true, true},
      {"snow off", [] { tree::set_options(tree::Options{.snow = false}); }, true, true, true, true},
      {"snow within the same tenth", [] { tree::set_snow(0.49f); }, false, false, false},
      {"snow a tenth more", [] { tree::set_snow(0.55f); }, false, true, true},
      {"a greeting band", [] { tree::set_fest(tree::Fest{.kind = 1, .greeting = "Frohe Weihnachten"}); }, true, true,
       true, true},
      {"another topper", [] { tree::set_options(tree::Options{.topper = 2}); }, false, false, false, true},
      {"a wider window, the same scale", [] {}, true, true, false, false, kW + 20, kH},
      {"a lower window", [] {}, true, true, true, true, kW, kH - 100},
      {"a fraction of a pixel lower", [] {}, true, true, true, false, kW, kH - 0.25f},
  };
  for (const Case& c : cases) {
    gpu::destroy(ctx_);
    ctx_ = gpu::create(renderer_);
    gpu::use(ctx_);
    tree::init(20261206);
    tree::set_options(tree::Options{});
    tree::set_fest(tree::Fest{});
    tree::set_snow(0.45f);
    c.change();
    frame(c.w, c.h);
    EXPECT_EQ(keys_with("ground|") != ground, c.ground_changes) << c.what;
    EXPECT_EQ(keys_with("top|") != toppers, c.topper_changes) << c.what;
    EXPECT_EQ(keys_with("back|") != back, c.back_changes) << c.what;
    EXPECT_EQ(keys_with("gift|") != gifts, c.gifts_change) << c.what;
  }
  gpu::set_fast_layers(true);
}

TEST(TreeKeys, NamesCarryTheSeedTheSnowSwitchAndTheLevel) {
  tree::init(4242);
  struct Case {
    bool snow;
    float amount;
    std::string key, key_lvl;
  };
  const Case cases[] = {
      {true, 0.45f, "top|4242|3|s", "top|4242|3|s|4"},
      {true, 0.5f, "top|4242|3|s", "top|4242|3|s|5"},
      {true, 1.0f, "top|4242|3|s", "top|4242|3|s|10"},
      {false, 0.7f, "top|4242|3|n", "top|4242|3|n|0"},
  };
  for (const Case& c : cases) {
    tree::set_options(tree::Options{.snow = c.snow});
    tree::set_snow(c.amount);
    EXPECT_EQ(tree::key("top", 3), c.key) << c.amount;
    EXPECT_EQ(tree::key_lvl("top", 3), c.key_lvl) << c.amount;
  }
  EXPECT_EQ(tree::key("x", -5), "x|4242|-5|n");
}

// Ornaments and presents that look different never share a picture, however close their values;
// the same look at another place does.
TEST(TreeKeys, ItemKeysSpellOutTheirValues) {
  tree::init(9);
  tree::set_options(tree::Options{});
  const tree::Bauble base{.x = 0.3f, .y = 0.5f, .r = 0.021f, .color = 2, .pattern = 1, .phase = 1.5f};
  struct Case {
    const char* what;
    std::function<void(tree::Bauble&)> change;
    bool same;
  };
  const Case cases[] = {
      {"moved", [](tree::Bauble& b) { b.x = 0.41f, b.y = 0.62f; }, true},
      {"placed and tapped", [](tree::Bauble& b) { b.placed_t = 3, b.tapped_t = 4; }, true},
      {"radius a float step larger", [](tree::Bauble& b) { b.r = std::nextafter(b.r, 1.0f); }, false},
      {"colour", [](tree::Bauble& b) { b.color = 3; }, false},
      {"pattern", [](tree::Bauble& b) { b.pattern = 2; }, false},
      {"kind", [](tree::Bauble& b) { b.kind = tree::bell; }, false},
      {"phase a thousandth on", [](tree::Bauble& b) { b.phase += 0.001f; }, false},
  };
  for (const Case& c : cases) {
    tree::Bauble b = base;
    c.change(b);
    EXPECT_EQ(tree::ornament_key(b, 500) == tree::ornament_key(base, 500), c.same) << c.what;
  }
  EXPECT_NE(tree::ornament_key(base, 500), tree::ornament_key(base, 500.01f));

  const tree::Present gift{.x = 0.2f, .w = 0.09f, .h = 0.07f, .y = 0.97f, .paper = 1, .ribbon = 2, .bow = 0};
  EXPECT_NE(tree::present_key(gift, false, 500), tree::present_key(gift, true, 500));
  tree::Present wider = gift;
  wider.w = std::nextafter(gift.w, 1.0f);
  EXPECT_NE(tree::present_key(gift, false, 500), tree::present_key(wider, false, 500));
  tree::Present lower = gift;
  lower.y = 0.99f;  // only placed elsewhere
  EXPECT_EQ(tree::present_key(gift, false, 500), tree::present_key(lower, false, 500));
  tree::Present shifted = gift;
  shifted.x = 0.2003f;  // the lid's snow is seeded by x
  EXPECT_NE(tree::present_key(gift, false, 500), tree::present_key(shifted, false, 500));
}

}  // namespace

TEST_F(TreeDraw, AfterMonthsOfRunningTheTopperStillMovesFrameByFrame) {
  // Some 116 days of running: in single precision a 0.02 s step no longer changes the clock.
  tree::g_t = 1e7;
  frame();
  std::vector<uint8_t> first = pixels();
  tree::g_t += 0.02;
  frame();
  std::vector<uint8_t> second = pixels();
  ASSERT_EQ(first.size(), second.size());
  // The topper's rays turn and its glow breathes: the top of the window changes.
  const int top_rows = static_cast<int>(0.25f * kH);
  EXPECT_FALSE(std::equal(first.begin(), first.begin() + top_rows * kW * 4, second.begin()));
}
