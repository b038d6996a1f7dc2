// Drawing helpers of the decor painters.
#include "scene/decor_internal.h"

#include <vector>

namespace decor {

namespace {

// Keeps the stops in the order given; callers list them by rising offset.
std::vector<plutovg_gradient_stop_t> to_stops(std::initializer_list<Stop> stops) {
  std::vector<plutovg_gradient_stop_t> out;
  out.reserve(stops.size());
  for (const Stop& s : stops) out.push_back({s.offset, {s.colour.r, s.colour.g, s.colour.b, s.colour.a}});
  return out;
}

}  // namespace

void set_linear(plutovg_canvas* c, float x1, float y1, float x2, float y2, std::initializer_list<Stop> stops) {
  auto s = to_stops(stops);
  // Padding extends the end colours beyond both points. The local vector keeps the stops alive
  // while the call reads them through a raw pointer.
  plutovg_canvas_set_linear_gradient(c, x1, y1, x2, y2, PLUTOVG_SPREAD_METHOD_PAD, s.data(), int(s.size()),
                                     nullptr);
}

void set_radial(plutovg_canvas* c, float cx, float cy, float r, float fx, float fy,
                std::initializer_list<Stop> stops) {
  auto s = to_stops(stops);
  // The focus has radius 0, so the first stop's colour lies at (fx, fy) and the last is reached on
  // the circle.
  plutovg_canvas_set_radial_gradient(c, cx, cy, r, fx, fy, 0, PLUTOVG_SPREAD_METHOD_PAD, s.data(),
                                     int(s.size()), nullptr);
}

// The shape is added to the current path, so an unpainted path left by the caller would be filled
// along with it.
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
  // A butt cap stops at the end points; a round one adds half the width beyond them.
  plutovg_canvas_set_line_cap(c, cap);
  set_colour(c, k);
  plutovg_canvas_stroke(c);
}

// Continues the current path from left to right through the bottom. The current point must already
// be (cx - rx, cy); it ends at (cx + rx, cy), and closing or painting is left to the caller.
void lower_half_ellipse(plutovg_canvas* c, float cx, float cy, float rx, float ry) {
  constexpr float k = 0.5522847f;  // cubic quarter-ellipse handle length
  plutovg_canvas_cubic_to(c, cx - rx, cy + k * ry, cx - k * rx, cy + ry, cx, cy + ry);
  plutovg_canvas_cubic_to(c, cx + k * rx, cy + ry, cx + rx, cy + k * ry, cx + rx, cy);
}

}  // namespace decor
