// Drawing contexts and their texture cache, and the drawing primitives, through SDL's software renderer
// into a target texture whose pixels are read back.
#include "render/gpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "render/text.h"
#include "render/soft_target.h"
#include "render/text_engine.h"

namespace {

// The tests draw through gpu calls into a 200 × 200 software target, then check the context's
// texture cache or the pixels read back. SetUp starts the text engine and opens the target before
// it creates ctx_, which stays the current context that the draw calls use. Pixel checks need a
// read() after the drawing, because at() and inked() look at the copy it took, not at the target.
// A test that destroys ctx_ itself has to replace or clear the pointer, since TearDown destroys it
// again.
constexpr int kSize = 200;
constexpr float kPi = std::numbers::pi_v<float>;

struct Pixel {
  int r, g, b, a;
};

class Gpu : public testing_render::TextEngine {
 protected:
  void SetUp() override {
    TextEngine::SetUp();
    ASSERT_TRUE(target_.open(kSize, kSize)) << SDL_GetError();
    renderer_ = target_.renderer;
    clear();
    // A new context becomes current when none is, so one left over from elsewhere has to be
    // dropped first, or the assertion below would fail.
    gpu::use(nullptr);
    ctx_ = gpu::create(renderer_);
    ASSERT_EQ(gpu::current(), ctx_);
  }
  void TearDown() override {
    // The cached textures belong to the renderer, so the context goes before the target that owns
    // it. ctx_ may be null here, which destroy accepts.
    gpu::destroy(ctx_);
    target_.close();
    TextEngine::TearDown();
  }

  void clear() { target_.clear(); }

  // Reads the target back; call after drawing.
  void read() {
    // SDL hands over a new surface, in a format of the renderer's choice. The conversion fixes the
    // channel order that at() decodes, and both surfaces are freed here.
    SDL_Surface* shot = SDL_RenderReadPixels(renderer_, nullptr);
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    SDL_Surface* argb = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888);
    SDL_DestroySurface(shot);
    ASSERT_NE(argb, nullptr);
    pixels_.assign(size_t(kSize) * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
      // Copied row by row because a surface's pitch may be larger than its width times four.
      std::memcpy(&pixels_[size_t(y) * kSize], static_cast<const char*>(argb->pixels) + y * argb->pitch, kSize * 4);
    }
    SDL_DestroySurface(argb);
  }

  // Alpha is the top byte, then red, green and blue: 0x80804000 gives {128, 64, 0, 128}. There is
  // no bounds check, so x and y must lie in 0..199 and read() must have run.
  Pixel at(int x, int y) const {
    Uint32 p = pixels_[size_t(y) * kSize + x];
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
  }

  // Counts a pixel as soon as one of its channels is non-zero, so colour left with zero alpha
  // counts too.
  int inked() const {
    int n = 0;
    for (Uint32 p : pixels_) n += p != 0;
    return n;
  }

  testing_render::SoftTarget target_;
  SDL_Renderer* renderer_ = nullptr;
  gpu::Ctx* ctx_ = nullptr;
  std::vector<Uint32> pixels_;
};

