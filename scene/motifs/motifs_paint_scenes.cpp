// The still backgrounds of the four festival scenes, painted once per option set in scene units.
#include "scene/motifs/motifs_paint.h"

#include <cmath>

#include <plutovg.h>

#include "scene/motifs/motifs_geometry.h"
#include "scene/motifs/motifs_paint_internal.h"

namespace {

using namespace motifs::paint;

// A leaf `len` long from its stalk at the origin of a frame turned by `angle_rad` at (x, y).
void leaf_of(plutovg_canvas_t* canvas, float x, float y, float angle_rad, float len) {
  Saved p(canvas);
  // Turning after the shift makes the leaf swing about its stalk, and its gradient turns with it.
  plutovg_canvas_translate(canvas, x, y);
  plutovg_canvas_rotate(canvas, angle_rad);
  // A quadratic curve gets only halfway to its control point, so the leaf is 0.16 * len wide to
  // each side, not 0.32. The gradient spans 0.3 * len each way, so the leaf shows only its middle
  // part, about 23% to 77%.
  float bulge = 0.32f * len, half = 0.3f * len;
  plutovg_canvas_move_to(canvas, 0, 0);
  plutovg_canvas_quad_to(canvas, len / 2, -bulge, len, 0);
  plutovg_canvas_quad_to(canvas, len / 2, bulge, 0, 0);
  plutovg_canvas_close_path(canvas);
  motifs::paint::set_linear(canvas, 0, -half, 0, half, {{0, rgb(0.3f, 0.62f, 0.22f)}, {1, rgb(0.1f, 0.36f, 0.12f)}});
  plutovg_canvas_fill(canvas);
}

// --- menorah ---

void cloth(plutovg_canvas_t* canvas, int kind) {
  // Any other kind means no cloth at all, so the fringe is left out as well.
  if (kind != 1 && kind != 2) return;
  auto outline = [&] {
    plutovg_canvas_move_to(canvas, 0.11f, 0.895f);
    plutovg_canvas_line_to(canvas, 0.63f, 0.895f);
    plutovg_canvas_line_to(canvas, 0.71f, 0.985f);
    plutovg_canvas_line_to(canvas, 0.03f, 0.985f);
    plutovg_canvas_close_path(canvas);
  };
  {
    Saved p(canvas);
    outline();
    if (kind == 1)
      motifs::paint::set_linear(canvas, 0, 0.895f, 0, 0.985f,
                                {{0, rgb(0.1f, 0.18f, 0.48f)}, {1, rgb(0.05f, 0.1f, 0.3f)}});
    else
      motifs::paint::set_linear(canvas, 0, 0.895f, 0, 0.985f,
                                {{0, rgb(0.98f, 0.97f, 0.94f)}, {1, rgb(0.84f, 0.84f, 0.82f)}});
    // The path is kept for the clip, which trims the pattern to the sloping sides. The clip must
    // end with this block, because the fringe further down hangs below the cloth's edge at 0.985.
    plutovg_canvas_fill_preserve(canvas);
    plutovg_canvas_clip(canvas);
    if (kind == 1) {
      // Stars of David, each a triangle pointing up over one pointing down, flattened as the cloth lies.
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 9; ++j) {
          // The middle row is shifted by about half a step of 0.075. The outermost stars may start
          // beyond the slanted edge, which is at about 0.094 for y 0.913, and are cut by the clip.
          float x = 0.07f + 0.075f * j + (k == 1 ? 0.037f : 0), y = 0.913f + 0.028f * k;
          for (float start : {-kPi / 2, kPi / 2}) {
            for (int v = 0; v < 3; ++v) {
              float a = start + 2 * kPi * v / 3;
              // Only the vertical offset is multiplied by 0.6; the corners are placed this way
              // rather than with a canvas scale, so the line width stays even.
              float px = x + 0.008f * std::cos(a), py = y + 0.6f * 0.008f * std::sin(a);
              if (v == 0)
                plutovg_canvas_move_to(canvas, px, py);
              else
                plutovg_canvas_line_to(canvas, px, py);
            }
            plutovg_canvas_close_path(canvas);
          }
        }
      plutovg_canvas_set_line_width(canvas, 0.0012f);
      plutovg_canvas_set_line_join(canvas, PLUTOVG_LINE_JOIN_ROUND);
      set_colour(canvas, rgb(0.85f, 0.88f, 1, 0.45f));
      // All the triangles are stroked as one path, so the half-transparent lines do not grow
      // denser where two triangles cross.
      plutovg_canvas_stroke(canvas);
    } else {
      // The stripes run over the cloth's greatest width, 0.03 to 0.71, and rely on the clip for
      // their slanted ends.
      for (float y : {0.907f, 0.915f, 0.965f, 0.973f}) plutovg_canvas_rect(canvas, 0.03f, y, 0.68f, 0.004f);
      set_colour(canvas, rgb(0.18f, 0.32f, 0.75f, 0.9f));
      plutovg_canvas_fill(canvas);
    }
  }
  Saved p(canvas);
  for (int n = 0; n < 75; ++n) {
    // Thread n = 74, the last, stands at 0.035 + 0.666 = 0.701, so the fringe stays within the
    // lower edge, which ends at 0.71.
    plutovg_canvas_move_to(canvas, 0.035f + 0.009f * n, 0.985f);
    plutovg_canvas_line_to(canvas, 0.035f + 0.009f * n, 0.997f);
  }
  plutovg_canvas_set_line_width(canvas, 0.0015f);
  set_colour(canvas, kind == 1 ? rgb(0.85f, 0.75f, 0.45f, 0.9f) : rgb(0.92f, 0.92f, 0.9f, 0.9f));
  plutovg_canvas_stroke(canvas);
}

