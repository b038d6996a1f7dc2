// Shared helpers of the festival painters: colours and gradients on a plutovg canvas, stars, crescents.
#include "scene/motifs/motifs_paint_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace motifs::paint {

void set_across(plutovg_canvas_t* canvas, float x0, float x1, std::initializer_list<Stop> stops) {
  set_linear(canvas, x0, 0, x1, 0, stops);
}

void stroke_line(plutovg_canvas_t* canvas, float x0, float y0, float x1, float y1) {
  plutovg_canvas_move_to(canvas, x0, y0);
  plutovg_canvas_line_to(canvas, x1, y1);
  plutovg_canvas_stroke(canvas);
}

void add_star(plutovg_canvas_t* canvas, float cx, float cy, int points, float outer, float inner) {
  for (int k = 0; k < 2 * points; ++k) {
    float a = -kPi / 2 + kPi * k / points;
    float r = k % 2 == 0 ? outer : inner;
    float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (k == 0)
      plutovg_canvas_move_to(canvas, x, y);
    else
      plutovg_canvas_line_to(canvas, x, y);
  }
  plutovg_canvas_close_path(canvas);
}

void add_crescent(plutovg_canvas_t* canvas, float cx, float cy, float r, float bx, float by, float br) {
  float dx = bx - cx, dy = by - cy;
  float d = std::hypot(dx, dy);
  // The circles cross at the angles toward ± beta on the disc and away ∓ gamma on the bite, where
  // `toward` points from the disc's centre to the bite's.
  float toward = std::atan2(dy, dx);
  float a = (r * r - br * br + d * d) / (2 * d);  // from the disc's centre to the common chord
  float h = std::sqrt(std::max(0.0f, r * r - a * a));
  float beta = std::atan2(h, a);
  float gamma = std::atan2(h, d - a);
  // The disc's rim the long way round, away from the bite, then the bite's rim back inside the disc.
  plutovg_canvas_move_to(canvas, cx + r * std::cos(toward + beta), cy + r * std::sin(toward + beta));
  plutovg_canvas_arc(canvas, cx, cy, r, toward + beta, toward + 2 * kPi - beta, false);
  plutovg_canvas_arc(canvas, bx, by, br, toward + kPi + gamma, toward + kPi - gamma, true);
  plutovg_canvas_close_path(canvas);
}

Metal metal(int which) {
  static constexpr Metal kMetals[] = {
      {rgb(0.72f, 0.46f, 0.1f), rgb(1, 0.88f, 0.5f), rgb(0.86f, 0.66f, 0.26f)},       // gold
      {rgb(0.5f, 0.54f, 0.62f), rgb(0.97f, 0.98f, 1), rgb(0.78f, 0.81f, 0.88f)},     // silver
      {rgb(0.42f, 0.25f, 0.1f), rgb(0.92f, 0.7f, 0.46f), rgb(0.7f, 0.47f, 0.25f)},   // bronze
  };
  return kMetals[which == 1 || which == 2 ? which : 0];
}

gpu::RGBA highlight(const Metal& m) { return lift(m.light, 0.4f); }

void set_gold(plutovg_canvas_t* canvas, float x0, float x1) {
  set_across(canvas, x0, x1,
             {{0, rgb(0.72f, 0.46f, 0.1f)}, {0.35f, rgb(1, 0.88f, 0.5f)}, {1, rgb(0.468f, 0.299f, 0.065f)}});
}

}  // namespace motifs::paint
