// Ornament and present metrics, picture keys, and the painters staying inside their pictures.
#include "scene/decor/decor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <plutovg.h>

#include "scene/tree/tree_draw_internal.h"

namespace {

// --- metrics ---

TEST(DecorMetrics, KindsOutsideTheTableAnswerTheDefaults) {
  // Kinds -1 and 12 lie just outside the table's 0 to 11. Their expected extent equals that of
  // kind 0, so the colour count is what tells the two apart: 1 for the fallback against 6 for kind
  // 0.
  struct Row {
    int kind;
    float half_w, top, bottom;
    int colours;
    bool sways;
  } rows[] = {
      {-1, 1.2f, -0.2f, 2.35f, 1, true},  {12, 1.2f, -0.2f, 2.35f, 1, true},
      {0, 1.2f, -0.2f, 2.35f, 6, true},   {9, 1.9f, -1.6f, 0.35f, 3, false},
      {11, 1.35f, -0.1f, 3.6f, 2, true},  {8, 1.35f, -0.1f, 2.8f, 1, true},
  };
  for (const Row& r : rows) {
    // The trace adds the kind to the message of a failing check in this pass, since the checks
    // themselves don't print it.
    SCOPED_TRACE(r.kind);
    decor::Extent e = decor::ornament_ext(r.kind);
    EXPECT_FLOAT_EQ(e.half_w, r.half_w);
    EXPECT_FLOAT_EQ(e.top, r.top);
    EXPECT_FLOAT_EQ(e.bottom, r.bottom);
    EXPECT_EQ(decor::ornament_colors(r.kind), r.colours);
    EXPECT_EQ(decor::ornament_sways(r.kind), r.sways);
  }
}

TEST(DecorMetrics, OnlyTheBirdSitsAboveItsHangPoint) {
  for (int kind = -1; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    decor::Extent e = decor::ornament_ext(kind);
    EXPECT_LT(e.top, 0);
    // Comparing two truth values tests both directions: kind 9 must end less than 1 below its hang
    // point (0.35 in the table above), and every other kind, the two outside the table included,
    // must reach at least 1 below.
    EXPECT_EQ(e.bottom < 1, kind == 9);
    EXPECT_EQ(decor::ornament_sways(kind), kind != 9);
  }
}

TEST(DecorMetrics, PresentKindsOutsideOneToFiveAreCubes) {
  // Kind 0 is the cube itself; -5, 6 and 100 must fall back to its size instead of reading beyond
  // the known kinds.
  for (int kind : {-5, 0, 6, 100}) {
    SCOPED_TRACE(kind);
    float w = 0, h = 0;
    decor::present_size(kind, &w, &h);
    EXPECT_FLOAT_EQ(w, 0.112f);
    EXPECT_FLOAT_EQ(h, 0.1f);
  }
}

TEST(DecorMetrics, PeekKindOfThePlainCubeIsTheGingerbreadMan) {
  // Rows two and three each change one argument of the plain cube, the bow or the kind, and expect
  // another ornament, so both have to enter the choice.
  struct Row {
    int paper, ribbon, bow, kind, peek;
  } rows[] = {{0, 0, 0, 0, 6}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 4}, {2, 3, 1, 2, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.paper << "," << r.ribbon << "," << r.bow << "," << r.kind);
    EXPECT_EQ(decor::peek_kind(r.paper, r.ribbon, r.bow, r.kind), r.peek);
  }
}

TEST(DecorMetrics, OpenedPresentsReachHigherThanWrappedOnes) {
  for (int kind = 0; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    float w, h;
    decor::present_size(kind, &w, &h);
    float closed = decor::present_top(kind, w, h, 0.95f, false);
    float opened = decor::present_top(kind, w, h, 0.95f, true);
    // y grows downwards, so "higher" means a smaller value. With the base at 0.95, a cube 0.1 high
    // has its lid at 0.85, and the wrapped top must lie above that because of what sits on the
    // lid.
    EXPECT_LT(closed, 0.95f - h);
    // Kind 5 has no opened form, so both answers have to agree; a strict comparison would fail
    // here.
    if (kind == 5)
      EXPECT_FLOAT_EQ(opened, closed);
    else
      EXPECT_LT(opened, closed);
  }
}