void expect_pixel(Pixel got, Pixel want, int tolerance, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
  EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

// The counter tells a cache miss, which runs the painter, from a hit, which does not. The painter
// keeps the pointer, so the int must outlive it.
gpu::Painter fill_white(int* calls = nullptr) {
  return [calls](plutovg_canvas_t* canvas, int w, int h) {
    if (calls) ++*calls;
    plutovg_canvas_set_rgba(canvas, 1, 1, 1, 1);
    plutovg_canvas_fill_rect(canvas, 0, 0, float(w), float(h));
  };
}

// --- contexts ---

TEST_F(Gpu, FirstContextStaysCurrentUntilDestroyed) {
  gpu::Ctx* second = gpu::create(renderer_);
  EXPECT_EQ(gpu::current(), ctx_);
  EXPECT_NE(second->glow, nullptr);
  gpu::destroy(second);
  EXPECT_EQ(gpu::current(), ctx_);
  EXPECT_EQ(gpu::renderer(), renderer_);
  gpu::destroy(ctx_);
  // Leaves TearDown a null to destroy instead of a freed context.
  ctx_ = nullptr;
  EXPECT_EQ(gpu::current(), nullptr);
  EXPECT_EQ(gpu::renderer(), nullptr);
  gpu::destroy(nullptr);
}

TEST_F(Gpu, DestroyReleasesEveryCachedTexture) {
  gpu::shape_entry("a", 4, 4, fill_white());
  gpu::text_w("Hello", 14, false);
  std::vector<SDL_Texture*> textures;
  // The pointers are copied out because the cache they sit in goes away with the context.
  for (auto& [key, entry] : ctx_->cache) textures.push_back(entry.texture);
  textures.push_back(ctx_->glow);
  // One shape, one text and the context's own glow texture.
  ASSERT_EQ(textures.size(), 3u);
  float w = 0, h = 0;
  // Shows that the query succeeds on live textures, so the failures after destroy can be put down
  // to the destruction.
  for (SDL_Texture* t : textures) EXPECT_TRUE(SDL_GetTextureSize(t, &w, &h));
  gpu::destroy(ctx_);
  ctx_ = nullptr;
  // SDL checks its object pointers, so a destroyed texture is reported as invalid rather than read.
  for (SDL_Texture* t : textures) EXPECT_FALSE(SDL_GetTextureSize(t, &w, &h));
}

// --- cache keys, hits and misses ---

TEST_F(Gpu, PicturesAreCachedByKeyAndPixelSize) {
  int calls = 0;
  gpu::Painter painter = fill_white(&calls);
  gpu::Entry* first = gpu::shape_entry("bb|7|3|s", 96, 40, painter);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ctx_->cache.count("S96x40|bb|7|3|s"), 1u);
  EXPECT_EQ(first->w, 96);
  EXPECT_EQ(first->h, 40);
  EXPECT_EQ(first->baseline, 0);
  // Two frames pass between the miss and the hit, so a last_used of 2 below proves that a hit
  // renews the stamp.
  gpu::begin_frame();
  gpu::begin_frame();
  EXPECT_EQ(gpu::shape_entry("bb|7|3|s", 96, 40, painter), first);
  EXPECT_EQ(first->last_used, 2u);
  EXPECT_EQ(calls, 1);
  // One pixel more in width makes another key, so the painter runs a second time although the
  // caller's name is the same.
  gpu::shape_entry("bb|7|3|s", 97, 40, painter);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ctx_->cache.size(), 2u);
  EXPECT_EQ(ctx_->cache.count("S97x40|bb|7|3|s"), 1u);
}

TEST_F(Gpu, TextKeysCarrySizeWeightAndLanguage) {
  struct Row {
    const char* lang;
    float size;
    bool bold;
    const char* key;
  } rows[] = {
      {"en", 14.2f, false, "T14.00r|en|Hello"},
      {"en", 14.3f, false, "T14.50r|en|Hello"},
      {"en", 14.3f, true, "T14.50b|en|Hello"},
      {"en", 14.25f, false, "T14.50r|en|Hello"},  // halves away from zero
      {"ja", 14.2f, false, "T14.00r|ja|Hello"},   // another chain: another picture
  };
  for (const Row& row : rows) {
    text::set_language(row.lang);
    gpu::text("Hello", row.size, row.bold, 10, 10, {1, 1, 1, 1}, 0);
    EXPECT_EQ(ctx_->cache.count(row.key), 1u) << row.key;
  }
  // Five rows leave four pictures, because 14.3 and 14.25 in regular weight share the key T14.50r.
  // The empty text after this adds none.
  EXPECT_EQ(ctx_->cache.size(), 4u);
  gpu::text("", 14, false, 10, 10, {1, 1, 1, 1}, 0);
  EXPECT_EQ(ctx_->cache.size(), 4u);
}

