// The tree's toppers: gold and silver faceted stars, the red glass spire, the bright star, the snowflake.
#include "scene/decor/decor.h"

#include <cmath>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

using Canvas = plutovg_canvas;

constexpr float kStarR = 0.06f;
// A fraction of kStarR, so the notches lie at 0.43 * 0.06 = 0.0258 from the centre.
constexpr float kStarInner = 0.43f;

// Blends all four channels, alpha included: t = 0 gives dark and t = 1 light. t is not clamped, so
// callers keep it within that range.
Rgba mix(Rgba dark, Rgba light, float t) {
  return {dark.r + t * (light.r - dark.r), dark.g + t * (light.g - dark.g), dark.b + t * (light.b - dark.b),
          dark.a + t * (light.a - dark.a)};
}

// Fills the triangle between the star's centre, one notch and one tip in a single flat colour. The
// faceted look comes from neighbouring triangles having different shade angles.
void facet(Canvas* c, float x, float y, float inner_angle, float tip_angle, float shade_angle, Rgba light,
           Rgba dark) {
  float ri = kStarInner * kStarR;
  // Turns the cosine's -1 to 1 into 0.15 to 1, so even a facet turned fully away keeps some of the
  // light colour.
  float l = 0.15f + 0.85f * (0.5f + 0.5f * std::cos(shade_angle));
  Saved saved(c);
  plutovg_canvas_move_to(c, x, y);
  plutovg_canvas_line_to(c, x + ri * std::cos(inner_angle), y + ri * std::sin(inner_angle));
  plutovg_canvas_line_to(c, x + kStarR * std::cos(tip_angle), y + kStarR * std::sin(tip_angle));
  plutovg_canvas_close_path(c);
  set_colour(c, mix(dark, light, l));
  plutovg_canvas_fill(c);
}

// --- spire ---

void spire(Canvas* c) {
  {
    // Unlike the ornaments, the toppers use canvas units directly, with the origin at the
    // attachment point passed to paint_topper. The tip is at -0.063 and the foot at 0.06.
    Saved saved(c);
    plutovg_canvas_move_to(c, 0, -0.063f);
    plutovg_canvas_cubic_to(c, 0.003f, -0.036f, 0.0132f, -0.015f, 0.012f, -0.0072f);
    plutovg_canvas_line_to(c, -0.012f, -0.0072f);
    plutovg_canvas_cubic_to(c, -0.0132f, -0.015f, -0.003f, -0.036f, 0, -0.063f);
    plutovg_canvas_close_path(c);
    set_linear(c, -0.0132f, 0, 0.0132f, 0,
               {{0, {0.451f, 0.044f, 0.066f, 1}}, {0.35f, {0.883f, 0.402f, 0.428f, 1}}, {1, {0.328f, 0.032f, 0.048f, 1}}});
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    plutovg_canvas_circle(c, 0, 0.015f, 0.0252f);
    set_radial(c, 0, 0.015f, 0.0252f, -0.009f, 0.006f,
               {{0, {0.928f, 0.632f, 0.648f, 1}}, {0.3f, {0.82f, 0.08f, 0.12f, 1}}, {1, {0.287f, 0.028f, 0.042f, 1}}});
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, -0.0084f, 0.0372f);
    plutovg_canvas_line_to(c, 0.0084f, 0.0372f);
    plutovg_canvas_line_to(c, 0.0054f, 0.06f);
    plutovg_canvas_line_to(c, -0.0054f, 0.06f);
    plutovg_canvas_close_path(c);
    set_linear(c, -0.0084f, 0, 0.0084f, 0,
               {{0, {0.41f, 0.04f, 0.06f, 1}}, {0.4f, {0.82f, 0.08f, 0.12f, 1}}, {1, {0.287f, 0.028f, 0.042f, 1}}});
    plutovg_canvas_fill(c);
  }
  // The rings cover the joints and so must follow the three glass parts: one sits on the cone's
  // base at -0.0072, the other where the ball meets the stem, near 0.0384.
  for (float ring_y : {-0.0072f, 0.0384f}) {
    Saved saved(c);
    plutovg_canvas_round_rect(c, -0.0132f, ring_y - 0.003f, 0.0264f, 0.006f, 0.0024f, 0.0024f);
    set_linear(c, -0.0132f, 0, 0.0132f, 0, {{0, kGoldDark}, {0.4f, kGoldLight}, {1, kGoldDeep}});
    plutovg_canvas_fill(c);
  }
  fill_ellipse(c, -0.0102f, 0.0072f, 0.0042f, 0.0096f, {1, 1, 1, 0.75f});
  stroke_line(c, -0.0024f, -0.051f, -0.006f, -0.015f, 0.003f, {1, 1, 1, 0.55f}, PLUTOVG_LINE_CAP_ROUND);
}

