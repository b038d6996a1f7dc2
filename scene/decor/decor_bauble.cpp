// The round glass bauble in its six colours and three patterns.
#include "scene/decor/decor.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

// Paints a glass ball hanging from a point, its centre 1.25 r below. The string comes first, then
// the shaded ball with its pattern clipped to the disc, then the highlight and the cap over both.
// Sizes scale with r, except the string's width. The dots are random but seeded by the phase, so a
// repaint gives the same picture.
constexpr Rgba kBauble[6] = {
    {0.86f, 0.07f, 0.1f, 1},   // red
    {0.96f, 0.7f, 0.18f, 1},   // gold
    {0.8f, 0.83f, 0.88f, 1},   // silver
    {0.12f, 0.27f, 0.74f, 1},  // blue
    {0.56f, 0.05f, 0.13f, 1},  // wine red
    {0.96f, 0.94f, 0.88f, 1},  // ivory
};

// A band round the equator: red on the gold bauble, gold on every other colour.
void band(plutovg_canvas* c, float x, float y, float r, int colour) {
  Rgba b = colour == 1 ? Rgba{0.9f, 0.12f, 0.14f, 1} : Rgba{0.98f, 0.82f, 0.4f, 1};
  Saved saved(c);
  // The flattened circle is centred 0.05 r below the ball's centre and is slightly wider than the
  // ball; the caller's clip cuts its sides.
  plutovg_canvas_translate(c, x, y + 1.3f * r);
  plutovg_canvas_scale(c, 1, 0.32f);
  plutovg_canvas_circle(c, 0, 0, 1.02f * r);
  plutovg_canvas_set_line_width(c, 0.95f * r);
  set_linear(c, -r, 0, r, 0, {{0, dim(b, 0.55f)}, {0.35f, b}, {1, dim(b, 0.45f)}});
  plutovg_canvas_stroke(c);
}

// Snow dots seeded by the phase in the same rounding as the bauble's picture key.
void snow_dots(plutovg_canvas* c, float cx, float cy, float r, float phase) {
  std::mt19937 g(uint32_t(phase_milli(phase)));
  for (int i = 0; i < 26; ++i) {
    float angle = uniform(g, 0, 2 * kPi);
    // The square root spreads the dots evenly over the disc: half the radius encloses a quarter of
    // the area, and a draw of 0.25 gives 0.5 r.
    float dist = std::sqrt(uniform(g, 0, 1)) * r;
    float radius = uniform(g, 0.04f, 0.08f) * r;
    float alpha = uniform(g, 0.35f, 0.8f);
    fill_circle(c, cx + dist * std::cos(angle), cy + dist * std::sin(angle), radius, {1, 1, 1, alpha});
  }
}

}  // namespace

void paint_ball(plutovg_canvas* canvas, float x, float y, float r, int colour, int pattern, float phase) {
  // Keeps the table index in range: 9 becomes 5 and -2 becomes 0. A pattern other than 1 or 2
  // simply stays plain.
  colour = std::clamp(colour, 0, 5);
  Rgba k = kBauble[colour];
  float cy = y + 1.25f * r;
  Saved saved(canvas);
  stroke_line(canvas, x, y, x, y + 0.25f * r, 0.0016f, {0.85f, 0.7f, 0.35f, 0.9f}, PLUTOVG_LINE_CAP_BUTT);
  {
    Saved ball(canvas);
    plutovg_canvas_circle(canvas, x, cy, r);
    // The light's focus, 0.42 r above the centre, is also where the highlight is placed below;
    // move both together.
    set_radial(canvas, x, cy, r, x - 0.38f * r, y + 0.83f * r,
               {{0, lift(k, 0.7f)}, {0.22f, lift(k, 0.15f)}, {0.7f, dim(k, 0.62f)}, {1, dim(k, 0.3f)}});
    plutovg_canvas_fill_preserve(canvas);
    plutovg_canvas_clip(canvas);
    if (pattern == 1) band(canvas, x, y, r, colour);
    if (pattern == 2) snow_dots(canvas, x, cy, r, phase);
    fill_ellipse(canvas, x + 0.25f * r, cy + 0.62f * r, 0.55f * r, 0.25f * r, {1, 0.85f, 0.55f, 0.16f});
  }
  {
    Saved highlight(canvas);
    plutovg_canvas_translate(canvas, x - 0.38f * r, y + 0.83f * r);
    plutovg_canvas_rotate(canvas, -0.6f);
    fill_ellipse(canvas, 0, 0, 0.26f * r, 0.14f * r, {1, 1, 1, 0.85f});
  }
  {
    Saved cap(canvas);
    // The cap spans 0.05 r to 0.35 r below the hang point, covering the ball's top and the
    // string's end at 0.25 r.
    plutovg_canvas_round_rect(canvas, x - 0.24f * r, y + 0.05f * r, 0.48f * r, 0.3f * r, 0.06f * r, 0.06f * r);
    set_linear(canvas, x - 0.24f * r, 0, x + 0.24f * r, 0, {{0, kGoldDark}, {0.35f, kGoldLight}, {1, kGoldDeep}});
    plutovg_canvas_fill(canvas);
  }
}

}  // namespace decor
