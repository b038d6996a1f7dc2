// Gradient paints of the scene's painters.
#include "scene/paint.h"

#include <vector>

namespace paint {

namespace {

// Turns the painters' lists of colour stops into plutovg gradients and makes them the canvas's
// current paint. Both setters convert through here, which keeps the stops in the order given.
std::vector<plutovg_gradient_stop_t> to_stops(std::initializer_list<Stop> stops) {
  std::vector<plutovg_gradient_stop_t> out;
  out.reserve(stops.size());
  for (const Stop& s : stops) out.push_back({s.offset, {s.colour.r, s.colour.g, s.colour.b, s.colour.a}});
  return out;
}

}  // namespace

void set_linear(plutovg_canvas_t* c, float x1, float y1, float x2, float y2, std::initializer_list<Stop> stops) {
  std::vector<plutovg_gradient_stop_t> s = to_stops(stops);
  // plutovg copies the stops into its own paint, so the local vector may end with this call.
  plutovg_canvas_set_linear_gradient(c, x1, y1, x2, y2, PLUTOVG_SPREAD_METHOD_PAD, s.data(),
                                     static_cast<int>(s.size()), nullptr);
}

void set_radial(plutovg_canvas_t* c, float cx, float cy, float r, float fx, float fy,
                std::initializer_list<Stop> stops) {
  std::vector<plutovg_gradient_stop_t> s = to_stops(stops);
  // The 0 is the focal radius: the first stop starts at the single point (fx, fy).
  plutovg_canvas_set_radial_gradient(c, cx, cy, r, fx, fy, 0, PLUTOVG_SPREAD_METHOD_PAD, s.data(),
                                     static_cast<int>(s.size()), nullptr);
}

}  // namespace paint