// --- bright star ---

void glow(Canvas* c, float r, Rgba inner, Rgba outer) {
  // Both callers pass an outer colour with zero alpha, so the disc fades out at r without a
  // visible edge.
  Saved saved(c);
  plutovg_canvas_circle(c, 0, 0, r);
  set_radial(c, 0, 0, r, 0, 0, {{0, inner}, {1, outer}});
  plutovg_canvas_fill(c);
}

void bright_star(Canvas* c) {
  {
    Saved saved(c);
    // Sixteen corners, the first pointing up. Odd ones are notches at 0.012; of the even ones,
    // multiples of 4 are the long upright and level rays at 0.063 and the rest are the diagonals
    // at 0.0348.
    for (int k = 0; k < 16; ++k) {
      float a = k * kPi / 8 - kPi / 2;
      float r = k % 2 == 1 ? 0.012f : (k % 4 == 0 ? 0.063f : 0.0348f);
      if (k == 0)
        plutovg_canvas_move_to(c, r * std::cos(a), r * std::sin(a));
      else
        plutovg_canvas_line_to(c, r * std::cos(a), r * std::sin(a));
    }
    plutovg_canvas_close_path(c);
    set_radial(c, 0, 0, 0.063f, 0, 0, {{0, {1, 1, 0.96f, 1}}, {0.35f, kGoldLight}, {1, kGoldDark}});
    // The path is kept so that the outline stroke below can reuse it.
    plutovg_canvas_fill_preserve(c);
    plutovg_canvas_set_line_width(c, 0.0021f);
    plutovg_canvas_set_line_join(c, PLUTOVG_LINE_JOIN_ROUND);
    set_colour(c, {0.7f, 0.42f, 0.06f, 0.8f});
    plutovg_canvas_stroke(c);
  }
  glow(c, 0.018f, {1, 1, 1, 1}, {1, 1, 0.9f, 0});
}

// --- snowflake ---

void snowflake(Canvas* c) {
  constexpr float S = 0.057f;
  constexpr float kBranch = 0.98174775f;  // 5π/16 from the arm
  Saved saved(c);
  // Adds six arms 60 degrees apart, starting upwards, with two pairs of side branches on each. It
  // only builds the path, so it runs again before the second stroke.
  auto flake = [c] {
    for (int k = 0; k < 6; ++k) {
      float a = k * kPi / 3 - kPi / 2, ca = std::cos(a), sa = std::sin(a);
      plutovg_canvas_move_to(c, 0, 0);
      plutovg_canvas_line_to(c, 0.98f * S * ca, 0.98f * S * sa);
      // Distances of the branch points from the centre and the branch lengths. The outer pair is
      // the shorter, 0.22 against 0.3 of S, so the flake tapers.
      const float at[2] = {0.42f * S, 0.7f * S}, len[2] = {0.3f * S, 0.22f * S};
      for (int b = 0; b < 2; ++b) {
        for (float side : {-1.0f, 1.0f}) {
          float ba = a + side * kBranch;
          plutovg_canvas_move_to(c, at[b] * ca, at[b] * sa);
          plutovg_canvas_line_to(c, at[b] * ca + len[b] * std::cos(ba), at[b] * sa + len[b] * std::sin(ba));
        }
      }
    }
  };
  plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
  // A wide blue stroke lies under a narrower white one and shows as a rim of (0.13 - 0.075) / 2 =
  // 0.0275 of S, which keeps the flake visible on a pale background.
  flake();
  plutovg_canvas_set_line_width(c, 0.13f * S);
  set_colour(c, {0.55f, 0.7f, 0.92f, 0.9f});
  plutovg_canvas_stroke(c);
  flake();
  plutovg_canvas_set_line_width(c, 0.075f * S);
  set_colour(c, {1, 1, 1, 1});
  plutovg_canvas_stroke(c);
  fill_circle(c, 0, 0, 0.16f * S, {0.92f, 0.96f, 1, 1});
}

}  // namespace