// --- picture keys ---

TEST(DecorKeys, PhasesThatRoundAlikeShareAKey) {
  struct Row {
    float a, b;
    bool same;
  } rows[] = {
      {1.2341f, 1.2344f, true},   // both 1234 thousandths
      {1.2344f, 1.2346f, false},  // 1234 against 1235: truncation would have merged these
      {1.2349f, 1.2351f, true},   // 1235 both; truncation would have split them
      {0.0f, 0.0004f, true},
      {6.283f, 6.2825f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b);
    // Only the equality of the two keys is compared with the row, not their values; the exact
    // numbers are pinned down in the next test.
    EXPECT_EQ(decor::phase_milli(r.a) == decor::phase_milli(r.b), r.same);
  }
}

TEST(DecorKeys, PhasesOutsideOnePeriodAreHarmless) {
  // Infinities and NaN have no place within a period and become 0. Finite phases wrap both ways:
  // 0.5 minus one period is about -5.783 and must come back as 500, the same as 0.5 plus one
  // period.
  struct Row {
    float phase;
    int milli;
  } rows[] = {
      {INFINITY, 0}, {-INFINITY, 0}, {NAN, 0}, {0.5f + 6.2831853f, 500}, {0.5f - 6.2831853f, 500}, {6.0f, 6000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.phase);
    EXPECT_EQ(decor::phase_milli(r.phase), r.milli);
  }
  // Near 2.5e9 neighbouring floats are 256 apart, far more than a period of 6.28, so the remainder
  // carries no meaning and only its range is checked. A full period is 6283.2 thousandths, which
  // the limit of 6284 leaves room for.
  for (float huge : {1e30f, -3e38f, 2.5e9f}) {
    SCOPED_TRACE(huge);
    int m = decor::phase_milli(huge);
    EXPECT_GE(m, 0);
    EXPECT_LE(m, 6284);
  }
  // Converting NaN or a float beyond the range of int to int is undefined behaviour in C++, so
  // such positions need a fixed seed, here 0.
  EXPECT_EQ(decor::snow_seed(NAN), 0);
  EXPECT_EQ(decor::snow_seed(3e38f), 0);
}

}  // namespace

// --- painters stay inside their pictures ---

namespace {

// Rows are packed without padding: pixel (x, y) is px[y * w + x]. Nothing checks the coordinates,
// so callers must keep them within w and h.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // premultiplied ARGB
  int alpha(int x, int y) const { return int(px[size_t(y) * size_t(w) + size_t(x)] >> 24); }
};

// Paints into a fresh canvas of w by h pixels.
Picture paint(int w, int h, const std::function<void(plutovg_canvas*)>& painter) {
  plutovg_surface* s = plutovg_surface_create(w, h);
  plutovg_canvas* c = plutovg_canvas_create(s);
  painter(c);
  // The canvas can go before the pixels are read: they belong to the surface, which is kept until
  // the copy is done.
  plutovg_canvas_destroy(c);
  Picture p;
  p.w = w;
  p.h = h;
  const unsigned char* data = plutovg_surface_get_data(s);
  int stride = plutovg_surface_get_stride(s);
  p.px.resize(size_t(w) * size_t(h));
  // Copied row by row because the surface's stride is in bytes and may be larger than the w * 4
  // bytes of a packed row.
  for (int y = 0; y < h; ++y) std::memcpy(&p.px[size_t(y) * size_t(w)], data + size_t(y) * size_t(stride), size_t(w) * 4);
  plutovg_surface_destroy(s);
  return p;
}