void menorah_arms(plutovg_canvas_t* canvas, const motifs::paint::Metal& m) {
  Saved p(canvas);
  plutovg_canvas_set_line_cap(canvas, PLUTOVG_LINE_CAP_ROUND);
  auto arcs = [&](float width, gpu::RGBA c) {
    plutovg_canvas_set_line_width(canvas, width);
    set_colour(canvas, c);
    for (int k = 0; k < 4; ++k) {
      // The radii are 0.034, 0.102, 0.17 and 0.238. Starting at half of the step 0.068 makes the
      // gap across the axis equal to the others, so the eight arm ends stand evenly spaced.
      float r = 0.034f + 0.068f * k;
      // from the right end through the bottom (y grows downwards) to the left end
      plutovg_canvas_move_to(canvas, scene::kAxis + r, 0.516f);
      plutovg_canvas_arc(canvas, scene::kAxis, 0.516f, r, 0, kPi, false);
      // Stroking uses up the path, so each arm starts afresh and is not joined to the next by a
      // line.
      plutovg_canvas_stroke(canvas);
    }
  };
  arcs(0.0095f, m.middle);
  // The thin highlight is a second pass over the same arcs and has to come after the wide one,
  // which would cover it.
  arcs(0.0032f, motifs::paint::highlight(m));
}

