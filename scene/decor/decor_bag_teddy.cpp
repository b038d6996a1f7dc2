// The gift bag with its tissue points and print, and the teddy bear with its fur.
#include "scene/decor/decor.h"

#include <algorithm>
#include <cmath>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

using Canvas = plutovg_canvas;

// Paints two presents back to front from overlapping fills, measured upwards from their bottom yb
// while y grows downwards. In the bag, tissue, handles and the peeking ornament come before the
// body, which hides their lower ends; the print is then clipped to the body. The teddy is a stack
// of shaded ellipses with flat light patches, and its ears go in before the head that overlaps
// them.
constexpr Rgba kShadow = {0.2f, 0.26f, 0.42f, 0.3f};
constexpr Rgba kFurLight = {0.88f, 0.7f, 0.5f, 1};

// Style 0 gives three rows of four dots, any other style slanting stripes. The caller must have
// clipped to the body: the last dot of the shifted middle row is centred at 0.12 + 0.75 + 0.12 =
// 0.99 of w, while the body ends near 0.98 there.
void bag_print(Canvas* c, float xl, float w, float h, float t, float yb, int style) {
  if (style == 0) {
    for (int n = 0; n < 12; ++n) {
      int row = n / 4;
      float dx = xl + (0.12f + 0.25f * (n % 4)) * w + 0.12f * w * (row % 2);
      fill_circle(c, dx, t + (0.12f + 0.2f * row) * h, 0.05f * w, {1, 1, 1, 0.6f});
    }
    return;
  }
  Saved saved(c);
  // A stripe ends h further left than it starts, so the starts run on to h + w to reach the bottom
  // right corner. The step needs a positive w.
  for (float o = -h; o < h + w; o += 0.2f * w) {
    plutovg_canvas_move_to(c, xl + o, t);
    plutovg_canvas_line_to(c, xl + o - h, yb);
  }
  plutovg_canvas_set_line_width(c, 0.06f * w);
  set_colour(c, {1, 1, 1, 0.3f});
  plutovg_canvas_stroke(c);
}

// A fur part: an ellipse lit from its upper left.
void fur(Canvas* c, float cx, float cy, float rx, float ry) {
  Saved saved(c);
  plutovg_canvas_ellipse(c, cx, cy, rx, ry);
  // The radius is the longer half-axis, so the shading spans the whole part; along the shorter
  // axis the rim stays lighter than the last stop.
  set_radial(c, cx, cy, std::max(rx, ry), cx - 0.3f * rx, cy - 0.4f * ry,
             {{0, {0.715f, 0.55f, 0.415f, 1}}, {1, {0.465f, 0.3f, 0.165f, 1}}});
  plutovg_canvas_fill(c);
}

}  // namespace

