// The festival painters: every picture stays inside its canvas, the crescent's bite spares what hangs
// behind it, the red lantern's picture holds its tassel, light pools fade out at their rim, and the
// colours at points that the design fixes.
#include "scene/motifs/motifs_paint.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <plutovg.h>

#include "support/test_support.h"

namespace {

using Painter = std::function<void(plutovg_canvas*)>;

// A fresh transparent picture painted by `paint`, read back as straight-alpha colours.
struct Picture {
  Picture(int w, int h, const Painter& paint) : w(w), h(h) {
    surface = plutovg_surface_create(w, h);
    plutovg_canvas_t* canvas = plutovg_canvas_create(surface);
    paint(canvas);
    plutovg_canvas_destroy(canvas);
  }
  ~Picture() { plutovg_surface_destroy(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Premultiplied ARGB in native byte order, as plutovg keeps it.
  uint32_t raw(int x, int y) const {
    const unsigned char* row = plutovg_surface_get_data(surface) + y * plutovg_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  int alpha(int x, int y) const { return static_cast<int>(raw(x, y) >> 24); }
  gpu::RGBA at(int x, int y) const {
    uint32_t p = raw(x, y);
    float a = (p >> 24) / 255.0f;
    if (a == 0) return {0, 0, 0, 0};
    return {((p >> 16) & 255) / 255.0f / a, ((p >> 8) & 255) / 255.0f / a, (p & 255) / 255.0f / a, a};
  }
  bool same_as(const Picture& o) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (raw(x, y) != o.raw(x, y)) return false;
    return true;
  }

  int w, h;
  plutovg_surface_t* surface;
};

std::string describe(gpu::RGBA c) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

bool near(gpu::RGBA a, gpu::RGBA b, float tol) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

motifs::Options with(const std::function<void(motifs::Options&)>& change) {
  motifs::Options o;
  change(o);
  return o;
}

// The lamp layout for a lamp option; the layout reads the scenes' options, so call it in a child.
std::vector<motifs::Flame> lamps(int diyas) {
  motifs::set_options(with([&](motifs::Options& o) { o.diyas = diyas; }));
  return motifs::diwali_diyas();
}

// --- every picture stays inside its canvas ---

constexpr int kMargin = 24;     // room around a picture in which nothing may land
constexpr int kVisible = 4;     // an alpha above this counts as painted
constexpr float kSceneU = 400;  // the scene box is 296 by 400 pixels

struct Fit {
  std::string name;
  int w, h;         // the picture's own size
  Painter paint;    // paints it with its top-left corner at the origin
  bool runs_sideways;  // a branch or a cord that crosses the whole width and runs on past its sides
};

// Paints `f` with a margin all round and names the first painted pixel outside the picture.
std::string spill(const Fit& f) {
  Picture p(f.w + 2 * kMargin, f.h + 2 * kMargin, [&](plutovg_canvas* c) {
    plutovg_canvas_translate(c, kMargin, kMargin);
    f.paint(c);
  });
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      bool above_below = y < kMargin || y >= kMargin + f.h;
      bool beside = x < kMargin || x >= kMargin + f.w;
      if (!above_below && !(beside && !f.runs_sideways)) continue;
      if (p.alpha(x, y) > kVisible)
        return f.name + ": painted at (" + std::to_string(x - kMargin) + ", " + std::to_string(y - kMargin) +
               ") outside " + std::to_string(f.w) + " x " + std::to_string(f.h) + "\n";
    }
  return "";
}

Fit scene(const std::string& name, int motif, const motifs::Options& o, bool runs_sideways = false) {
  std::vector<motifs::Flame> layout = lamps(o.diyas);
  int w = static_cast<int>(std::lround(0.74f * kSceneU)), h = static_cast<int>(kSceneU);
  return {name, w, h, [=](plutovg_canvas* c) { motifs::paint_still(c, motif, 0, 0, kSceneU, o, layout); },
          runs_sideways};
}

Fit lantern(const std::string& name, const motifs::Lantern& l, float u, int glass, int kcol) {
  motifs::PictureSize size = motifs::lantern_picture(l, u);
  return {name, size.w, size.h, [=](plutovg_canvas* c) { motifs::paint_lantern_px(c, size.w, l, u, glass, kcol); },
          false};
}

Fit sprite(const std::string& name, int w, int h, void (*paint)(plutovg_canvas*, int, int)) {
  return {name, w, h, [=](plutovg_canvas* c) { paint(c, w, h); }, false};
}

std::vector<Fit> fits() {
  using motifs::Options;
  std::vector<Fit> rows = {
      // the menorah on every cloth, in every metal
      scene("menorah gold, no cloth", 1, with([](Options& o) { o.cloth = 0; })),
      scene("menorah silver, velvet", 1, with([](Options& o) { o.metal = 1, o.cloth = 1; })),
      scene("menorah bronze, stripes", 1, with([](Options& o) { o.metal = 2, o.cloth = 2; })),
      // Diwali: both lamp layouts, with and without the garland
      scene("diwali eight lamps, garland", 2, with([](Options& o) { o.diyas = 1; })),
      scene("diwali four lamps, red-gold", 2, with([](Options& o) { o.diyas = 0, o.rangoli = 1; })),
      scene("diwali pastel, no garland", 2, with([](Options& o) { o.rangoli = 2, o.garland = false; })),
      // Ramadan: the cord of the bunting spans the whole width
      scene("ramadan crescent", 3, with([](Options& o) { o.crescent = true, o.string = false; })),
      scene("ramadan crescent and bunting", 3, with([](Options& o) { o.crescent = o.string = true; }), true),
      scene("ramadan bunting only", 3, with([](Options& o) { o.crescent = false, o.string = true; }), true),
      scene("ramadan bare", 3, with([](Options& o) { o.crescent = o.string = false; })),
      // Lunar New Year: the branch comes in from beyond the left edge and leaves past the right
      scene("lunar pink, oranges", 4, with([](Options& o) { o.blossom = 0; }), true),
      scene("lunar white, no oranges", 4, with([](Options& o) { o.blossom = 1, o.oranges = false; }), true),
      scene("lunar red", 4, with([](Options& o) { o.blossom = 2; }), true),
  };
  // every lantern kind and variant, small and large, at the scales the scenes hang them
  for (float u : {300.0f, 1000.0f})
    for (float s : {0.58f, 1.25f}) {
      std::string at = " u " + std::to_string(int(u)) + " s " + std::to_string(s);
      for (int glass = 0; glass < 3; ++glass)
        rows.push_back(lantern("fanous glass " + std::to_string(glass) + at, {0, 0, 0.05f, motifs::fanous, s, 0, 0}, u,
                               glass, 0));
      for (int color = 0; color < 3; ++color)
        rows.push_back(lantern("red lantern " + std::to_string(color) + at,
                               {0, 0, 0.28f, motifs::red_lantern, s, 0, color}, u, 0, 0));
      for (int kcol = 0; kcol < 3; ++kcol)
        rows.push_back(lantern("star lantern " + std::to_string(kcol) + at, {0, 0, 0.07f, motifs::star_lantern, s, 0, 0},
                               u, 0, kcol));
    }
  // sprites at the sizes the drawing asks for at 1000 pixels per unit, and at their smallest
  for (int candles = 0; candles < 3; ++candles)
    for (std::pair<int, int> size : {std::pair{20, 115}, std::pair{3, 6}}) {
      const int w = size.first, h = size.second;  // plain names: clang 14 cannot capture structured bindings
      rows.push_back({"candle " + std::to_string(candles) + " " + std::to_string(w) + "x" + std::to_string(h), w, h,
                      [=](plutovg_canvas* c) { motifs::paint_candle(c, w, h, candles, motifs::candle_color(4)); },
                      false});
    }
  for (int metal = 0; metal < 3; ++metal)
    rows.push_back({"cup " + std::to_string(metal), 36, 22, [=](plutovg_canvas* c) { motifs::paint_cup(c, 36, 22, metal); },
                    false});
  rows.push_back(sprite("dreidel", 55, 85, motifs::dreidel_body));
  rows.push_back(sprite("coin", 48, 48, motifs::paint_coin_px));
  rows.push_back(sprite("petal", 16, 22, motifs::paint_petal));
  rows.push_back(sprite("flame", 19, 44, motifs::paint_flame_mask));
  rows.push_back(sprite("sparkle", 38, 38, motifs::paint_sparkle_mask));
  rows.push_back(sprite("lamp pool", 130, 45, motifs::paint_pool));
  rows.push_back(sprite("flame pool", 230, 299, motifs::paint_pool));
  return rows;
}

TEST(FestivalPainters, EveryPictureStaysInsideItsCanvas) {
  EXPECT_EQ(testing_support::in_child([] {
              std::string failures;
              for (const Fit& f : fits()) failures += spill(f);
              return failures;
            }),
            "");
}

// A lantern's body grows with its scale; only the rope keeps its width.
TEST(FestivalPainters, LanternsScaleAsAWhole) {
  struct Row {
    int kind;
  };
  for (Row row : {Row{motifs::fanous}, Row{motifs::red_lantern}, Row{motifs::star_lantern}}) {
    auto body_box = [&](float s, int* w, int* h) {
      constexpr float kU = 500, kRope = 0.1f;
      motifs::Lantern l{0, 0, kRope, row.kind, s, 0, 0};
      motifs::PictureSize size = motifs::lantern_picture(l, kU);
      Picture p(size.w, size.h, [&](plutovg_canvas* c) { motifs::paint_lantern_px(c, size.w, l, kU, 0, 0); });
      int top = static_cast<int>(2 + kRope * kU) + 1, x0 = p.w, x1 = -1, y1 = -1;
      for (int y = top; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
          if (p.alpha(x, y) > 128) x0 = std::min(x0, x), x1 = std::max(x1, x), y1 = std::max(y1, y);
      *w = x1 - x0 + 1;
      *h = y1 - top + 1;
    };
    int w1, h1, w2, h2;
    body_box(1, &w1, &h1);
    body_box(2, &w2, &h2);
    EXPECT_NEAR(w2, 2 * w1, 2) << "kind " << row.kind;
    EXPECT_NEAR(h2, 2 * h1, 2) << "kind " << row.kind;
  }
}

// --- the mended faults ---

// The bite that turns the moon into a crescent takes nothing but moon: the bunting's cord and its star
// charm, painted before the moon and lying under the bite, stay.
TEST(FestivalPainters, CrescentBiteSparesTheBunting) {
  constexpr float kU = 1000;
  motifs::Options o = with([](motifs::Options& x) { x.crescent = x.string = true; });
  Picture p(740, 1000, [&](plutovg_canvas* c) { motifs::paint_still(c, 3, 0, 0, kU, o, {}); });
  auto px = [&](float x, float y) { return p.at(static_cast<int>(x * kU), static_cast<int>(y * kU)); };
  struct Row {
    const char* what;
    float x, y;
    gpu::RGBA expected;
    float tol;
  };
  const Row rows[] = {
      {"star charm under the bite", 0.37f, 0.102f, {1, 0.88f, 0.5f, 1}, 0.02f},
      {"cord under the bite", 0.40f, 0.018f + 0.04f * std::sin(3.14159265f * 0.40f / 0.74f), {0.55f, 0.42f, 0.2f, 0.9f},
       0.12f},
      {"inside the crescent", 0.40f, 0.15f, {0, 0, 0, 0}, 0},
      {"inside the left charm's crescent", 0.185f + 0.007f, 0.0463f + 0.042f, {0, 0, 0, 0}, 0},
  };
  for (const Row& r : rows) {
    gpu::RGBA c = px(r.x, r.y);
    EXPECT_TRUE(near(c, r.expected, r.tol)) << r.what << ": " << describe(c);
  }
  EXPECT_GT(px(0.26f, 0.15f).a, 0.99f) << "the moon's body";
}

// The red lantern's tassel hangs below the body that hit-testing uses; its picture reaches the tassel's end.
TEST(FestivalPainters, RedLanternPictureHoldsItsTassel) {
  struct Row {
    float u, scale, rope;
  };
  for (Row r : {Row{600, 0.62f, 0.36f}, Row{908, 1.05f, 0.28f}, Row{2000, 0.8f, 0.1f}}) {
    motifs::Lantern l{0, 0, r.rope, motifs::red_lantern, r.scale, 0, 0};
    motifs::PictureSize size = motifs::lantern_picture(l, r.u);
    Picture p(size.w, size.h, [&](plutovg_canvas* c) { motifs::paint_lantern_px(c, size.w, l, r.u, 0, 0); });
    int end_y = static_cast<int>(2 + (r.rope + 0.252f * r.scale) * r.u);  // just above the tassel's cut end
    ASSERT_LT(end_y, size.h) << "u " << r.u;
    int ink = 0;
    for (int x = 0; x < size.w; ++x) ink += p.alpha(x, end_y);
    EXPECT_GT(ink, 255) << "u " << r.u << " scale " << r.scale;
  }
}

// A light pool fades to nothing all round its rim, also where the ellipse is narrow.
TEST(FestivalPainters, LightPoolFadesOutAtItsRim) {
  struct Row {
    int w, h;
  };
  for (Row r : {Row{130, 45}, Row{520, 180}, Row{200, 260}}) {
    Picture p(r.w, r.h, [&](plutovg_canvas* c) { motifs::paint_pool(c, r.w, r.h); });
    EXPECT_NEAR(p.at(r.w / 2, r.h / 2).a, 0.9f, 0.03f) << r.w << "x" << r.h << " centre";
    for (int k = 0; k < 16; ++k) {
      float a = 2 * 3.14159265f * k / 16;
      int x = static_cast<int>(r.w / 2.0f + 0.96f * r.w / 2 * std::cos(a));
      int y = static_cast<int>(r.h / 2.0f + 0.96f * r.h / 2 * std::sin(a));
      EXPECT_LT(p.at(x, y).a, 0.06f) << r.w << "x" << r.h << " rim at " << x << ", " << y;
    }
  }
}

// --- colours at fixed points ---

TEST(FestivalPainters, ColoursWhereTheDesignFixesThem) {
  constexpr float kU = 2000;
  auto scene_px = [&](int motif, const motifs::Options& o, float x, float y) {
    Picture p(1480, 2000, [&](plutovg_canvas* c) { motifs::paint_still(c, motif, 0, 0, kU, o, {}); });
    return p.at(static_cast<int>(x * kU), static_cast<int>(y * kU));
  };
  auto sprite_px = [](int w, int h, const Painter& paint, int x, int y) {
    Picture p(w, h, paint);
    return p.at(x, y);
  };
  using motifs::Options;
  const gpu::RGBA kGoldLight{1, 0.88f, 0.5f, 1}, kGoldMiddle{0.86f, 0.66f, 0.26f, 1};
  struct Row {
    const char* what;
    gpu::RGBA got, expected;
  };
  auto candle = [&](int candles, gpu::RGBA k, int x, int y) {
    return sprite_px(40, 230, [=](plutovg_canvas* c) { motifs::paint_candle(c, 40, 230, candles, k); }, x, y);
  };
  const Row rows[] = {
      // the menorah's stem shines in the metal's light colour where its gradient peaks; the stem top is middle
      {"gold stem", scene_px(1, Options{}, 0.3684f, 0.65f), kGoldLight},
      {"silver stem", scene_px(1, with([](Options& o) { o.metal = 1; }), 0.3684f, 0.65f), {0.97f, 0.98f, 1, 1}},
      {"metal 5 is gold", scene_px(1, with([](Options& o) { o.metal = 5; }), 0.3684f, 0.65f), kGoldLight},
      {"stem top", scene_px(1, Options{}, 0.37f, 0.47f), kGoldMiddle},
      // the cloth's fringe, and nothing there without a cloth; no moon with the crescent off
      {"velvet fringe", scene_px(1, with([](Options& o) { o.cloth = 1; }), 0.035f, 0.99f), {0.85f, 0.75f, 0.45f, 0.9f}},
      {"no cloth, no fringe", scene_px(1, Options{}, 0.035f, 0.99f), {0, 0, 0, 0}},
      {"no crescent", scene_px(3, with([](Options& o) { o.crescent = false; }), 0.26f, 0.15f), {0, 0, 0, 0}},
      // the rangoli's border: the first dot white, the next blue
      {"border dot 0", scene_px(2, Options{}, 0.685f, 0.835f), {1, 1, 1, 1}},
      {"border dot 1",
       scene_px(2, Options{}, 0.37f + 0.315f * std::cos(0.17453f), 0.835f + 0.3f * 0.315f * std::sin(0.17453f)),
       {0.22f, 0.42f, 0.85f, 1}},
      // candles: white wax at the gradient's peak, a blue band, a colourful candle's own colour brightened
      {"white candle", candle(1, {1, 1, 1, 1}, 16, 115), {0.993f, 0.972f, 0.916f, 1}},
      {"blue band", candle(0, {1, 1, 1, 1}, 20, 27), {0.199f, 0.408f, 0.883f, 1}},  // 0.95 over the wax
      {"white candle, no band", candle(1, {1, 1, 1, 1}, 20, 27), {0.933f, 0.912f, 0.856f, 1}},
      {"red candle", candle(2, motifs::candle_color(0), 16, 115), {0.93f, 0.412f, 0.412f, 1}},
      {"red candle's highlight", candle(2, motifs::candle_color(0), 10, 11), {0.935f, 0.454f, 0.454f, 1}},
      // the coin's focal point carries its first stop
      {"coin", sprite_px(100, 100, [](plutovg_canvas* c) { motifs::paint_coin_px(c, 100, 100); }, 30, 30), kGoldLight},
      {"flame mask core", sprite_px(40, 100, [](plutovg_canvas* c) { motifs::paint_flame_mask(c, 40, 100); }, 20, 80),
       {1, 1, 1, 1}},
  };
  for (const Row& r : rows) EXPECT_TRUE(near(r.got, r.expected, 0.03f)) << r.what << ": " << describe(r.got);
}

// The ribs of the red lantern stay dark red over every silk.
TEST(FestivalPainters, RedLanternRibsStayDarkRed) {
  constexpr float kU = 1000;
  for (int variant = 0; variant < 3; ++variant) {
    motifs::Lantern l{0, 0, 0.05f, motifs::red_lantern, 1, 0, variant};
    motifs::PictureSize size = motifs::lantern_picture(l, kU);
    Picture p(size.w, size.h, [&](plutovg_canvas* c) { motifs::paint_lantern_px(c, size.w, l, kU, 0, 0); });
    gpu::RGBA rib = p.at(size.w / 2, static_cast<int>(2 + (0.05f + 0.12f) * kU));
    EXPECT_TRUE(rib.r > 0.45f && rib.g < 0.25f && rib.b < 0.25f) << "variant " << variant << ": " << describe(rib);
  }
}

// Values out of range fall back to a table row: rangoli 7 is pastel and -1 colourful, blossom 3 red.
TEST(FestivalPainters, OutOfRangeOptionsPaintATableRow) {
  using motifs::Options;
  struct Row {
    int motif;
    Options odd, same;
  };
  const Row rows[] = {
      {2, with([](Options& o) { o.rangoli = 7; }), with([](Options& o) { o.rangoli = 2; })},
      {2, with([](Options& o) { o.rangoli = -1; }), with([](Options& o) { o.rangoli = 0; })},
      {4, with([](Options& o) { o.blossom = 3; }), with([](Options& o) { o.blossom = 2; })},
      {1, with([](Options& o) { o.metal = -4; }), with([](Options& o) { o.metal = 0; })},
  };
  for (const Row& r : rows) {
    auto paint = [&](const Options& o) {
      return [&, o](plutovg_canvas* c) { motifs::paint_still(c, r.motif, 0, 0, 300, o, {}); };
    };
    Picture a(222, 300, paint(r.odd)), b(222, 300, paint(r.same));
    EXPECT_TRUE(a.same_as(b)) << "motif " << r.motif;
  }
}

}  // namespace