TEST_F(Gpu, TextAfterALanguageSwitchUsesTheNewChain) {
  // 中 comes from the Japanese subset under "en" and from the Simplified Chinese one under "zh": the
  // picture cached under one must not be shown under the other.
  gpu::text("中文", 20, false, 0, 0, {1, 1, 1, 1}, 0);
  text::set_language("zh");
  gpu::text("中文", 20, false, 0, 0, {1, 1, 1, 1}, 0);
  text::set_language("en");
  EXPECT_EQ(ctx_->cache.count("T20.00r|en|中文"), 1u);
  EXPECT_EQ(ctx_->cache.count("T20.00r|zh|中文"), 1u);
}

TEST_F(Gpu, TextWidthAndHeightFollowTheEngine) {
  // The reported width is that of the cached picture, 3 pixels more than the engine's measure.
  EXPECT_EQ(gpu::text_w("Weihnachtsbaum", 20, false), text::measure("Weihnachtsbaum", 20, false) + 3);
  EXPECT_EQ(gpu::text_h(20.2f), text::line_height(20));
  EXPECT_EQ(ctx_->cache.at("T20.00r|en|Weihnachtsbaum").baseline, text::render("Weihnachtsbaum", 20, false).baseline);
  // "Baum" is not cached yet, so its width needs a rendering that the stopped engine cannot give.
  // The next test's SetUp starts the engine again.
  text::shutdown();
  EXPECT_EQ(gpu::text_w("Baum", 20, false), 0);  // nothing rendered, nothing cached
  EXPECT_EQ(ctx_->cache.count("T20.00r|en|Baum"), 0u);
}

TEST_F(Gpu, TextScaleIsClamped) {
  struct Row {
    float set, got;
  } rows[] = {{0.2f, 0.5f}, {3.5f, 3.0f}, {1.25f, 1.25f}, {1.0f, 1.0f}};
  for (const Row& row : rows) {
    gpu::set_text_scale(row.set);
    EXPECT_EQ(gpu::text_scale(), row.got) << row.set;
  }
  gpu::set_text_scale(1.25f);
  gpu::text_w("Hi", 10, false);
  gpu::set_text_scale(1.0f);
  // The key was made while the scale was 1.25, so size 10 became 12.50. Setting the scale back to
  // 1 does not touch entries already cached.
  EXPECT_EQ(ctx_->cache.count("T12.50r|en|Hi"), 1u);
}

// --- eviction ---

// Fills the cache with n one-pixel pictures "k000", "k001", ... and sets their last use.
void fill(int n, const std::function<uint64_t(int)>& last_used) {
  for (int i = n - 1; i >= 0; --i) {  // inserted backwards, so key order is not insertion order
    char key[8];
    // The zero padding makes byte order equal to number order, k099 before k100, which the tie
    // tests rely on.
    std::snprintf(key, sizeof key, "k%03d", i);
    gpu::shape_entry(key, 1, 1, fill_white());
  }
  // The stamps are set in a second pass because an insertion marks its entry with the current
  // frame. That mark also protects the entries from eviction while the cache grows past its bound.
  for (int i = 0; i < n; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "S1x1|k%03d", i);
    gpu::current()->cache.at(key).last_used = last_used(i);
  }
}

bool has(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "S1x1|k%03d", i);
  return gpu::current()->cache.count(key) == 1;
}

TEST_F(Gpu, EvictionDropsTheLeastRecentlyUsedWithTiesByKey) {
  for (int i = 0; i < 5; ++i) gpu::begin_frame();  // frame 5
  // k350..k400 were last used in frame 1, the rest in frame 2: the 51 older ones go first, then the 50
  // frame-2 entries first in byte order of their keys.
  fill(401, [](int i) { return i >= 350 ? 1u : 2u; });
  gpu::shape_entry("new", 1, 1, fill_white());
  // With 401 entries the cache is over its bound of 400, so 101 go, 300 stay and the new one makes
  // 301.
  EXPECT_EQ(ctx_->cache.size(), 301u);
  for (int i = 0; i <= 400; ++i) EXPECT_EQ(has(i), i >= 50 && i < 350) << i;
  EXPECT_EQ(ctx_->cache.count("S1x1|new"), 1u);
  EXPECT_EQ(ctx_->cache.at("S1x1|new").last_used, 5u);
}