// Paints the scene rectangle b at `unit` pixels per scene unit, the way the frame drawing sizes its pictures.
Picture paint_scene(decor::Rect b, float unit, const std::function<void(plutovg_canvas*)>& painter) {
  // The two extra pixels leave room on the right and at the bottom: a rectangle 99.5 pixels wide
  // gets 100 + 2 = 102 columns, and the last one starts at 101. Nothing is added on the left and
  // top, so there the painter must stay a full pixel inside its own bounds.
  int w = int(std::ceil((b.right - b.left) * unit)) + 2;
  int h = int(std::ceil((b.bottom - b.top) * unit)) + 2;
  return paint(w, h, [&](plutovg_canvas* c) {
    // Scaling is set first so that the translation after it counts in scene units; together they
    // put the corner (b.left, b.top) on pixel (0, 0). Swapped, the shift would be a fraction of a
    // pixel.
    plutovg_canvas_scale(c, unit, unit);
    plutovg_canvas_translate(c, -b.left, -b.top);
    painter(c);
  });
}

// Where the first painted pixel on the border is, or "" when the border is clear.
std::string border_hit(const Picture& p) {
  // Needs a picture of at least one pixel each way, since p.h - 1 and p.w - 1 are used as indices.
  // A painted corner is reported as top or bottom, because this loop runs before the one for the
  // sides.
  for (int x = 0; x < p.w; ++x) {
    if (p.alpha(x, 0)) return "top at x " + std::to_string(x);
    if (p.alpha(x, p.h - 1)) return "bottom at x " + std::to_string(x);
  }
  for (int y = 0; y < p.h; ++y) {
    if (p.alpha(0, y)) return "left at y " + std::to_string(y);
    if (p.alpha(p.w - 1, y)) return "right at y " + std::to_string(y);
  }
  return "";
}

int painted_pixels(const Picture& p) {
  int n = 0;
  // Any alpha above 0 counts, so faint antialiased edge pixels are included, just as they are in
  // border_hit.
  for (uint32_t v : p.px) n += (v >> 24) != 0;
  return n;
}

}  // namespace

