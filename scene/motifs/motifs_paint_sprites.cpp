// The festival sprites that fill a pixel canvas: candles, cups, the dreidel, coins, petals and the white
// masks of flames, sparkles and light pools that the drawing tints.
#include "scene/motifs/motifs_paint.h"

#include <plutovg.h>

#include "scene/motifs/motifs_paint_internal.h"

namespace {

using namespace motifs::paint;

// Paints each sprite into a canvas of the given pixel size, with shapes laid out in fractions of w
// and h so that they scale. A painter builds a path, sets a gradient or flat colour and fills or
// strokes it, which also empties the path for the next shape. Saved scopes keep paint, line width,
// clip and transform within one part, and later parts cover earlier ones.
constexpr gpu::RGBA kWhite = rgb(1, 1, 1);

// Blue bands winding round a white candle: parallel slanted lines, cut by the candle's outline.
void candle_spiral(plutovg_canvas_t* canvas, float w, float h) {
  Saved p(canvas);
  // Runs from one w above the top to one w below the bottom: w = 10, h = 60 gives t = -10, 3, 16
  // and so on to 68, seven lines. w must be above 0, or the step is 0.
  for (float t = -w; t < h + w; t += 1.3f * w) {
    // The ends hang 0.2 * w over each side, so the stroke's square ends fall outside the candle,
    // where the caller's clip cuts them off.
    plutovg_canvas_move_to(canvas, -0.2f * w, w + t);
    plutovg_canvas_line_to(canvas, 1.2f * w, t - 0.25f * w);
  }
  plutovg_canvas_set_line_width(canvas, 0.42f * w);
  set_colour(canvas, rgb(0.16f, 0.38f, 0.88f, 0.95f));
  plutovg_canvas_stroke(canvas);
}

void candle_highlights(plutovg_canvas_t* canvas, float w, float h, gpu::RGBA c) {
  Saved p(canvas);
  plutovg_canvas_ellipse(canvas, 0.25f * w, 0.05f * h, 0.18f * w, 0.07f * h);
  plutovg_canvas_ellipse(canvas, 0.78f * w, 0.03f * h, 0.14f * w, 0.11f * h);
  set_colour(canvas, c);
  plutovg_canvas_fill(canvas);
}

}  // namespace

