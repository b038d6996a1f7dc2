// Ornament and present metrics, picture keys, and the painters staying inside their pictures.
#include "scene/decor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <plutovg.h>

namespace {

// --- metrics ---

TEST(DecorMetrics, KindsOutsideTheTableAnswerTheDefaults) {
  // Kinds -1 and 12 lie just outside the table, which runs from 0 to 11. Kind 0 has the same
  // extents as the defaults, so its six colours against one are what tell it from a fallback.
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
    SCOPED_TRACE(r.kind);
    decor::Extent e = decor::ornament_ext(r.kind);
    EXPECT_FLOAT_EQ(e.half_w, r.half_w);
    EXPECT_FLOAT_EQ(e.top, r.top);
    EXPECT_FLOAT_EQ(e.bottom, r.bottom);
    EXPECT_EQ(decor::ornament_colors(r.kind), r.colours);
    EXPECT_EQ(decor::ornament_sways(r.kind), r.sways);
  }
}

// Extents are relative to the hang point with y growing downwards, so a negative top lies above
// it. What marks kind 9 is a bottom under 1 (0.35 in the rows above) and no swaying. The loop
// takes in -1 and 12, so the defaults must hang and sway too.
TEST(DecorMetrics, OnlyTheBirdSitsAboveItsHangPoint) {
  for (int kind = -1; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    decor::Extent e = decor::ornament_ext(kind);
    EXPECT_LT(e.top, 0);
    EXPECT_EQ(e.bottom < 1, kind == 9);
    EXPECT_EQ(decor::ornament_sways(kind), kind != 9);
  }
}

TEST(DecorMetrics, PresentKindsOutsideOneToFiveAreCubes) {
  for (int kind : {-5, 0, 6, 100}) {
    SCOPED_TRACE(kind);
    float w = 0, h = 0;
    decor::present_size(kind, &w, &h);
    EXPECT_FLOAT_EQ(w, 0.112f);
    EXPECT_FLOAT_EQ(h, 0.1f);
  }
}

TEST(DecorMetrics, PeekKindOfThePlainCubeIsTheGingerbreadMan) {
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
    // The present stands on y = 0.95 and y grows downwards, so the bare box ends at 0.95 - h,
    // which is 0.85 for the cube. Even a closed present has to reach above that.
    EXPECT_LT(closed, 0.95f - h);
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
    EXPECT_EQ(decor::phase_milli(r.a) == decor::phase_milli(r.b), r.same);
    // The other arguments are equal on both sides, so the keys can differ through the phase alone.
    // The check fails for a key that merges distinct phases as well as for one that splits phases
    // that round alike.
    EXPECT_EQ(decor::ornament_key(0.023f, r.a, 2, 2, 0) == decor::ornament_key(0.023f, r.b, 2, 2, 0), r.same);
  }
}

TEST(DecorKeys, NonFinitePhaseIsHarmless) {
  // Converting an infinity or a NaN to an integer is undefined in C++, so such phases have to be
  // caught before the conversion; the agreed answer is 0.
  EXPECT_EQ(decor::phase_milli(INFINITY), 0);
  EXPECT_EQ(decor::phase_milli(NAN), 0);
  EXPECT_GE(decor::ornament_key(0.02f, -INFINITY, 0, 0, 0), 0);
}

TEST(DecorKeys, PresentKeyFollowsEverythingItsPictureShows) {
  // Each row below differs from this base in one argument, so a failure names the argument the key
  // ignores. The lengths move by 0.0001, a step the key must still notice.
  const int base = decor::present_key(0.3f, 0.112f, 0.1f, 0, 0, 0, 0);
  struct Row {
    const char* what;
    int key;
  } rows[] = {
      {"lid snow position", decor::present_key(0.3001f, 0.112f, 0.1f, 0, 0, 0, 0)},
      {"width", decor::present_key(0.3f, 0.1121f, 0.1f, 0, 0, 0, 0)},
      {"height", decor::present_key(0.3f, 0.112f, 0.1001f, 0, 0, 0, 0)},
      {"paper", decor::present_key(0.3f, 0.112f, 0.1f, 1, 0, 0, 0)},
      {"ribbon", decor::present_key(0.3f, 0.112f, 0.1f, 0, 1, 0, 0)},
      {"bow", decor::present_key(0.3f, 0.112f, 0.1f, 0, 0, 1, 0)},
      {"kind", decor::present_key(0.3f, 0.112f, 0.1f, 0, 0, 0, 1)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_NE(r.key, base);
    EXPECT_GE(r.key, 0);
  }
  EXPECT_EQ(decor::present_key(0.30001f, 0.112f, 0.1f, 0, 0, 0, 0), base);  // same ten-thousandth
}

}  // namespace