namespace {

// Every picture of a table: nothing painted on its border, and something painted inside.
void expect_inside(const std::string& name, const Picture& p) {
  SCOPED_TRACE(name);
  EXPECT_EQ(border_hit(p), "");
  // An empty picture has a clear border too; without this check a painter that draws nothing would
  // pass.
  EXPECT_GT(painted_pixels(p), 0);
}

void check_ornaments() {
  // Bounds are in scene units while antialiasing spreads by pixels. One pixel is 1/300 of a unit
  // at the first scale and 1/4000 at the last, so a margin that suffices at one may be too thin at
  // another.
  for (float unit : {300.0f, 1000.0f, 4000.0f}) {
    for (int kind = 0; kind < 12; ++kind) {
      // Kind 0 gets its radius here, the others get theirs from ornament_r. Kind 0 is also the
      // only one drawn in three patterns: 6 colours times 3 patterns make 18 pictures per scale.
      float r = kind == 0 ? 0.028f : decor::ornament_r(kind);
      for (int colour = 0; colour < decor::ornament_colors(kind); ++colour) {
        for (int pattern = 0; pattern < (kind == 0 ? 3 : 1); ++pattern) {
          std::string name = "ornament " + std::to_string(kind) + " colour " + std::to_string(colour) +
                             " pattern " + std::to_string(pattern) + " unit " + std::to_string(int(unit));
          // The bounds and the painter must get the same kind, position and radius; the test is
          // whether the one encloses what the other draws.
          expect_inside(name, paint_scene(decor::ornament_bounds(kind, 0.3f, 0.4f, r), unit, [&](plutovg_canvas* c) {
                          decor::paint_hanging(c, kind, 0.3f, 0.4f, r, colour, pattern, 4.5f);
                        }));
        }
      }
    }
  }
}

void check_toppers() {
  for (int size : {64, 132, 264}) {
    // Topper 9 stands for a number without a look of its own; it must still paint something, as
    // expect_inside demands.
    for (int topper : {0, 1, 2, 3, 4, 9}) {
      expect_inside("topper " + std::to_string(topper) + " size " + std::to_string(size),
                    paint(size, size, [&](plutovg_canvas* c) {
                      // The square shows 0.132 scene units whatever its size, with the topper
                      // placed at its middle, 0.066. At 132 pixels that is 1000 pixels per unit
                      // and the middle falls on pixel 66.
                      plutovg_canvas_scale(c, size / 0.132f, size / 0.132f);
                      decor::paint_topper(c, topper, 0.066f, 0.066f);
                    }));
    }
  }
}

// Every paper, bow and kind (which decide the peeking ornament and the tissue), opened and wrapped, with
// and without lid snow, in four proportions.
void check_presents() {
  struct Size {
    const char* what;
    float w_scale, h_scale;
  } sizes[] = {{"default", 1, 1}, {"narrow", 0.5f, 1}, {"large", 2.5f, 2.5f}, {"flat", 1.6f, 0.4f}};
  for (float unit : {400.0f, 1200.0f}) {
    for (int kind = 0; kind < 6; ++kind) {
      for (const Size& sz : sizes) {
        float w, h;
        // Asked again for each proportion, because w and h are scaled in place below and the
        // factors would otherwise pile up.
        decor::present_size(kind, &w, &h);
        w *= sz.w_scale;
        h *= sz.h_scale;
        for (int paper = 0; paper < 7; ++paper) {
          for (int bow = 0; bow < 3; ++bow) {
            for (bool unwrapped : {false, true}) {
              for (float snow : {0.0f, 1.0f}) {
                // This leaves 15 of the 24 combinations of kind, wrapping and snow: 6 wrapped, 6
                // opened and 3 with snow. With 21 pairs of paper and bow, 4 proportions and 2
                // scales that makes 2520 pictures.
                if (snow > 0 && (unwrapped || kind > 2)) continue;  // only a wrapped box's lid holds snow
                int ribbon = decor::ribbon_for(paper, bow);
                std::string name = "present " + std::to_string(kind) + " " + sz.what + " paper " +
                                   std::to_string(paper) + " bow " + std::to_string(bow) +
                                   (unwrapped ? " opened" : " wrapped") + " snow " + std::to_string(int(snow)) +
                                   " unit " + std::to_string(int(unit));
                // The bounds are not told the paper, bow or snow, so one rectangle has to hold
                // every look of a given kind, size and wrapping.
                decor::Rect b = decor::present_bounds(kind, 0.37f, w, h, 0.95f, unwrapped);
                expect_inside(name, paint_scene(b, unit, [&](plutovg_canvas* c) {
                                decor::paint_present(c, 0.37f, w, h, 0.95f, paper, ribbon, bow, kind, unwrapped,
                                                     true, snow);
                              }));
              }
            }
          }
        }
      }
    }
  }
}

void check_icons() {
  // Icons are painted straight into a canvas of the cell's size, without the two spare pixels of
  // paint_scene, so the painter itself must leave a clear pixel on all four sides, in square, wide
  // and tall cells.
  for (std::pair<int, int> size : {std::pair{48, 48}, std::pair{96, 64}, std::pair{40, 90}}) {
    const int w = size.first, h = size.second;  // plain names: clang 14 cannot capture structured bindings
    std::string cell = " cell " + std::to_string(w) + "x" + std::to_string(h);
    for (int kind = -1; kind <= 12; ++kind)
      expect_inside("ornament icon " + std::to_string(kind) + cell,
                    paint(w, h, [&](plutovg_canvas* c) { decor::paint_icon(c, false, kind, w, h, false); }));
    for (int kind = -1; kind <= 6; ++kind) {
      for (bool unwrapped : {false, true}) {
        expect_inside("present icon " + std::to_string(kind) + (unwrapped ? " opened" : "") + cell,
                      paint(w, h, [&](plutovg_canvas* c) { decor::paint_icon(c, true, kind, w, h, unwrapped); }));
      }
    }
  }
}

TEST(DecorPainters, OrnamentsStayInsideTheirPictures) { check_ornaments(); }
TEST(DecorPainters, ToppersStayInsideTheirPictures) { check_toppers(); }
TEST(DecorPainters, PresentsStayInsideTheirPictures) { check_presents(); }
TEST(DecorPainters, IconsStayInsideTheirCells) { check_icons(); }

}  // namespace