TEST_F(Gpu, EvictionBreaksTiesByKeyOrder) {
  // Moves to frame 1, because entries stamped 0 could not be evicted while frame 0 is still the
  // current one.
  gpu::begin_frame();
  fill(401, [](int) { return 0u; });
  gpu::shape_entry("new", 1, 1, fill_white());
  EXPECT_EQ(ctx_->cache.size(), 301u);
  for (int i = 0; i <= 100; ++i) EXPECT_FALSE(has(i)) << i;
  for (int i = 101; i <= 400; ++i) EXPECT_TRUE(has(i)) << i;
}

TEST_F(Gpu, EvictionSkipsWhatTheCurrentFrameUses) {
  gpu::begin_frame();
  gpu::begin_frame();
  // 51 old entries and 350 of this frame: of the 101 oldest, only the 51 old ones may go.
  fill(401, [](int i) { return i % 8 == 0 ? 1u : 2u; });
  gpu::shape_entry("new", 1, 1, fill_white());
  // The multiples of 8 from 0 to 400 are 51 entries. The other 50 candidates belong to this frame
  // and are passed over without younger replacements, so 350 stay and the new one makes 351.
  EXPECT_EQ(ctx_->cache.size(), 351u);
  for (int i = 0; i <= 400; ++i) EXPECT_EQ(has(i), i % 8 != 0) << i;
}

TEST_F(Gpu, EvictionNeverDropsEntriesOfTheCurrentFrame) {
  gpu::begin_frame();
  fill(450, [](int) { return 1u; });
  gpu::shape_entry("new", 1, 1, fill_white());
  // The bound gives way: with no older entry to drop, the cache grows rather than lose a picture
  // that this frame may still draw.
  EXPECT_EQ(ctx_->cache.size(), 451u);
}

TEST_F(Gpu, NoEvictionUpToTheBound) {
  gpu::begin_frame();
  // Exactly 400 old entries are still within the bound, so the new one is added as number 401 and
  // nothing goes. The eviction tests start with one entry more.
  fill(400, [](int) { return 0u; });
  gpu::shape_entry("new", 1, 1, fill_white());
  EXPECT_EQ(ctx_->cache.size(), 401u);
}

// --- drawing ---

TEST_F(Gpu, SpriteThresholds) {
  struct Row {
    float dw, alpha;
    bool drawn;
  } rows[] = {{0.5f, 1, false}, {40, 0.003f, false}, {0.51f, 0.004f, true}, {40, 1, true}};
  for (const Row& row : rows) {
    // A new context empties the cache, so its size tells whether this row alone got as far as
    // painting. A skipped sprite leaves no entry.
    gpu::destroy(ctx_);
    ctx_ = gpu::create(renderer_);
    gpu::sprite("s", 8, 8, fill_white(), 20, 20, row.dw, 40, 0, 0, 0, row.alpha);
    EXPECT_EQ(ctx_->cache.size(), row.drawn ? 1u : 0u) << row.dw << " " << row.alpha;
  }
  gpu::shape("zero", 0, 5, fill_white(), 0, 0, 1, 0);
  gpu::sprite_tint("t", 8, 8, fill_white(), 0, 0, 10, 10, 0, 0, 0, {1, 1, 1, 0.003f});
  // The one entry is from the last row of the loop. Neither the shape of zero width nor the nearly
  // clear tint added another.
  EXPECT_EQ(ctx_->cache.size(), 1u);
}