// --- painters stay inside their pictures ---

namespace {

// An owned copy of a painted surface. Rows are packed without padding, so px holds w * h values
// and pixel (x, y) sits at y * w + x.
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
  plutovg_canvas_destroy(c);
  Picture p;
  p.w = w;
  p.h = h;
  const unsigned char* data = plutovg_surface_get_data(s);
  int stride = plutovg_surface_get_stride(s);
  p.px.resize(size_t(w) * size_t(h));
  // The stride counts bytes and may exceed w * 4, so rows are copied one at a time and padding is
  // left behind. The data belongs to the surface, so this has to happen before the surface is
  // destroyed.
  for (int y = 0; y < h; ++y) std::memcpy(&p.px[size_t(y) * size_t(w)], data + size_t(y) * size_t(stride), size_t(w) * 4);
  plutovg_surface_destroy(s);
  return p;
}

// Paints the scene rectangle b at `unit` pixels per scene unit, the way the frame drawing sizes its pictures.
Picture paint_scene(decor::Rect b, float unit, const std::function<void(plutovg_canvas*)>& painter) {
  // A width of 10.4 pixels gives 11 + 2 = 13. The rectangle's left and top edges land on pixel 0,
  // so the spare pixels fall at the right and bottom; on the other two sides the bounds themselves
  // must leave the outermost pixel clear.
  int w = int(std::ceil((b.right - b.left) * unit)) + 2;
  int h = int(std::ceil((b.bottom - b.top) * unit)) + 2;
  return paint(w, h, [&](plutovg_canvas* c) {
    // The translation comes second and so works in scene units: x lands at (x - b.left) * unit,
    // and with left 0.3 and unit 1000, 0.31 becomes pixel 10. Swapping the calls would shift by a
    // fraction of a pixel instead.
    plutovg_canvas_scale(c, unit, unit);
    plutovg_canvas_translate(c, -b.left, -b.top);
    painter(c);
  });
}

// Where the first painted pixel on the border is, or "" when the border is clear.
std::string border_hit(const Picture& p) {
  // The canvas cuts off what falls outside it, so a shape running over an edge shows up as paint
  // in the outermost pixels. A non-zero alpha is enough, even the faint fringe of an antialiased
  // edge.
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
  for (uint32_t v : p.px) n += (v >> 24) != 0;
  return n;
}

}  // namespace