// --- what the pictures show ---

namespace {

bool same(const Picture& a, const Picture& b) { return a.w == b.w && a.h == b.h && a.px == b.px; }

// Compares alpha only: pictures that cover the same pixels equally but in other colours count as
// the same shape.
bool same_shape(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (size_t i = 0; i < a.px.size(); ++i)
    if ((a.px[i] >> 24) != (b.px[i] >> 24)) return false;
  return true;
}

Picture ball(int colour, int pattern, float phase) {
  // At 4000 pixels per unit the radius of 0.025 is 100 pixels, large enough for a phase step of
  // one thousandth to show in the antialiased pixels.
  return paint_scene(decor::ornament_bounds(0, 0, 0, 0.025f), 4000,
                     [&](plutovg_canvas* c) { decor::paint_ball(c, 0, 0, 0.025f, colour, pattern, phase); });
}

Picture ornament(int kind, int colour) {
  return paint_scene(decor::ornament_bounds(kind, 0, 0, 0.021f), 3000,
                     [&](plutovg_canvas* c) { decor::paint_hanging(c, kind, 0, 0, 0.021f, colour, 0, 0); });
}

// The defaults describe a wrapped cube without snow, so a table row names only what differs from
// it. The default x is also the place where gift() centres its canvas.
struct Gift {
  int kind = 0, paper = 0, ribbon = 0, bow = 0;
  float x = 0.37f, snow = 0;
  bool unwrapped = false, ears = true;
};

// Every present on the same canvas, so that pictures of two looks can be compared pixel for pixel.
Picture gift(const Gift& g) {
  float w, h;
  decor::present_size(g.kind, &w, &h);
  // The bounds are asked for the opened form at x 0.37 whatever g says, so the canvas size depends
  // on the kind alone. Using g.unwrapped or g.x here could give canvases of different sizes, which
  // same() rejects before looking at a pixel.
  decor::Rect b = decor::present_bounds(g.kind, 0.37f, w, h, 0.95f, true);
  b.left -= 0.05f;
  b.right += 0.05f;
  return paint_scene(b, 2500, [&](plutovg_canvas* c) {
    // Moves a present painted at g.x back to 0.37. Position then no longer shows in the picture,
    // and what is left of x is its effect on the snow: 0.37001 stays at ten-thousandth 3700, while
    // 0.3701 is 3701.
    plutovg_canvas_translate(c, 0.37f - g.x, 0);
    decor::paint_present(c, g.x, w, h, 0.95f, g.paper, g.ribbon, g.bow, g.kind, g.unwrapped, g.ears, g.snow);
  });
}

TEST(DecorPictures, BaubleDotsFollowTheRoundedPhase) {
  struct Row {
    float a, b;
    bool same;
  } rows[] = {
      {1.2341f, 1.2344f, true},
      {1.2344f, 1.2346f, false},
      {1.2349f, 1.2351f, true},
      {5.0f, 5.0004f, true},
      {5.0f, 5.2f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b);
    EXPECT_EQ(same(ball(3, 2, r.a), ball(3, 2, r.b)), r.same);
    // The frame drawing's key names the same phase as the dots, so one key never stands for two patterns.
    tree::Bauble a{.r = 0.025f, .color = 3, .pattern = 2, .phase = r.a}, b = a;
    // b is a copy of a, so the phase is the only thing that can make the two keys differ.
    b.phase = r.b;
    EXPECT_EQ(tree::ornament_key(a, 500) == tree::ornament_key(b, 500), r.same);
  }
}

TEST(DecorPictures, VariantsThatAreTheSamePicture) {
  // Many rows that expect equal pictures have a partner that expects a difference, such as hat box
  // styles 0 and 2 against style 1. Without the partner, a painter that ignored the argument
  // altogether would pass.
  struct Row {
    const char* what;
    Picture a, b;
    bool same;
  } rows[] = {
      {"plain bauble ignores its phase", ball(0, 0, 1), ball(0, 0, 2), true},
      {"banded bauble ignores its phase", ball(2, 1, 1), ball(2, 1, 2), true},
      {"colour above 5 is ivory", ball(9, 0, 0), ball(5, 0, 0), true},
      {"tinsel 1 is gold", ornament(11, 1), ornament(11, 0), false},
      {"tinsel 5 is silver", ornament(11, 5), ornament(11, 0), true},
      {"topper 7 is the gold star",
       paint(132, 132, [](plutovg_canvas* c) { plutovg_canvas_scale(c, 1000, 1000); decor::paint_topper(c, 7, 0.066f, 0.066f); }),
       paint(132, 132, [](plutovg_canvas* c) { plutovg_canvas_scale(c, 1000, 1000); decor::paint_topper(c, 0, 0.066f, 0.066f); }),
       true},
      {"hat box stripes: style 0 and 2 alike", gift({.kind = 3, .bow = 0}), gift({.kind = 3, .bow = 2}), true},
      {"hat box stripes: style 1 white", gift({.kind = 3, .bow = 1}), gift({.kind = 3, .bow = 0}), false},
      {"bag print: styles 1 and 2 stripes", gift({.kind = 4, .bow = 1}), gift({.kind = 4, .bow = 2}), true},
      {"bag print: style 0 dots", gift({.kind = 4, .bow = 0}), gift({.kind = 4, .bow = 1}), false},
      {"teddy has no paper", gift({.kind = 5, .paper = 0}), gift({.kind = 5, .paper = 4, .ribbon = 3}), true},
      {"teddy never opens", gift({.kind = 5}), gift({.kind = 5, .unwrapped = true}), true},
      {"snow 0.001 is none", gift({.snow = 0.001f}), gift({}), true},
      {"snow on the lid", gift({.snow = 1}), gift({}), false},
      {"snow on an opened box is none", gift({.snow = 1, .unwrapped = true}), gift({.unwrapped = true}), true},
      {"snow seed: same ten-thousandth", gift({.x = 0.37001f, .snow = 1}), gift({.snow = 1}), true},
      {"snow seed: next ten-thousandth", gift({.x = 0.3701f, .snow = 1}), gift({.snow = 1}), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(same(r.a, r.b), r.same);
  }
}

TEST(DecorPictures, ColourVariantsKeepTheirShape) {
  for (int kind : {3, 9}) {
    for (int colour : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " colour " << colour);
      Picture a = ornament(kind, 0), b = ornament(kind, colour);
      // Both checks are needed: the alpha must match pixel for pixel, and the colour must really
      // have changed.
      EXPECT_TRUE(same_shape(a, b));
      EXPECT_FALSE(same(a, b));
    }
  }
}

TEST(DecorPictures, KindsWithoutAPainterPaintNothing) {
  // Kind 0 paints nothing here although paint_hanging draws it: the bauble needs a pattern and a
  // phase, which paint_ornament does not take.
  for (int kind : {0, 12, -1}) {
    SCOPED_TRACE(kind);
    Picture p = paint(64, 64, [&](plutovg_canvas* c) {
      // Puts the origin at pixel (32, 8) with 12 pixels per unit, so that anything painted by
      // mistake would land inside the canvas and be counted.
      plutovg_canvas_translate(c, 32, 8);
      plutovg_canvas_scale(c, 12, 12);
      decor::paint_ornament(c, kind, 0);
    });
    EXPECT_EQ(painted_pixels(p), 0);
  }
}

TEST(DecorPictures, IconKindsAreClamped) {
  struct Row {
    bool present;
    // Icons take the nearest valid kind, unlike the metrics, which answer a default: present 9 is
    // drawn as kind 5, the teddy, whereas present_size gives unknown kinds the size of the cube.
    int kind, as;
  } rows[] = {{false, -3, 0}, {false, 20, 11}, {true, 9, 5}, {true, -2, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.present ? "present " : "ornament ") << r.kind);
    auto icon = [&](int kind) {
      return paint(80, 80, [&](plutovg_canvas* c) { decor::paint_icon(c, r.present, kind, 80, 80, false); });
    };
    EXPECT_TRUE(same(icon(r.kind), icon(r.as)));
  }
}