// Channels are clamped to 0..1 first and then multiplied by the clamped alpha: green 0.5 at alpha
// 0.5 gives 0.25 × 255 = 63.75, stored as 64.
TEST_F(Gpu, TintIsClampedAndPremultiplied) {
  struct Row {
    gpu::RGBA tint;
    Uint8 r, g, b, a;
  } rows[] = {
      {{1, 1, 1, 1.7f}, 255, 255, 255, 255},
      {{1, 0.5f, 0, 0.5f}, 128, 64, 0, 128},
      {{1, 1, 1, -0.5f}, 0, 0, 0, 0},
      {{2, -1, 0.25f, 1}, 255, 0, 64, 255},
  };
  for (const Row& row : rows) {
    // The rows share one cached texture, so each draw has to overwrite the modulation of the row
    // before, even when the tint is fully clear.
    gpu::text("Hello", 14, false, 0, 0, row.tint, 0);
    SDL_Texture* t = ctx_->cache.at("T14.00r|en|Hello").texture;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    EXPECT_EQ(r, row.r);
    EXPECT_EQ(g, row.g);
    EXPECT_EQ(b, row.b);
    EXPECT_EQ(a, row.a);
  }
}

TEST_F(Gpu, RectFillsWithTheClampedColour) {
  gpu::rect(10, 10, 20, 10, {1.5f, 0, -1, 1});
  read();
  expect_pixel(at(15, 15), {255, 0, 0, 255}, 0, "inside");
  expect_pixel(at(29, 19), {255, 0, 0, 255}, 0, "last pixel");
  expect_pixel(at(30, 15), {0, 0, 0, 0}, 0, "right of it");
  expect_pixel(at(15, 20), {0, 0, 0, 0}, 0, "below it");
  // 20 × 10 pixels exactly, so no edge bleeds into its neighbours.
  EXPECT_EQ(inked(), 200);
}

TEST_F(Gpu, DotIsASoftDiscOfItsRadius) {
  gpu::dot(100, 100, 30, {1, 1, 1, 1});
  read();
  expect_pixel(at(100, 100), {255, 255, 255, 255}, 12, "centre");
  EXPECT_GT(at(115, 100).a, 60);   // between the stops at 0.35 and 1 of the radius
  EXPECT_LT(at(115, 100).a, 200);
  expect_pixel(at(100, 131), {0, 0, 0, 0}, 0, "just outside");
  // This point is about 35 pixels from the centre, outside the radius of 30 but inside the 60 × 60
  // square the disc is drawn in.
  expect_pixel(at(125, 125), {0, 0, 0, 0}, 2, "corner of its square");
}

TEST_F(Gpu, DotThresholds) {
  gpu::dot(100, 100, 0, {1, 1, 1, 1});
  gpu::dot(100, 100, 20, {1, 1, 1, 0.003f});
  gpu::glow(100, 100, -1, {1, 1, 1, 1}, 0);
  read();
  EXPECT_EQ(inked(), 0);
}

TEST_F(Gpu, TintedSpriteLandsOnItsAnchor) {
  // A 40 × 40 sprite anchored at its centre on (100, 100), tinted half-transparent orange.
  gpu::sprite_tint("white", 8, 8, fill_white(), 100, 100, 40, 40, 0, 0.5f, 0.5f, {1, 0.5f, 0, 0.5f});
  read();
  expect_pixel(at(100, 100), {128, 64, 0, 128}, 2, "centre");
  expect_pixel(at(82, 82), {128, 64, 0, 128}, 2, "near its top-left corner");
  // The sprite spans 80 to 120 both ways, so 78 and 122 lie just outside it.
  expect_pixel(at(78, 100), {0, 0, 0, 0}, 0, "left of it");
  expect_pixel(at(100, 122), {0, 0, 0, 0}, 0, "below it");
}

TEST_F(Gpu, RotatedSpriteTurnsAboutItsAnchor) {
  // A bar 60 wide, 10 high with its left-middle point on (100, 100), turned 90° clockwise: it hangs down.
  gpu::sprite("bar", 60, 10, fill_white(), 100, 100, 60, 10, 90, 0, 0.5f, 1);
  read();
  EXPECT_GT(at(100, 140).a, 200);
  // Without the turn, or with one about another point, the bar could still cover this pixel:
  // unrotated it runs from x = 100 to 160.
  EXPECT_EQ(at(140, 100).a, 0);
}