void menorah_body(plutovg_canvas_t* canvas, const motifs::paint::Metal& m) {
  {
    Saved p(canvas);
    // The stem reaches down to 0.86, where the foot's outline begins.
    plutovg_canvas_rect(canvas, 0.362f, 0.435f, 0.016f, 0.425f);
    motifs::paint::set_across(canvas, 0.362f, 0.378f, {{0, m.dark}, {0.4f, m.light}, {1, dim(m.dark, 0.7f)}});
    plutovg_canvas_fill(canvas);
  }
  for (float y : {0.6f, 0.69f, 0.78f}) {
    Saved p(canvas);
    plutovg_canvas_ellipse(canvas, scene::kAxis, y, 0.015f, 0.0065f);
    motifs::paint::set_across(canvas, 0.355f, 0.385f, {{0, m.dark}, {0.4f, m.light}, {1, dim(m.dark, 0.7f)}});
    plutovg_canvas_fill(canvas);
  }
  {
    Saved p(canvas);
    // The foot is given in fixed numbers mirrored about x 0.37 (0.348 and 0.392, 0.275 and 0.465);
    // moving one side means moving the other.
    plutovg_canvas_move_to(canvas, 0.348f, 0.86f);
    plutovg_canvas_line_to(canvas, 0.392f, 0.86f);
    plutovg_canvas_quad_to(canvas, 0.415f, 0.895f, 0.465f, 0.905f);
    plutovg_canvas_line_to(canvas, 0.465f, 0.922f);
    plutovg_canvas_line_to(canvas, 0.275f, 0.922f);
    plutovg_canvas_line_to(canvas, 0.275f, 0.905f);
    plutovg_canvas_quad_to(canvas, 0.325f, 0.895f, 0.348f, 0.86f);
    plutovg_canvas_close_path(canvas);
    motifs::paint::set_across(canvas, 0.275f, 0.465f, {{0, m.dark}, {0.35f, m.light}, {1, dim(m.dark, 0.65f)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  // This piece ends at 0.516, the height at which the arms' half circles end, and is painted last
  // so that it lies over the stem's upper part.
  plutovg_canvas_rect(canvas, 0.364f, 0.431f, 0.012f, 0.085f);
  set_colour(canvas, m.middle);
  plutovg_canvas_fill(canvas);
}

// --- Diwali ---

void garland(plutovg_canvas_t* canvas) {
  auto at = [](int n, float* x, float* y) {
    *x = 0.02f + 0.7f * n / 30;
    *y = 0.045f + 0.045f * std::sin(kPi * n / 30);
  };
  // The 31 flowers are about 0.0233 apart and 0.025 across, so neighbours just overlap and the
  // garland has no gaps. It sags from y 0.045 at the ends to 0.09 at n = 15.
  for (int n = 0; n <= 30; ++n) {
    float x, y;
    at(n, &x, &y);
    motifs::marigold(canvas, x, y, 0.0125f, n % 2 == 0);
    // Strands hang at n = 3, 9, 15, 21 and 27. Using n + i for the colour carries the alternation
    // on downwards from the flower above: orange at n = 3, then yellow, orange, yellow.
    if (n % 6 == 3) {
      for (int i = 1; i <= 3; ++i) motifs::marigold(canvas, x, y + 0.021f * i, 0.01f, (n + i) % 2 == 0);
      leaf_of(canvas, x - 0.006f, y + 0.08f, kPi / 2 + 0.3f, 0.024f);
    }
    if (n % 5 == 1) {  // tucked under the next flower
      float nx, ny;
      // The leaf is placed at flower n + 1, which the next round paints over its stalk. The last
      // such n is 26, so n + 1 never runs past the end of the garland. The angle changes along the
      // row, so that leaves on both sides lean towards the middle.
      at(n + 1, &nx, &ny);
      motifs::leaf(canvas, nx, ny + 0.006f, (n + 1) / 30.0f - 0.5f + kPi / 2);
    }
  }
}

// The rangoli's rings from the outside in, in the frame squashed about its centre.
void rangoli(plutovg_canvas_t* canvas, int set) {
  static constexpr gpu::RGBA kPal[3][5] = {
      {rgb(0.88f, 0.12f, 0.18f), rgb(1, 0.62f, 0.08f), rgb(1, 0.84f, 0.18f), rgb(0.15f, 0.55f, 0.35f),
       rgb(0.92f, 0.3f, 0.55f)},
      {rgb(0.8f, 0.06f, 0.1f), rgb(0.98f, 0.78f, 0.25f), rgb(0.7f, 0.08f, 0.12f), rgb(1, 0.88f, 0.45f),
       rgb(0.9f, 0.2f, 0.15f)},
      {rgb(1, 0.68f, 0.72f), rgb(1, 0.86f, 0.62f), rgb(0.72f, 0.88f, 0.7f), rgb(0.68f, 0.8f, 1),
       rgb(1, 0.8f, 0.9f)},
  };
  struct Ring {
    int count;
    float d, rx, ry;
  };
  static constexpr Ring kRings[5] = {
      {18, 0.27f, 0.055f, 0.02f}, {14, 0.2f, 0.05f, 0.019f}, {10, 0.13f, 0.045f, 0.018f},
      {8, 0.07f, 0.035f, 0.015f}, {6, 0.025f, 0.025f, 0.012f},
  };
  const gpu::RGBA* pal = kPal[motifs::paint::clamp_index(set, 2)];
  Saved frame(canvas);
  plutovg_canvas_translate(canvas, static_cast<float>(motifs::geometry::kRangoliX),
                          static_cast<float>(motifs::geometry::kRangoliY));
  // From here on the pattern is laid out as if seen from above, and the squash turns it into a
  // floor seen at a slant: the disc of radius 0.33 becomes 0.099 high to each side.
  plutovg_canvas_scale(canvas, 1, 0.3f);
  {
    Saved p(canvas);
    plutovg_canvas_circle(canvas, 0, 0, 0.33f);
    // The last 8% of the radius fades to nothing, so the disc has no hard rim.
    motifs::paint::set_radial(canvas, 0, 0, 0.33f, 0, 0,
                              {{0, rgb(0.98f, 0.95f, 0.88f, 0.95f)},
                               {0.92f, rgb(0.96f, 0.9f, 0.8f, 0.95f)},
                               {1, rgb(0.9f, 0.82f, 0.7f, 0)}});
    plutovg_canvas_fill(canvas);
  }
  // The order matters because the rings overlap: petals of the outermost ring reach in to 0.27 -
  // 0.055 = 0.215, those of the next reach out to 0.25 and must lie on top.
  for (int ring = 0; ring < 5; ++ring) {
    const Ring& g = kRings[ring];
    gpu::RGBA k = pal[ring];
    for (int i = 0; i < g.count; ++i) {
      Saved p(canvas);
      // Turning the frame lets each petal be drawn on the x axis with its long side pointing
      // outwards; 18 petals stand 20 degrees apart. As the turn happens inside the squashed frame,
      // the petals are foreshortened correctly.
      plutovg_canvas_rotate(canvas, 2 * kPi * i / g.count);
      plutovg_canvas_ellipse(canvas, g.d, 0, g.rx, g.ry);
      motifs::paint::set_radial(canvas, g.d, 0, g.rx, g.d - 0.3f * g.rx, 0, {{0, lift(k, 0.35f)}, {1, k}});
      plutovg_canvas_fill(canvas);
    }
  }
  for (int k = 0; k < 36; ++k) {
    Saved p(canvas);
    float a = 2 * kPi * k / 36;
    plutovg_canvas_circle(canvas, 0.315f * std::cos(a), 0.315f * std::sin(a), 0.006f);
    // The number of dots is even, so white and blue also alternate where the circle closes.
    set_colour(canvas, k % 2 == 0 ? rgb(1, 1, 1) : rgb(0.22f, 0.42f, 0.85f));
    plutovg_canvas_fill(canvas);
  }
}

void diya(plutovg_canvas_t* canvas, float x, float y, float s) {
  {
    Saved p(canvas);
    // Offsets are multiplied by s while (x, y) is not, so the lamp grows about its own position.
    // The outline is lopsided on purpose: its right end runs out to 0.04 as a spout, the left only
    // to 0.032.
    plutovg_canvas_move_to(canvas, x - 0.032f * s, y - 0.006f * s);
    plutovg_canvas_quad_to(canvas, x - 0.03f * s, y + 0.024f * s, x, y + 0.026f * s);
    plutovg_canvas_quad_to(canvas, x + 0.03f * s, y + 0.024f * s, x + 0.04f * s, y - 0.01f * s);
    plutovg_canvas_line_to(canvas, x + 0.032f * s, y - 0.006f * s);
    plutovg_canvas_close_path(canvas);
    motifs::paint::set_across(canvas, x - 0.032f * s, x + 0.04f * s,
                              {{0, rgb(0.55f, 0.22f, 0.08f)},
                               {0.35f, rgb(0.85f, 0.42f, 0.18f)},
                               {1, rgb(0.42f, 0.16f, 0.06f)}});
    plutovg_canvas_fill(canvas);
  }
  {
    Saved p(canvas);
    // This ellipse is centred on the bowl's upper edge and as wide as its left side, so it covers
    // the straight edge and reads as the opening. The smaller golden one that follows leaves a rim
    // of it showing.
    plutovg_canvas_ellipse(canvas, x, y - 0.006f * s, 0.032f * s, 0.009f * s);
    set_colour(canvas, rgb(0.62f, 0.28f, 0.1f));
    plutovg_canvas_fill(canvas);
  }
  {
    Saved p(canvas);
    plutovg_canvas_ellipse(canvas, x + 0.002f * s, y - 0.005f * s, 0.025f * s, 0.0062f * s);
    motifs::paint::set_linear(canvas, 0, y - 0.011f * s, 0, y,
                              {{0, rgb(0.95f, 0.75f, 0.25f)}, {1, rgb(0.7f, 0.45f, 0.1f)}});
    plutovg_canvas_fill(canvas);
  }
  for (int i = 0; i < 7; ++i) {
    Saved p(canvas);
    // The dots run from -0.024 to 0.024 in steps of 0.008, each moved slightly up or down by the
    // sine so that the row looks drawn by hand.
    plutovg_canvas_circle(canvas, x - 0.024f * s + 0.008f * s * i, y + 0.01f * s + 0.003f * s * std::sin(1.3f * i),
                          0.0022f * s);
    set_colour(canvas, i % 2 == 0 ? rgb(1, 1, 1, 0.9f) : rgb(1, 0.92f, 0.5f));
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_set_line_width(canvas, 0.002f * s);
  set_colour(canvas, rgb(0.2f, 0.12f, 0.06f));
  stroke_line(canvas, x + 0.024f * s, y - 0.008f * s, x + 0.03f * s, y - 0.012f * s);
}

// --- Ramadan ---

using motifs::geometry::cord_y;

void bunting(plutovg_canvas_t* canvas) {
  {
    Saved p(canvas);
    // The curve is drawn as 40 straight pieces; 41 points are needed to reach both ends.
    for (int k = 0; k <= 40; ++k) {
      float x = scene::kWidth * k / 40;
      if (k == 0)
        plutovg_canvas_move_to(canvas, x, cord_y(x));
      else
        plutovg_canvas_line_to(canvas, x, cord_y(x));
    }
    plutovg_canvas_set_line_width(canvas, 0.0022f);
    plutovg_canvas_set_line_join(canvas, PLUTOVG_LINE_JOIN_ROUND);
    set_colour(canvas, rgb(0.55f, 0.42f, 0.2f, 0.9f));
    plutovg_canvas_stroke(canvas);
  }
  for (int i : {3, 6, 9}) {
    // The pendants hang at a quarter, half and three quarters of the width. Taking y from cord_y
    // keeps them attached if the curve changes; in the middle it is 0.018 + 0.04 = 0.058.
    float x = scene::kWidth * i / 12, y = cord_y(x);
    {
      Saved p(canvas);
      plutovg_canvas_set_line_width(canvas, 0.0015f);
      set_colour(canvas, rgb(0.8f, 0.65f, 0.3f, 0.9f));
      // The thread's length fits both pendants: the star's top is at 0.044 - 0.014 = 0.03 and the
      // crescent's at 0.045 - 0.015 = 0.03 below the cord.
      stroke_line(canvas, x, y, x, y + 0.03f);
    }
    Saved p(canvas);
    if (i == 6) {
      motifs::paint::add_star(canvas, x, y + 0.044f, 5, 0.014f, 0.006f);
      set_colour(canvas, rgb(1, 0.88f, 0.5f));
    } else {
      // The centres are about 0.0076 apart, more than the radii's difference 0.002 and less than
      // their sum 0.028, so the rims cross as add_crescent requires.
      motifs::paint::add_crescent(canvas, x, y + 0.045f, 0.015f, x + 0.007f, y + 0.042f, 0.013f);
      motifs::paint::set_radial(canvas, x, y + 0.045f, 0.015f, x - 0.005f, y + 0.04f,
                                {{0, rgb(1, 0.88f, 0.5f)}, {1, rgb(0.72f, 0.46f, 0.1f)}});
    }
    // Both branches leave a path and a paint behind, and this one fill serves either.
    plutovg_canvas_fill(canvas);
  }
}

void night_sky(plutovg_canvas_t* canvas) {
  {
    Saved p(canvas);
    // Here too the rims cross: the centres are about 0.053 apart, the radii differ by 0.0161 and
    // add up to 0.2139.
    motifs::paint::add_crescent(canvas, 0.34f, 0.15f, 0.115f, 0.3883f, 0.1293f, 0.0989f);
    // The focus lies left of the centre and outside the bite, so the brightest spot falls on the
    // part of the moon that remains.
    motifs::paint::set_radial(canvas, 0.34f, 0.15f, 0.115f, 0.2825f, 0.1155f,
                              {{0, rgb(1, 0.88f, 0.5f)}, {0.7f, rgb(0.86f, 0.66f, 0.26f)}, {1, rgb(0.72f, 0.46f, 0.1f)}});
    plutovg_canvas_fill(canvas);
  }
  {
    Saved p(canvas);
    motifs::paint::add_star(canvas, 0.49f, 0.1f, 5, 0.034f, 0.01428f);
    motifs::paint::set_radial(canvas, 0.49f, 0.1f, 0.034f, 0.4798f, 0.0898f,
                              {{0, rgb(1, 1, 0.9f)}, {1, rgb(0.86f, 0.66f, 0.26f)}});
    plutovg_canvas_fill(canvas);
  }
  for (int i = 0; i < 9; ++i) {
    Saved p(canvas);
    // The remainders scatter the stars without a random generator, so every repaint puts them in
    // the same places. For i = 4, x is 0.06 + (0.742 - 0.62) = 0.182 and y is 0.05 + (0.524 -
    // 0.42) = 0.154.
    plutovg_canvas_circle(canvas, 0.06f + std::fmod(0.173f * i + 0.05f, 0.62f), 0.05f + std::fmod(0.131f * i, 0.42f),
                          0.0035f);
    set_colour(canvas, rgb(1, 0.95f, 0.75f, 0.9f));
    plutovg_canvas_fill(canvas);
  }
}

// --- Lunar New Year ---

using motifs::geometry::branch_y;

void branch_and_twigs(plutovg_canvas_t* canvas) {
  Saved p(canvas);
  // Round caps fill the small notches where the branch's straight pieces meet at an angle.
  plutovg_canvas_set_line_cap(canvas, PLUTOVG_LINE_CAP_ROUND);
  set_colour(canvas, rgb(0.3f, 0.18f, 0.12f));
  for (int n = 0; n < 40; ++n) {
    float x = 0.019f * n - 0.01f;
    // A stroke has one width, so the branch is cut into pieces to taper from 0.02 to 0.0083. They
    // run from x -0.01 to 0.75.
    plutovg_canvas_set_line_width(canvas, 0.02f - 0.0003f * n);
    stroke_line(canvas, x, branch_y(x), x + 0.019f, branch_y(x + 0.019f));
  }
  struct Twig {
    float x, len, angle;
  };
  static constexpr Twig kTwigs[] = {
      {0.12f, 0.06f, -0.9f}, {0.3f, 0.07f, -0.5f}, {0.47f, 0.05f, -1.1f}, {0.22f, 0.05f, 0.7f}, {0.58f, 0.06f, 0.5f},
  };
  plutovg_canvas_set_line_width(canvas, 0.007f);
  set_colour(canvas, rgb(0.32f, 0.2f, 0.13f));
  for (const Twig& t : kTwigs) {
    // The cosine is the same for an angle and its negative, so the sign is kept apart: negative
    // angles grow up from the branch, positive ones down. The twig at 0.22 with length 0.05 and
    // angle 0.7 ends near x 0.259, about 0.031 below its start.
    float s = t.angle < 0 ? -1.0f : 1.0f;
    float y = branch_y(t.x);
    stroke_line(canvas, t.x, y, t.x + 0.4f * t.len + 0.6f * t.len * std::sin(t.angle),
                y + s * 0.8f * t.len * std::cos(t.angle));
  }
}

void blossom(plutovg_canvas_t* canvas, float x, float y, float o, int i, int colour) {
  static constexpr gpu::RGBA kCentre[3] = {rgb(1, 0.7f, 0.78f), rgb(1, 0.9f, 0.92f), rgb(0.85f, 0.12f, 0.22f)};
  static constexpr gpu::RGBA kOuter[3] = {rgb(1, 0.92f, 0.95f), rgb(1, 1, 1), rgb(1, 0.45f, 0.5f)};
  int c = motifs::paint::clamp_index(colour, 2);
  for (int k = 0; k < 5; ++k) {
    Saved p(canvas);
    // The flower's index turns it by 0.7 radians per flower, so that neighbours do not look
    // stamped.
    float phi = 2 * kPi * k / 5 + 0.7f * i;
    plutovg_canvas_circle(canvas, x + 0.55f * o * std::cos(phi), y + 0.55f * o * std::sin(phi), 0.52f * o);
    // The gradient is centred on the flower, not on the petal, so the colours run evenly across
    // all five. Its radius 1.1 * o just exceeds the petals' reach of 0.55 * o + 0.52 * o = 1.07 *
    // o.
    motifs::paint::set_radial(canvas, x, y, 1.1f * o, x, y, {{0, kCentre[c]}, {1, kOuter[c]}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  // The petals stop 0.03 * o short of the centre; this disc closes the hole and covers their inner
  // overlap.
  plutovg_canvas_circle(canvas, x, y, 0.22f * o);
  set_colour(canvas, rgb(0.95f, 0.75f, 0.2f));
  plutovg_canvas_fill(canvas);
}

void mandarins(plutovg_canvas_t* canvas) {
  static constexpr float kAt[3][2] = {{0.32f, 0.93f}, {0.37f, 0.9f}, {0.42f, 0.93f}};
  // Neighbouring fruits are about 0.058 apart but 0.064 across, so each covers a little of the one
  // before, and the list's order decides which is in front.
  for (int j = 0; j < 3; ++j) {
    float x = kAt[j][0], y = kAt[j][1];
    {
      Saved p(canvas);
      plutovg_canvas_circle(canvas, x, y, 0.032f);
      motifs::paint::set_radial(canvas, x, y, 0.032f, x - 0.012f, y - 0.012f,
                                {{0, rgb(1, 0.78f, 0.35f)}, {0.6f, rgb(1, 0.52f, 0.06f)}, {1, rgb(0.75f, 0.3f, 0.02f)}});
      plutovg_canvas_fill(canvas);
    }
    motifs::leaf(canvas, x + 0.004f, y - 0.03f, 0.4f * j - 0.4f);
  }
}

}  // namespace

namespace motifs {

void ground_shadow(plutovg_canvas* canvas, float y, float r) {
  Saved p(canvas);
  plutovg_canvas_translate(canvas, scene::kAxis, y);
  // The squash follows the shift, so it flattens the shadow about its own height y and does not
  // move it: a radius of 0.24 gives 0.0384 up and down.
  plutovg_canvas_scale(canvas, 1, 0.16f);
  plutovg_canvas_circle(canvas, 0, 0, r);
  paint::set_radial(canvas, 0, 0, r, 0, 0, {{0, paint::rgb(0, 0, 0, 0.35f)}, {1, paint::rgb(0, 0, 0, 0)}});
  plutovg_canvas_fill(canvas);
}

void marigold(plutovg_canvas* canvas, float x, float y, float r, bool yellow) {
  gpu::RGBA f = yellow ? rgb(1, 0.8f, 0.12f) : rgb(1, 0.5f, 0.06f);
  {
    Saved p(canvas);
    plutovg_canvas_circle(canvas, x, y, r);
    paint::set_radial(canvas, x, y, r, x - 0.3f * r, y - 0.3f * r,
                      {{0, lift(f, 0.35f)}, {0.7f, f}, {1, dim(f, 0.65f)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  for (int k = 0; k < 8; ++k) {
    float c = std::cos(kPi * k / 4), s = std::sin(kPi * k / 4);
    plutovg_canvas_move_to(canvas, x + 0.3f * r * c, y + 0.3f * r * s);
    // Eight short lines, 45 degrees apart, suggest petals. Their ends and width are parts of r, so
    // small and large flowers look alike.
    plutovg_canvas_line_to(canvas, x + 0.85f * r * c, y + 0.85f * r * s);
  }
  plutovg_canvas_set_line_width(canvas, 0.12f * r);
  set_colour(canvas, dim(f, 0.6f));
  plutovg_canvas_stroke(canvas);
}

void leaf(plutovg_canvas* canvas, float x, float y, float angle_rad) { leaf_of(canvas, x, y, angle_rad, 0.03f); }

void paint_menorah(plutovg_canvas* canvas, int metal, int cloth_kind) {
  paint::Metal m = paint::metal(metal);
  // The shadow goes over the cloth and under the metal. The body comes after the arms because it
  // has to cover the places where they cross the stem.
  cloth(canvas, cloth_kind);
  ground_shadow(canvas, 0.925f, 0.24f);
  menorah_arms(canvas, m);
  menorah_body(canvas, m);
}

void paint_diwali(plutovg_canvas* canvas, int rangoli_set, bool with_garland, const std::vector<Flame>& lamps) {
  if (with_garland) garland(canvas);
  rangoli(canvas, rangoli_set);
  // The lamps are painted in the order given, so a later one covers an earlier one where they
  // overlap.
  for (const Flame& l : lamps) diya(canvas, l.x, l.y, l.size);
}

void paint_ramadan(plutovg_canvas* canvas, bool crescent, bool string) {
  if (string) bunting(canvas);
  if (crescent) night_sky(canvas);
  ground_shadow(canvas, 0.96f, 0.25f);
}

void paint_lunar(plutovg_canvas* canvas, int blossom_colour, bool oranges) {
  branch_and_twigs(canvas);
  for (int i = 0; i < 16; ++i) {
    // The remainder keeps x between 0.02 and 0.72; for i = 4 it is 0.02 + (0.778 - 0.7) = 0.098.
    // The sines vary height and size by index alone, so the branch looks the same at each repaint.
    float x = 0.02f + std::fmod(0.187f * i + 0.03f, 0.7f);
    blossom(canvas, x, branch_y(x) + 0.012f * std::sin(2.1f * i), 0.0145f + 0.004f * std::sin(1.7f * i), i,
            blossom_colour);
  }
  // The shadow belongs to the fruit, so without oranges both are left out.
  if (!oranges) return;
  mandarins(canvas);
  ground_shadow(canvas, 0.965f, 0.16f);
}

void paint_scene(plutovg_canvas* canvas, int motif, const Options& o, const std::vector<Flame>& lamps) {
  switch (motif) {
    case hanukkah: paint_menorah(canvas, o.metal, o.cloth); break;
    case diwali: paint_diwali(canvas, o.rangoli, o.garland, lamps); break;
    case ramadan: paint_ramadan(canvas, o.crescent, o.string); break;
    case lunar: paint_lunar(canvas, o.blossom, o.oranges); break;
    default: break;
  }
}

void paint_still(plutovg_canvas* canvas, int motif, float ox, float oy, float u, const Options& o,
                 const std::vector<Flame>& lamps) {
  Saved p(canvas);
  // The corner is in pixels, so the shift has to come before the scaling: with ox 20 and u 500,
  // scene x 0.37 lands at pixel 205.
  plutovg_canvas_translate(canvas, ox, oy);
  plutovg_canvas_scale(canvas, u, u);
  paint_scene(canvas, motif, o, lamps);
}

}  // namespace motifs