TEST(DecorPictures, TeddyWithoutEarsLeavesTheirPlaceEmpty) {
  float w, h, ex, ey, er;
  decor::present_size(5, &w, &h);
  decor::teddy_ear(0.37f, w, h, 0.95f, 1, &ex, &ey, &er);
  // Both teddies are painted into this one rectangle, so the probed pixel is the same spot in each
  // picture.
  decor::Rect b = decor::present_bounds(5, 0.37f, w, h, 0.95f, false);
  const float unit = 2000;
  auto teddy = [&](bool ears) {
    return paint_scene(b, unit, [&](plutovg_canvas* c) { decor::paint_teddy(c, 0.37f, w, h, 0.95f, ears); });
  };
  // The outer edge of the right ear, beyond the head.
  int px = int((ex + 0.8f * er - b.left) * unit), py = int((ey - 0.5f * er - b.top) * unit);
  // The probe lies 0.8 er to the right of and 0.5 er above the ear's centre, about 0.94 er away:
  // still on the ear, but as far from the head as possible.
  EXPECT_GT(teddy(true).alpha(px, py), 0);
  EXPECT_EQ(teddy(false).alpha(px, py), 0);
}

TEST(DecorPictures, PeekingOrnamentRisesFromBelowTheEdge) {
  struct Row {
    // The limits are chosen so that each can be the tight one: kind 9 gets little height, kind 7
    // little width, the other two get equal limits.
    int kind;
    float max_w, max_h;
  } rows[] = {{1, 0.06f, 0.06f}, {9, 0.06f, 0.02f}, {7, 0.01f, 0.06f}, {6, 0.04f, 0.04f}};
  const float unit = 4000, edge = 0.08f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    float top = 0;
    // The canvas shows 0.1 by 0.15 scene units. The ornament is centred at x 0.05, pixel column
    // 200, and the edge at 0.08 is pixel row 320.
    Picture p = paint(400, 600, [&](plutovg_canvas* c) {
      plutovg_canvas_scale(c, unit, unit);
      top = decor::paint_peek(c, r.kind, 0.05f, edge, r.max_w, r.max_h);
    });
    int first = -1, below = 0, widest = 0;
    for (int y = 0; y < p.h; ++y) {
      int row = 0;
      for (int x = 0; x < p.w; ++x) row += p.alpha(x, y) != 0;
      if (row && first < 0) first = y;
      // Counting starts more than two rows past the edge, from row 323, so that a softened pixel
      // on the edge itself does not pass for paint below it.
      if (y > int(edge * unit) + 2) below += row;
      widest = std::max(widest, row);
    }
    EXPECT_NEAR(first / unit, top, 0.1f * r.max_h);   // the answer is the painted top
    EXPECT_GT(below, 0);                              // its lowest part lies below the edge
    // The widest row is a count of painted pixels. A limit of 0.01 is 40 pixels, and two more are
    // allowed for partly covered pixels at either side.
    EXPECT_LE(widest, int(r.max_w * unit) + 2);       // fitted to the width
    EXPECT_LE(edge - top, 0.67f * r.max_h + 0.002f);  // and to the height, two thirds showing
  }
}

}  // namespace