TEST_F(Gpu, TextAlignment) {
  auto draw = [&](int align) {
    clear();
    gpu::text("Abc", 20, false, 100, 50, {1, 1, 1, 1}, align);
    read();
    // Start values that no column can beat. If nothing is drawn they come back as 200 and -1 and
    // the comparisons below fail.
    int left = kSize, right = -1;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (at(x, y).a) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    return std::pair(left, right);
  };
  int w = gpu::text_w("Abc", 20, false);
  auto [l0, r0] = draw(0);
  // An unknown alignment value acts like 0, with the text starting at x.
  auto [l5, r5] = draw(5);
  auto [l1, r1] = draw(1);
  auto [l2, r2] = draw(2);
  EXPECT_EQ(l5, l0);
  EXPECT_EQ(r5, r0);
  EXPECT_GE(l0, 100);
  // l0 - 100 is the gap between the picture's left edge and its first ink. The centred edge is
  // rounded to a whole pixel: a width of 41 gives 79.5, which becomes 80.
  EXPECT_EQ(l1, l0 - 100 + int(std::round(100 - w / 2.0f)));
  EXPECT_EQ(l2, l0 - w);
  EXPECT_LT(r2, 100);
}

TEST_F(Gpu, GlowAddsLightWithoutCovering) {
  struct Row {
    float add;
    bool alpha_grows;
  } rows[] = {{1, false}, {2, false}, {0, true}, {-0.5f, true}};
  for (const Row& row : rows) {
    clear();
    // The background is half transparent because on an opaque one alpha would stay at 255 in both
    // modes and the rows could not be told apart.
    gpu::rect(0, 0, kSize, kSize, {0.2f, 0.2f, 0.2f, 0.5f});
    gpu::glow(100, 100, 40, {1, 0, 0, 1}, row.add);
    read();
    Pixel p = at(100, 100);
    EXPECT_GT(p.r, 200) << row.add;
    // A positive add leaves the target's alpha at about 128 and brightens the colour; zero or less
    // blends normally, so alpha rises with the glow.
    if (row.alpha_grows) {
      EXPECT_GT(p.a, 240) << row.add;
    } else {
      EXPECT_NEAR(p.a, 128, 1) << row.add;
    }
  }
}

TEST_F(Gpu, VerticalGradient) {
  gpu::vgrad(0, 0, kSize, kSize, {1, 0, 0, 1}, {0, 0, 1, 1});
  read();
  EXPECT_GT(at(100, 1).r, 240);
  EXPECT_LT(at(100, 1).b, 15);
  EXPECT_GT(at(100, kSize - 2).b, 240);
  EXPECT_NEAR(at(100, 100).r, 128, 4);
}

TEST_F(Gpu, PolylineStrokesItsPoints) {
  const float one[] = {10, 10};
  const float same[] = {10, 10, 10, 10};
  // A single point and two equal points have no length, so neither leaves a mark, not even a round
  // cap.
  gpu::polyline(one, 1, 8, {1, 1, 1, 1});
  gpu::polyline(same, 2, 8, {1, 1, 1, 1});
  read();
  EXPECT_EQ(inked(), 0);
  const float bend[] = {20, 20, 180, 20, 180, 180};
  gpu::polyline(bend, 3, 6, {0, 1, 0, 1});
  read();
  EXPECT_GT(at(100, 20).g, 200);
  EXPECT_GT(at(180, 100).g, 200);
  // A closing segment from (180, 180) to (20, 20) would run straight through this pixel.
  EXPECT_EQ(at(100, 100).a, 0);  // open: no segment back to the first point
}

TEST_F(Gpu, ArcRunsClockwiseFromTheTop) {
  // From 0 to π/2 about (40, 140) with radius 100: from (40, 40) to (140, 140).
  gpu::arc(40, 140, 100, 6, 0, kPi / 2, [](float t) { return gpu::RGBA{1, t, 0, 1}; });
  read();
  EXPECT_GT(at(42, 40).a, 200);
  EXPECT_LT(at(42, 40).g, 40);   // the colour starts at t = 0 ...
  EXPECT_GT(at(140, 138).a, 200);
  EXPECT_GT(at(140, 138).g, 215);  // ... and ends at t = 1
  // At 45° the point is 70.7 right of the centre and 70.7 above it: (110.7, 69.3).
  EXPECT_GT(at(111, 69).a, 200);   // 45° on the way
  EXPECT_EQ(at(40, 140).a, 0);
  EXPECT_EQ(at(10, 140).a, 0);     // nothing on the left half
}

