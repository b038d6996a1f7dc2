// Sprite painters of the tree in pixels of their own canvas: light ray, sparkle, bulb and the squirrel.
#include "scene/tree/tree_paint.h"

#include <plutovg.h>

#include "scene/decor/decor.h"
#include "scene/decor/decor_internal.h"

namespace tree {

namespace {

using decor::fill_ellipse;

// Draws small sprites as plutovg vector shapes: glints, a bulb and an eye sized as fractions of
// their canvas, and a squirrel in units of its own. Each painter saves the canvas state, builds a
// path, sets a plain colour or gradient and fills or strokes it, which also clears the path for
// the next shape. paint_squirrel sets up mirroring, scale and offset first and then calls the
// body, head, eye and whisker helpers, each covering part of the one before. The two colours here
// are shared by several of these parts.
constexpr decor::Rgba kFur = {0.55f, 0.22f, 0.06f, 1};  // ears and feet
constexpr decor::Rgba kCream = {1, 0.88f, 0.7f, 1};     // belly and muzzle

// xy holds n corners as x, y pairs, so it needs 2n floats and n of at least 1; the closing edge
// back to the first corner is added here.
void fill_polygon(plutovg_canvas_t* c, const float* xy, int n, decor::Rgba colour) {
  plutovg_canvas_move_to(c, xy[0], xy[1]);
  for (int i = 1; i < n; ++i) plutovg_canvas_line_to(c, xy[2 * i], xy[2 * i + 1]);
  plutovg_canvas_close_path(c);
  decor::set_colour(c, colour);
  plutovg_canvas_fill(c);
}

// --- the sitting squirrel, in squirrel units (scene units over 0.8), head to the right, no tail ---

void squirrel_body(plutovg_canvas_t* c) {
  decor::Saved s(c);
  fill_ellipse(c, 0.012f, 0.008f, 0.022f, 0.02f, {0.86f, 0.4f, 0.12f, 1});
  // The belly goes over the fur and the feet over both, so the order of these fills decides what
  // stays visible.
  fill_ellipse(c, 0.026f, 0.01f, 0.011f, 0.016f, kCream);
  fill_ellipse(c, 0.03f, 0.022f, 0.0055f, 0.0042f, kFur);
  fill_ellipse(c, 0.041f, 0.022f, 0.0055f, 0.0042f, kFur);
}

void squirrel_head(plutovg_canvas_t* c) {
  decor::Saved s(c);
  // The outline starts at the back of the head, runs over the skull to the snout tip at (0.061,
  // -0.004) and returns along the chin. Negative y is up.
  plutovg_canvas_move_to(c, 0.01f, -0.01f);
  plutovg_canvas_cubic_to(c, 0.012f, -0.03f, 0.036f, -0.034f, 0.048f, -0.02f);
  plutovg_canvas_quad_to(c, 0.062f, -0.01f, 0.061f, -0.004f);
  plutovg_canvas_quad_to(c, 0.05f, 0.004f, 0.03f, 0.004f);
  plutovg_canvas_quad_to(c, 0.012f, 0.004f, 0.01f, -0.01f);
  plutovg_canvas_close_path(c);
  decor::set_radial(c, 0.03f, -0.016f, 0.03f, 0.024f, -0.026f,
                    {{0, {0.895f, 0.55f, 0.34f, 1}}, {1, {0.731f, 0.34f, 0.102f, 1}}});
  plutovg_canvas_fill(c);
  fill_ellipse(c, 0.04f, -0.002f, 0.012f, 0.0055f, kCream);
  // The ear is filled after the head, so its base overlaps the skull without a gap; the lighter
  // triangle then lies inside it.
  const float ear[] = {0.016f, -0.022f, 0.017f, -0.046f, 0.021f, -0.052f, 0.024f, -0.045f, 0.029f, -0.026f};
  fill_polygon(c, ear, 5, kFur);
  const float inner_ear[] = {0.019f, -0.026f, 0.0205f, -0.04f, 0.025f, -0.028f};
  fill_polygon(c, inner_ear, 3, {0.95f, 0.6f, 0.45f, 1});
  // The nose is centred almost on the snout tip of the outline above; if that tip moves, this
  // circle and the whiskers must move too.
  plutovg_canvas_circle(c, 0.0605f, -0.0055f, 0.0028f);
  plutovg_canvas_set_rgba(c, 0.18f, 0.08f, 0.04f, 1);
  plutovg_canvas_fill(c);
}

void squirrel_eye(plutovg_canvas_t* c, bool closed) {
  decor::Saved s(c);
  if (closed) {
    // The control point has the larger y, so the lid line sags in the middle, to -0.0155 from ends
    // at -0.017.
    plutovg_canvas_move_to(c, 0.034f, -0.017f);
    plutovg_canvas_quad_to(c, 0.039f, -0.014f, 0.044f, -0.017f);
    plutovg_canvas_set_line_width(c, 0.0017f);
    plutovg_canvas_set_rgba(c, 0.12f, 0.05f, 0.03f, 1);
    plutovg_canvas_stroke(c);
    return;
  }
  fill_ellipse(c, 0.039f, -0.017f, 0.0045f, 0.0052f, {0.08f, 0.04f, 0.02f, 1});
  // The glint sits up and right of the pupil's centre, on the side the squirrel faces.
  plutovg_canvas_circle(c, 0.0403f, -0.0188f, 0.0015f);
  plutovg_canvas_set_rgba(c, 1, 1, 1, 0.95f);
  plutovg_canvas_fill(c);
}

void squirrel_whiskers(plutovg_canvas_t* c) {
  decor::Saved s(c);
  // Both whiskers are subpaths of a single stroke. They reach x 0.072, past the snout tip at
  // 0.061, so the canvas needs room for them beyond the head.
  plutovg_canvas_move_to(c, 0.056f, -0.0052f);
  plutovg_canvas_line_to(c, 0.072f, -0.012f);
  plutovg_canvas_move_to(c, 0.056f, -0.004f);
  plutovg_canvas_line_to(c, 0.072f, -0.008f);
  plutovg_canvas_set_line_width(c, 0.0008f);
  plutovg_canvas_set_rgba(c, 0.25f, 0.12f, 0.05f, 0.7f);
  plutovg_canvas_stroke(c);
}

}  // namespace

void paint_ray(plutovg_canvas_t* c, int w, int h) {
  decor::Saved s(c);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // A diamond touching the middle of each canvas edge: its width tapers to nothing at top and
  // bottom, where the gradient is transparent as well.
  plutovg_canvas_move_to(c, fw / 2, 0);
  plutovg_canvas_line_to(c, fw, fh / 2);
  plutovg_canvas_line_to(c, fw / 2, fh);
  plutovg_canvas_line_to(c, 0, fh / 2);
  plutovg_canvas_close_path(c);
  decor::set_linear(c, 0, 0, 0, fh, {{0, {1, 1, 1, 0}}, {0.5f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}});
  plutovg_canvas_fill(c);
}

void paint_sparkle(plutovg_canvas_t* c, int w, int) {
  decor::Saved s(c);
  // Only the width counts. The glow drops quickly, from 0.55 to 0.12 within a quarter of the
  // radius, and then fades out at the edge.
  float sz = static_cast<float>(w), m = sz / 2;
  plutovg_canvas_circle(c, m, m, m);
  decor::set_radial(c, m, m, m, m, m, {{0, {1, 1, 1, 0.55f}}, {0.25f, {1, 1, 1, 0.12f}}, {1, {1, 1, 1, 0}}});
  plutovg_canvas_fill(c);
  // A four-pointed star whose control points lie close to the centre, which pulls its sides
  // inwards. With w = 64 the first side goes from (32, 0) to (64, 32) and passes through (41.6,
  // 22.4) halfway.
  plutovg_canvas_move_to(c, m, 0);
  plutovg_canvas_quad_to(c, 0.55f * sz, 0.45f * sz, sz, m);
  plutovg_canvas_quad_to(c, 0.55f * sz, 0.55f * sz, m, sz);
  plutovg_canvas_quad_to(c, 0.45f * sz, 0.55f * sz, 0, m);
  plutovg_canvas_quad_to(c, 0.45f * sz, 0.45f * sz, m, 0);
  plutovg_canvas_close_path(c);
  plutovg_canvas_set_rgba(c, 1, 1, 1, 1);
  plutovg_canvas_fill(c);
}

void paint_bulb(plutovg_canvas_t* c, int w, int h) {
  decor::Saved s(c);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  plutovg_canvas_move_to(c, 0.5f * fw, 0.02f * fh);
  // The control points lie near or beyond the canvas sides, but the curve does not reach them:
  // halfway down the right side x is 0.875 of the width.
  plutovg_canvas_cubic_to(c, 0.98f * fw, 0.1f * fh, 1.02f * fw, 0.62f * fh, 0.5f * fw, 0.98f * fh);
  plutovg_canvas_cubic_to(c, -0.02f * fw, 0.62f * fh, 0.02f * fw, 0.1f * fh, 0.5f * fw, 0.02f * fh);
  plutovg_canvas_close_path(c);
  decor::set_radial(c, 0.5f * fw, 0.5f * fh, 0.62f * fw, 0.36f * fw, 0.36f * fh,
                    {{0, {1, 1, 1, 1}}, {0.7f, {0.86f, 0.86f, 0.86f, 1}}, {1, {0.62f, 0.62f, 0.62f, 1}}});
  plutovg_canvas_fill(c);
  // The highlight is centred on the gradient's focal point, so both bright spots fall together.
  fill_ellipse(c, 0.36f * fw, 0.36f * fh, 0.12f * fw, 0.16f * fh, {1, 1, 1, 0.9f});
}

void paint_eye(plutovg_canvas_t* c, int w, int h) {
  decor::Saved s(c);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  fill_ellipse(c, fw / 2, fh / 2, fw / 2, fh / 2, {1, 1, 1, 1});
}

void paint_squirrel_face(plutovg_canvas_t* c, int w, int h) {
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  {
    decor::Saved s(c);
    // The side mirrors the ear about the middle: the tip lies at 0.86 of the width for 1 and at
    // 0.14 for -1. The ears come before the head, whose ellipse covers both lower corners of each.
    for (float side : {-1.0f, 1.0f}) {
      const float ear[] = {(0.5f + 0.3f * side) * fw,  0.42f * fh, (0.5f + 0.36f * side) * fw, 0.02f * fh,
                           (0.5f + 0.16f * side) * fw, 0.34f * fh};
      fill_polygon(c, ear, 3, kFur);
    }
  }
  decor::Saved s(c);
  plutovg_canvas_ellipse(c, 0.5f * fw, 0.62f * fh, 0.44f * fw, 0.36f * fh);
  // The outer stop has alpha 0, so the head fades towards its rim instead of ending in a hard
  // line.
  decor::set_radial(
      c, 0.5f * fw, 0.6f * fh, 0.46f * fw, 0.45f * fw, 0.5f * fh,
      {{0, {0.95f, 0.55f, 0.22f, 1}}, {0.7f, {0.8f, 0.38f, 0.12f, 1}}, {1, {0.45f, 0.18f, 0.05f, 0}}});
  plutovg_canvas_fill(c);
}

void paint_teddy_ear_sprite(plutovg_canvas_t* c, int w, int) {
  decor::Saved s(c);
  float half = static_cast<float>(w) / 2;
  plutovg_canvas_translate(c, half, half);
  // With w = 22 half is 11 and one ear radius becomes 10 pixels, which leaves 1 pixel around an
  // ear of radius 1.
  plutovg_canvas_scale(c, half / 1.1f, half / 1.1f);
  decor::paint_teddy_ear(c, 1);
}

void paint_squirrel(plutovg_canvas_t* c, int w, const SquirrelLook& look) {
  decor::Saved s(c);
  if (look.mirrored) {
    // Together these two steps map x to w - x. They must come before the scaling below, because w
    // is in pixels.
    plutovg_canvas_translate(c, static_cast<float>(w), 0);
    plutovg_canvas_scale(c, -1, 1);
  }
  plutovg_canvas_scale(c, 0.8f * look.scale, 0.8f * look.scale);
  // The offset is divided by 0.8 because the scale above already applies: 0.8 * scale * (0.056 /
  // 0.8) gives 0.056 * scale pixels, so offsets stay in scene units.
  plutovg_canvas_translate(c, look.offset_x / 0.8f, look.offset_y / 0.8f);
  squirrel_body(c);
  squirrel_head(c);
  squirrel_eye(c, look.eyes_closed);
  squirrel_whiskers(c);
}

}  // namespace tree