// --- painters leave the caller's canvas as they found it ---

namespace {

struct CanvasState {
  plutovg_matrix_t matrix;
  float line_width;
  plutovg_line_cap_t cap;
  plutovg_line_join_t join;
  int dashes;
  plutovg_operator_t op;
  plutovg_rect_t clip;

  static CanvasState of(plutovg_canvas* c) {
    CanvasState s;
    plutovg_canvas_get_matrix(c, &s.matrix);
    s.line_width = plutovg_canvas_get_line_width(c);
    s.cap = plutovg_canvas_get_line_cap(c);
    s.join = plutovg_canvas_get_line_join(c);
    const float* d = nullptr;
    s.dashes = plutovg_canvas_get_dash_array(c, &d);
    s.op = plutovg_canvas_get_operator(c);
    plutovg_canvas_clip_extents(c, &s.clip);
    return s;
  }
  // Floats are compared exactly on purpose: restoring a saved state brings back the same bits,
  // whereas undoing a scale or shift by its inverse may leave a rounding error, which this
  // reports.
  bool operator==(const CanvasState& o) const {
    const plutovg_matrix_t &a = matrix, &b = o.matrix;
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f &&
           line_width == o.line_width && cap == o.cap && join == o.join && dashes == o.dashes && op == o.op &&
           clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h;
  }
};

TEST(DecorPainters, LeaveTheCanvasStateAsTheyFoundIt) {
  struct Row {
    std::string what;
    std::function<void(plutovg_canvas*)> paint;
  };
  // The painters are collected first and run in one loop below. Their lambdas capture kind, t and
  // unwrapped by value because those loop variables are gone by the time they are called.
  std::vector<Row> rows;
  for (int kind = 0; kind < 12; ++kind)
    rows.push_back({"ornament " + std::to_string(kind),
                    [kind](plutovg_canvas* c) { decor::paint_hanging(c, kind, 0.1f, 0.1f, 0.02f, 1, 2, 1); }});
  for (int t = 0; t < 5; ++t)
    rows.push_back({"topper " + std::to_string(t), [t](plutovg_canvas* c) { decor::paint_topper(c, t, 0.1f, 0.1f); }});
  for (int kind = 0; kind < 6; ++kind) {
    for (bool unwrapped : {false, true}) {
      rows.push_back({"present " + std::to_string(kind) + (unwrapped ? " opened" : " wrapped"),
                      [kind, unwrapped](plutovg_canvas* c) {
                        decor::paint_present(c, 0.1f, 0.1f, 0.1f, 0.2f, 1, 1, kind % 3, kind, unwrapped, true, 1);
                      }});
      rows.push_back({"icon " + std::to_string(kind) + (unwrapped ? " opened" : ""),
                      [kind, unwrapped](plutovg_canvas* c) { decor::paint_icon(c, true, kind, 50, 50, unwrapped); }});
    }
  }
  rows.push_back({"tissue", [](plutovg_canvas* c) { decor::paint_tissue(c, 0.1f, 0.1f, 0.1f, 0.03f, 4); }});
  rows.push_back({"teddy ear", [](plutovg_canvas* c) { decor::paint_teddy_ear(c, 0.01f); }});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each painter gets its own surface and canvas, so state left behind by one cannot hide or
    // cause a failure in the next.
    plutovg_surface* s = plutovg_surface_create(100, 100);
    plutovg_canvas* c = plutovg_canvas_create(s);
    // Scale, clip and line width are set away from a new canvas's defaults, so a painter that
    // resets them to defaults instead of restoring them is caught. The clip covers pixels 4 to 84
    // each way (0.01 * 400 and 0.21 * 400).
    plutovg_canvas_scale(c, 400, 400);
    plutovg_canvas_clip_rect(c, 0.01f, 0.01f, 0.2f, 0.2f);
    plutovg_canvas_set_line_width(c, 0.5f);
    CanvasState before = CanvasState::of(c);
    r.paint(c);
    EXPECT_TRUE(CanvasState::of(c) == before);
    plutovg_canvas_destroy(c);
    plutovg_surface_destroy(s);
  }
}

}  // namespace