namespace motifs {

// An index out of range takes the nearest end: -3 gives the first colour, 12 the last.
gpu::RGBA candle_color(int i) {
  static constexpr gpu::RGBA kCandleColors[8] = {
      rgb(0.9f, 0.16f, 0.16f), rgb(1, 0.55f, 0.12f), rgb(1, 0.85f, 0.2f),   rgb(0.25f, 0.7f, 0.3f),
      rgb(0.2f, 0.45f, 0.92f), rgb(0.95f, 0.4f, 0.65f), rgb(0.3f, 0.75f, 0.85f), rgb(0.98f, 0.97f, 0.92f),
  };
  return kCandleColors[paint::clamp_index(i, 7)];
}

void paint_candle(plutovg_canvas* canvas, int w, int h, int candles, gpu::RGBA color) {
  int kind = paint::clamp_index(candles, 2);
  Saved body(canvas);
  plutovg_canvas_clip_rect(canvas, 0, 0, w, h);  // the bands and the upper highlight reach past its edges
  {
    Saved p(canvas);
    plutovg_canvas_rect(canvas, 0, 0, w, h);
    if (kind == 0)
      paint::set_across(canvas, 0, w, {{0, rgb(0.8f, 0.8f, 0.8f)}, {0.4f, kWhite}, {1, rgb(0.68f, 0.68f, 0.68f)}});
    else if (kind == 1)
      paint::set_across(canvas, 0, w,
                        {{0, rgb(0.792f, 0.768f, 0.704f)}, {0.4f, rgb(0.993f, 0.972f, 0.916f)},
                         {1, rgb(0.6732f, 0.6528f, 0.5984f)}});
    else
      paint::set_across(canvas, 0, w, {{0, dim(color, 0.8f)}, {0.4f, lift(color, 0.3f)}, {1, dim(color, 0.68f)}});
    plutovg_canvas_fill(canvas);
  }
  if (kind == 0) candle_spiral(canvas, w, h);
  candle_highlights(canvas, w, h, kind == 2 ? lift(color, 0.35f) : rgb(1, 1, 1, 0.95f));
}

void paint_cup(plutovg_canvas* canvas, int w, int h, int metal) {
  // The parameter hides the function of the same name, hence the qualifier.
  paint::Metal m = paint::metal(metal);
  {
    Saved p(canvas);
    plutovg_canvas_move_to(canvas, 0, 0);
    plutovg_canvas_line_to(canvas, w, 0);
    plutovg_canvas_quad_to(canvas, 0.86f * w, 0.8f * h, 0.62f * w, h);
    plutovg_canvas_line_to(canvas, 0.38f * w, h);
    plutovg_canvas_quad_to(canvas, 0.14f * w, 0.8f * h, 0, 0);
    plutovg_canvas_close_path(canvas);
    paint::set_across(canvas, 0, w, {{0, m.dark}, {0.35f, m.light}, {1, dim(m.dark, 0.7f)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  // The rim keeps the full width down to 0.16 * h, where the bowl has already narrowed by about
  // 0.03 * w a side, so it stands out as a lip.
  plutovg_canvas_rect(canvas, 0, 0, w, 0.16f * h);
  set_colour(canvas, lift(m.light, 0.3f));
  plutovg_canvas_fill(canvas);
}

void dreidel_body(plutovg_canvas* canvas, int w, int h) {
  {
    Saved p(canvas);
    // The stem reaches 0.28 * h, past the body's top at 0.26 * h, so no gap opens; the body covers
    // the overlap.
    plutovg_canvas_round_rect(canvas, 0.42f * w, 0, 0.16f * w, 0.28f * h, 0.04f * w, 0.04f * w);
    paint::set_across(canvas, 0.42f * w, 0.58f * w,
                      {{0, rgb(0.55f, 0.36f, 0.18f)}, {0.5f, rgb(0.85f, 0.62f, 0.35f)}, {1, rgb(0.45f, 0.28f, 0.12f)}});
    plutovg_canvas_fill(canvas);
  }
  {
    Saved p(canvas);
    plutovg_canvas_move_to(canvas, 0.06f * w, 0.26f * h);
    plutovg_canvas_line_to(canvas, 0.94f * w, 0.26f * h);
    plutovg_canvas_line_to(canvas, 0.94f * w, 0.7f * h);
    plutovg_canvas_line_to(canvas, 0.5f * w, h);
    plutovg_canvas_line_to(canvas, 0.06f * w, 0.7f * h);
    plutovg_canvas_close_path(canvas);
    paint::set_across(canvas, 0, w, {{0, rgb(0.14f, 0.28f, 0.7f)}, {0.45f, rgb(0.4f, 0.6f, 1)}, {1, rgb(0.1f, 0.2f, 0.55f)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_rect(canvas, 0.06f * w, 0.25f * h, 0.88f * w, 0.04f * h);
  set_colour(canvas, rgb(0.88f, 0.9f, 0.96f));
  plutovg_canvas_fill(canvas);
}

void paint_coin_px(plutovg_canvas* canvas, int w, int) {
  float c = w;
  {
    Saved p(canvas);
    plutovg_canvas_circle(canvas, c / 2, c / 2, 0.48f * c);
    // The bright spot lies about 0.28 * c up and left of the centre, inside the gradient's radius
    // of 0.5 * c.
    paint::set_radial(canvas, c / 2, c / 2, 0.5f * c, 0.3f * c, 0.3f * c,
                      {{0, rgb(1, 0.88f, 0.5f)}, {0.7f, rgb(0.86f, 0.66f, 0.26f)}, {1, rgb(0.72f, 0.46f, 0.1f)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_circle(canvas, c / 2, c / 2, 0.35f * c);
  plutovg_canvas_set_line_width(canvas, 0.045f * c);
  set_colour(canvas, rgb(0.648f, 0.414f, 0.09f));
  plutovg_canvas_stroke(canvas);
}

void paint_petal(plutovg_canvas* canvas, int w, int h) {
  Saved p(canvas);
  plutovg_canvas_move_to(canvas, 0.5f * w, 0);
  // Control points beyond the canvas only pull the curve: the outline itself stays between about
  // 0.16 * w and 0.84 * w.
  plutovg_canvas_cubic_to(canvas, 1.05f * w, 0.25f * h, 0.85f * w, 0.95f * h, 0.5f * w, h);
  plutovg_canvas_cubic_to(canvas, 0.15f * w, 0.95f * h, -0.05f * w, 0.25f * h, 0.5f * w, 0);
  plutovg_canvas_close_path(canvas);
  paint::set_radial(canvas, 0.5f * w, 0.7f * h, 0.8f * h, 0.5f * w, 0.8f * h, {{0, kWhite}, {1, rgb(0.85f, 0.85f, 0.85f)}});
  plutovg_canvas_fill(canvas);
}

void paint_flame_mask(plutovg_canvas* canvas, int w, int h) {
  Saved p(canvas);
  plutovg_canvas_move_to(canvas, 0.5f * w, 0);
  plutovg_canvas_cubic_to(canvas, 0.62f * w, 0.3f * h, w, 0.55f * h, 0.92f * w, 0.78f * h);
  plutovg_canvas_cubic_to(canvas, 0.85f * w, h, 0.15f * w, h, 0.08f * w, 0.78f * h);
  plutovg_canvas_cubic_to(canvas, 0, 0.55f * h, 0.38f * w, 0.3f * h, 0.5f * w, 0);
  plutovg_canvas_close_path(canvas);
  // Only alpha varies. The focus sits low, so the base stays nearly opaque while the tip, at
  // offset 0.96, drops to about 0.38.
  paint::set_radial(canvas, 0.5f * w, 0.72f * h, 0.75f * h, 0.5f * w, 0.8f * h,
                    {{0, kWhite}, {0.75f, rgb(1, 1, 1, 0.85f)}, {1, rgb(1, 1, 1, 0.3f)}});
  plutovg_canvas_fill(canvas);
}

void paint_sparkle_mask(plutovg_canvas* canvas, int w, int) {
  float c = w;
  {
    Saved p(canvas);
    plutovg_canvas_circle(canvas, c / 2, c / 2, c / 2);
    paint::set_radial(canvas, c / 2, c / 2, c / 2, c / 2, c / 2,
                      {{0, rgb(1, 1, 1, 0.6f)}, {0.25f, rgb(1, 1, 1, 0.15f)}, {1, rgb(1, 1, 1, 0)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_move_to(canvas, c / 2, 0);
  // Control points near the centre bend the sides inwards: this one passes through (0.65 * c, 0.35
  // * c), leaving four thin points.
  plutovg_canvas_quad_to(canvas, 0.55f * c, 0.45f * c, c, c / 2);
  plutovg_canvas_quad_to(canvas, 0.55f * c, 0.55f * c, c / 2, c);
  plutovg_canvas_quad_to(canvas, 0.45f * c, 0.55f * c, 0, c / 2);
  plutovg_canvas_quad_to(canvas, 0.45f * c, 0.45f * c, c / 2, 0);
  plutovg_canvas_close_path(canvas);
  set_colour(canvas, kWhite);
  plutovg_canvas_fill(canvas);
}

void paint_pool(plutovg_canvas* canvas, int w, int h) {
  // The gradient is squashed with the ellipse, so the light fades to nothing all round its rim.
  Saved p(canvas);
  plutovg_canvas_translate(canvas, w / 2.0f, h / 2.0f);
  // Squashes the circle to the sprite's height: w = 80, h = 20 scales the radius 40 to 10. Without
  // the cast the integer division would give 0 here.
  plutovg_canvas_scale(canvas, 1, static_cast<float>(h) / w);
  plutovg_canvas_circle(canvas, 0, 0, w / 2.0f);
  paint::set_radial(canvas, 0, 0, w / 2.0f, 0, 0, {{0, rgb(1, 1, 1, 0.9f)}, {1, rgb(1, 1, 1, 0)}});
  plutovg_canvas_fill(canvas);
}

}  // namespace motifs