namespace {

struct Case {
  std::string name;
  Picture picture;
};

std::vector<Case> ornament_cases() {
  std::vector<Case> out;
  // One pixel covers 1/300 of a scene unit at the first scale and 1/4000 at the last, so the first
  // strains narrow margins and the last brings out small overshoots.
  for (float unit : {300.0f, 1000.0f, 4000.0f}) {
    for (int kind = 0; kind < 12; ++kind) {
      float r = kind == 0 ? 0.028f : decor::ornament_r(kind);
      for (int colour = 0; colour < decor::ornament_colors(kind); ++colour) {
        for (int pattern = 0; pattern < (kind == 0 ? 3 : 1); ++pattern) {
          std::string name = "ornament " + std::to_string(kind) + " colour " + std::to_string(colour) +
                             " pattern " + std::to_string(pattern) + " unit " + std::to_string(int(unit));
          // Bounds and painter must get the same position and radius, or the picture would frame
          // another ornament. paint_scene runs the lambda before it returns, so the loop variables
          // may be captured by reference.
          out.push_back({name, paint_scene(decor::ornament_bounds(kind, 0.3f, 0.4f, r), unit, [&](plutovg_canvas* c) {
                           decor::paint_hanging(c, kind, 0.3f, 0.4f, r, colour, pattern, 4.5f);
                         })});
        }
      }
    }
  }
  return out;
}

std::vector<Case> topper_cases() {
  std::vector<Case> out;
  for (int size : {64, 132, 264}) {
    for (int topper : {0, 1, 2, 3, 4, 9}) {
      out.push_back({"topper " + std::to_string(topper) + " size " + std::to_string(size),
                     paint(size, size, [&](plutovg_canvas* c) {
                       // The canvas spans 0.132 scene units each way with the topper at its
                       // middle: at size 264 the scale is 2000 and 0.066 lands on pixel 132.
                       plutovg_canvas_scale(c, size / 0.132f, size / 0.132f);
                       decor::paint_topper(c, topper, 0.066f, 0.066f);
                     })});
    }
  }
  return out;
}

std::vector<Case> present_cases() {
  struct Size {
    const char* what;
    float w_scale, h_scale;
  } sizes[] = {{"default", 1, 1}, {"narrow", 0.5f, 1}, {"large", 2.5f, 2.5f}, {"flat", 1.6f, 0.4f}};
  std::vector<Case> out;
  // The loops give 2 * 6 * 4 * 7 * 3 * 2 * 2 = 4032 pictures, all held in memory until the checks
  // have run.
  for (float unit : {400.0f, 3000.0f}) {
    for (int kind = 0; kind < 6; ++kind) {
      for (const Size& sz : sizes) {
        float w, h;
        // Fetched afresh for each size so that the factors do not pile up: the flat cube is 0.112
        // * 1.6 = 0.1792 wide and 0.1 * 0.4 = 0.04 high.
        decor::present_size(kind, &w, &h);
        w *= sz.w_scale;
        h *= sz.h_scale;
        for (int paper = 0; paper < 7; ++paper) {
          for (int bow = 0; bow < 3; ++bow) {
            for (bool unwrapped : {false, true}) {
              for (float snow : {0.0f, 1.0f}) {
                int ribbon = decor::ribbon_for(paper, bow);
                std::string name = "present " + std::to_string(kind) + " " + sz.what + " paper " +
                                   std::to_string(paper) + " bow " + std::to_string(bow) +
                                   (unwrapped ? " opened" : " wrapped") + " snow " + std::to_string(int(snow)) +
                                   " unit " + std::to_string(int(unit));
                // The bounds are not told the paper, bow or snow, so one rectangle has to hold
                // every variant of them.
                decor::Rect b = decor::present_bounds(kind, 0.37f, w, h, 0.95f, unwrapped);
                out.push_back({name, paint_scene(b, unit, [&](plutovg_canvas* c) {
                                 decor::paint_present(c, 0.37f, w, h, 0.95f, paper, ribbon, bow, kind, unwrapped,
                                                      true, snow);
                               })});
              }
            }
          }
        }
      }
    }
  }
  return out;
}

std::vector<Case> icon_cases() {
  std::vector<Case> out;
  for (auto [w, h] : {std::pair{48, 48}, std::pair{96, 64}, std::pair{40, 90}}) {
    std::string cell = " cell " + std::to_string(w) + "x" + std::to_string(h);
    // Kinds -1 and 12 are outside the table and must still paint something within the cell, as
    // expect_inside rejects an empty picture.
    for (int kind = -1; kind <= 12; ++kind)
      out.push_back({"ornament icon " + std::to_string(kind) + cell,
                     paint(w, h, [&](plutovg_canvas* c) { decor::paint_icon(c, false, kind, w, h, false); })});
    for (int kind = -1; kind <= 6; ++kind) {
      for (bool unwrapped : {false, true}) {
        out.push_back({"present icon " + std::to_string(kind) + (unwrapped ? " opened" : "") + cell,
                       paint(w, h, [&](plutovg_canvas* c) { decor::paint_icon(c, true, kind, w, h, unwrapped); })});
      }
    }
  }
  return out;
}

// A clear border alone would also pass for a picture with nothing in it, hence the second check.
// Both are EXPECTs, so one bad case does not hide the rest.
void expect_inside(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(border_hit(c.picture), "");
    EXPECT_GT(painted_pixels(c.picture), 0);
  }
}

TEST(DecorPainters, OrnamentsStayInsideTheirPictures) { expect_inside(ornament_cases()); }
TEST(DecorPainters, ToppersStayInsideTheirPictures) { expect_inside(topper_cases()); }
TEST(DecorPainters, PresentsStayInsideTheirPictures) { expect_inside(present_cases()); }
TEST(DecorPainters, IconsStayInsideTheirCells) { expect_inside(icon_cases()); }

}  // namespace