void paint_bag(plutovg_canvas* canvas, float x, float w, float h, float yb, gpu::RGBA paper, gpu::RGBA ribbon,
               int style, int peek) {
  const Rgba p = paint::with_alpha(paper, 1), r = paint::with_alpha(ribbon, 1);
  // u lies 0.004 below the mouth t, so tissue and handles end behind the body and leave no gap at
  // its edge.
  float xl = x - w / 2, t = yb - 0.82f * h, u = t + 0.004f;
  Saved saved(canvas);
  fill_ellipse(canvas, x + 0.05f * w, yb, 0.58f * w, 0.009f, kShadow);
  for (int i = 0; i < 5; ++i) {
    Saved point(canvas);
    float c = xl + (0.15f + 0.17f * i) * w;
    plutovg_canvas_move_to(canvas, c - 0.12f * w, u);
    plutovg_canvas_line_to(canvas, c, yb - h - 0.002f * (i % 2));
    plutovg_canvas_line_to(canvas, c + 0.12f * w, u);
    plutovg_canvas_close_path(canvas);
    set_colour(canvas, i % 2 == 0 ? Rgba{1, 1, 1, 1} : Rgba{1, 0.8f, 0.86f, 1});
    plutovg_canvas_fill(canvas);
  }
  {
    Saved handles(canvas);
    for (float s : {-1.0f, 1.0f}) {
      plutovg_canvas_move_to(canvas, x + 0.28f * w * s, u);
      plutovg_canvas_quad_to(canvas, x + 0.12f * w * s, t - 0.3f * h, x, u);
    }
    plutovg_canvas_set_line_width(canvas, 0.04f * w);
    plutovg_canvas_set_line_cap(canvas, PLUTOVG_LINE_CAP_ROUND);
    set_colour(canvas, r);
    plutovg_canvas_stroke(canvas);
  }
  if (peek >= 0) paint_peek(canvas, peek, x + 0.08f * w, t, 0.55f * w, 0.62f * h);
  {
    Saved body(canvas);
    plutovg_canvas_move_to(canvas, xl + 0.04f * w, t);
    plutovg_canvas_line_to(canvas, xl + 0.96f * w, t);
    plutovg_canvas_line_to(canvas, xl + w, yb);
    plutovg_canvas_line_to(canvas, xl, yb);
    plutovg_canvas_close_path(canvas);
    set_linear(canvas, xl, 0, xl + w, 0, {{0, lift(p, 0.1f)}, {0.6f, p}, {1, dim(p, 0.6f)}});
    // Preserving the path lets the same outline serve as the clip for the print; the end of this
    // block lifts the clip before the fold and the tag.
    plutovg_canvas_fill_preserve(canvas);
    plutovg_canvas_clip(canvas);
    bag_print(canvas, xl, w, h, t, yb, style);
  }
  fill_rect(canvas, xl + 0.04f * w, t, 0.92f * w, 0.08f * h, dim(p, 0.8f));
  {
    Saved tag(canvas);
    plutovg_canvas_round_rect(canvas, x + 0.18f * w, t + 0.18f * h, 0.22f * w, 0.14f * w, 0.02f * w, 0.02f * w);
    set_colour(canvas, {0.98f, 0.95f, 0.85f, 1});
    plutovg_canvas_fill(canvas);
  }
}

// present_top repeats these numbers for the ear's top, 0.92 * h + 0.12 * w above yb, so change
// both together. For w 0.1 and h 0.118 that is 0.1206, higher than h itself.
void teddy_ear(float x, float w, float h, float yb, int side, float* ex, float* ey, float* r) {
  *ex = x + side * 0.26f * w;
  *ey = yb - 0.92f * h;
  *r = 0.12f * w;
}

void paint_teddy_ear(plutovg_canvas* canvas, float r) {
  Saved saved(canvas);
  fur(canvas, 0, 0, r, r);
  fill_circle(canvas, 0, 0, r / 2, kFurLight);
}

void paint_teddy(plutovg_canvas* canvas, float x, float w, float h, float yb, bool ears) {
  float yh = yb - 0.72f * h;
  Saved saved(canvas);
  fill_ellipse(canvas, x + 0.05f * w, yb, 0.6f * w, 0.009f, kShadow);
  for (float s : {-1.0f, 1.0f}) fur(canvas, x + s * 0.3f * w, yb - 0.1f * w, 0.2f * w, 0.13f * w);
  fur(canvas, x, yb - 0.32f * h, 0.36f * w, 0.3f * h);
  for (float s : {-1.0f, 1.0f}) fur(canvas, x + s * 0.38f * w, yb - 0.4f * h, 0.12f * w, 0.17f * h);
  fill_ellipse(canvas, x, yb - 0.29f * h, 0.2f * w, 0.17f * h, kFurLight);
  for (float s : {-1.0f, 1.0f}) fill_ellipse(canvas, x + s * 0.33f * w, yb - 0.1f * w, 0.09f * w, 0.08f * w, kFurLight);
  if (ears) {
    for (int side : {-1, 1}) {
      float ex, ey, er;
      teddy_ear(x, w, h, yb, side, &ex, &ey, &er);
      Saved ear(canvas);
      plutovg_canvas_translate(canvas, ex, ey);
      paint_teddy_ear(canvas, er);
    }
  }
  fur(canvas, x, yh, 0.3f * w, 0.22f * h);
  fill_ellipse(canvas, x, yh + 0.07f * h, 0.13f * w, 0.09f * h, kFurLight);
  fill_ellipse(canvas, x, yh + 0.035f * h, 0.05f * w, 0.03f * h, {0.15f, 0.08f, 0.04f, 1});
  for (float s : {-1.0f, 1.0f}) fill_circle(canvas, x + s * 0.11f * w, yh - 0.04f * h, 0.035f * w, {0.1f, 0.05f, 0.03f, 1});
}

}  // namespace decor
