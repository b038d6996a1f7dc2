// Drawing helpers of the decor painters.
#include "scene/decor/decor_internal.h"

namespace decor {

// Paints one shape per call in a flat colour, with colour and line settings restored on return.
// Start with no path pending, or it is painted along with the shape. The half-ellipse helper
// differs: it only extends the caller's path and paints nothing.
void fill_circle(plutovg_canvas* c, float x, float y, float r, Rgba k) {
  Saved s(c);
  plutovg_canvas_circle(c, x, y, r);
  set_colour(c, k);
  plutovg_canvas_fill(c);
}

void fill_ellipse(plutovg_canvas* c, float x, float y, float rx, float ry, Rgba k) {
  Saved s(c);
  plutovg_canvas_ellipse(c, x, y, rx, ry);
  set_colour(c, k);
  plutovg_canvas_fill(c);
}

void fill_rect(plutovg_canvas* c, float x, float y, float w, float h, Rgba k) {
  Saved s(c);
  plutovg_canvas_rect(c, x, y, w, h);
  set_colour(c, k);
  plutovg_canvas_fill(c);
}

void stroke_line(plutovg_canvas* c, float x0, float y0, float x1, float y1, float width, Rgba k,
                 plutovg_line_cap_t cap) {
  Saved s(c);
  plutovg_canvas_move_to(c, x0, y0);
  plutovg_canvas_line_to(c, x1, y1);
  plutovg_canvas_set_line_width(c, width);
  plutovg_canvas_set_line_cap(c, cap);
  set_colour(c, k);
  plutovg_canvas_stroke(c);
}

// The current point must already be (cx - rx, cy), since the first curve starts there. The two
// quarters meet at (cx, cy + ry) with level handles, so the join is smooth.
void lower_half_ellipse(plutovg_canvas* c, float cx, float cy, float rx, float ry) {
  constexpr float k = 0.5522847f;  // cubic quarter-ellipse handle length
  plutovg_canvas_cubic_to(c, cx - rx, cy + k * ry, cx - k * rx, cy + ry, cx, cy + ry);
  plutovg_canvas_cubic_to(c, cx + k * rx, cy + ry, cx + rx, cy + k * ry, cx + rx, cy);
}

}  // namespace decor