void paint_star(plutovg_canvas* canvas, float x, float y, Rgba light, Rgba dark, Rgba edge) {
  Saved saved(canvas);
  // k steps over the five tips, and a tip gets two facets that share the line from the centre.
  // Their shade angles differ by 0.5, so the halves look folded: at the top tip the left one has a
  // light share of about 0.94, the right one about 0.79.
  for (int k = 0; k < 10; k += 2) {
    float t = k * kPi / 5 - kPi / 2;
    facet(canvas, x, y, t - kPi / 5, t, t - 0.25f + 3 * kPi / 4, light, dark);
    facet(canvas, x, y, t + kPi / 5, t, t + 0.25f + 3 * kPi / 4, light, dark);
  }
  {
    Saved outline(canvas);
    // Traces the same tips and notches as the facets, and is stroked after them so that the line
    // covers their outer edges.
    for (int j = 0; j < 10; ++j) {
      float a = j * kPi / 5 - kPi / 2, r = j % 2 == 0 ? kStarR : kStarInner * kStarR;
      if (j == 0)
        plutovg_canvas_move_to(canvas, x + r * std::cos(a), y + r * std::sin(a));
      else
        plutovg_canvas_line_to(canvas, x + r * std::cos(a), y + r * std::sin(a));
    }
    plutovg_canvas_close_path(canvas);
    plutovg_canvas_set_line_join(canvas, PLUTOVG_LINE_JOIN_ROUND);
    plutovg_canvas_set_line_width(canvas, 0.0027f);
    set_colour(canvas, with_alpha(edge, 0.85f));
    plutovg_canvas_stroke(canvas);
  }
  // The facets and outline add x and y themselves, but glow paints around the origin. Moving the
  // canvas any earlier would shift the star twice.
  plutovg_canvas_translate(canvas, x, y);
  glow(canvas, 0.34f * kStarR, {1, 1, 0.95f, 0.95f}, {1, 0.95f, 0.7f, 0});
}

// The star takes its position as arguments; the other toppers are drawn around the origin and need
// the translation first. Topper 0 and unknown values give the gold star.
void paint_topper(plutovg_canvas* canvas, int topper, float x, float y) {
  Saved saved(canvas);
  switch (topper) {
    case 1:
      paint_star(canvas, x, y, {0.97f, 0.98f, 1, 1}, {0.52f, 0.56f, 0.64f, 1}, {0.35f, 0.38f, 0.45f, 1});
      return;
    case 2:
      plutovg_canvas_translate(canvas, x, y);
      spire(canvas);
      return;
    case 3:
      plutovg_canvas_translate(canvas, x, y);
      bright_star(canvas);
      return;
    case 4:
      plutovg_canvas_translate(canvas, x, y);
      snowflake(canvas);
      return;
    default:
      paint_star(canvas, x, y, kGoldLight, kGoldDark, {0.62f, 0.36f, 0.04f, 1});
      return;
  }
}

}  // namespace decor