TEST_F(Gpu, ArcsOfAnySizeEndQuickly) {
  int calls = 0;
  auto colour = [&](float) {
    ++calls;
    return gpu::RGBA{1, 1, 1, 1};
  };
  gpu::arc(100, 100, 50, 4, 1, 1, colour);  // empty
  gpu::arc(100, 100, 50, 4, 2, 1, colour);  // backwards
  gpu::arc(100, 100, 50, 4, NAN, 1, colour);
  // The colour callback has not run for an empty, reversed or NaN range, so these arcs end before
  // their first point.
  EXPECT_EQ(calls, 0);
  gpu::arc(100, 100, 1e12f, 4, 0, 2 * kPi, colour);  // once asked for billions of points
  EXPECT_GT(calls, 8);
  // The point count is capped, so a huge radius cannot make the loop run for its full length.
  EXPECT_LE(calls, 10000);
  calls = 0;
  gpu::arc(100, 100, 100, 4, 0, kPi / 2, colour);
  // 52 segments have 53 end points, with one colour call for each.
  EXPECT_EQ(calls, 53);  // max(8, int(52.36)) segments
}

TEST_F(Gpu, DashedRoundRect) {
  auto white = [](float) { return gpu::RGBA{1, 1, 1, 1}; };
  struct Empty {
    float w, h, dash, gap;
  } empty[] = {{0, 50, 6, 4}, {50, 0, 6, 4}, {-20, 50, 6, 4}, {50, 50, 0, 0}, {50, 50, 5, -5}, {NAN, 50, 6, 4}};
  // A zero or negative side, a NaN, and a dash and gap that add up to zero draw nothing. With a
  // period of zero, walking along the outline would make no progress.
  for (const Empty& row : empty) {
    gpu::dashed_round_rect(20, 20, row.w, row.h, 8, 3, row.dash, row.gap, 0, white);
  }
  read();
  EXPECT_EQ(inked(), 0);

  gpu::dashed_round_rect(20, 20, 160, 100, 12, 3, 10, 10, 0, white);
  read();
  int dash = 0, gap = 0;
  // These 120 pixels keep clear of the rounded corners. Dash and gap are equal, so about 60 fall
  // to each, and 30 leaves room for where the pattern starts.
  for (int x = 40; x < 160; ++x) (at(x, 20).a > 128 ? dash : gap)++;
  EXPECT_GT(dash, 30);
  EXPECT_GT(gap, 30);
  EXPECT_EQ(at(100, 70).a, 0);  // the inside stays empty
  int right = 0;
  // Shows that the pattern carries on round the corner: of 60 pixels about half should be lit.
  for (int y = 40; y < 100; ++y) right += at(180, y).a > 128;
  EXPECT_GT(right, 15);
  EXPECT_LT(right, 45);
}

TEST_F(Gpu, DashedRoundRectOfOnePeriodDrawsOneDash) {
  // A 40 × 40 square with radius 0 is 160 long; a period of 100 + 33.3 fits 1.2 times, so one stretched
  // period spans the outline: a single dash of 100 × 160 / 133.3 = 120 pixels.
  gpu::dashed_round_rect(80, 80, 40, 40, 0, 2, 100, 33.33f, 0, [](float) { return gpu::RGBA{1, 1, 1, 1}; });
  read();
  int lit = 0;
  // The four sides give 160 samples for an outline 160 long, so the number lit is close to the
  // dash length. The tolerance covers its ends and the corners.
  for (int i = 0; i < 40; ++i) {
    lit += at(80 + i, 80).a > 128;   // top
    lit += at(120, 80 + i).a > 128;  // right
    lit += at(80 + i, 120).a > 128;  // bottom
    lit += at(80, 80 + i).a > 128;   // left
  }
  EXPECT_NEAR(lit, 120, 8);
}

}  // namespace
