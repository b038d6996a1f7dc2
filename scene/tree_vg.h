// Small helpers over plutovg shared by the tree's painters: scoped save and restore, gradients.
#pragma once

#include <cstddef>

#include <plutovg.h>

namespace tree {

using Stop = plutovg_gradient_stop_t;

// Saves the canvas state for one painted part and restores it on every way out, so that clips,
// transforms, dashes and operators never leak into the next part.
struct Saved {
  explicit Saved(plutovg_canvas_t* canvas) : c(canvas) { plutovg_canvas_save(c); }
  ~Saved() { plutovg_canvas_restore(c); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;
  plutovg_canvas_t* c;
};

template <std::size_t N>
void set_linear(plutovg_canvas_t* c, float x1, float y1, float x2, float y2, const Stop (&stops)[N]) {
  plutovg_canvas_set_linear_gradient(c, x1, y1, x2, y2, PLUTOVG_SPREAD_METHOD_PAD, stops,
                                     static_cast<int>(N), nullptr);
}

// A radial gradient of centre (cx, cy) and radius r, focal point (fx, fy) with radius 0.
template <std::size_t N>
void set_radial(plutovg_canvas_t* c, float cx, float cy, float r, float fx, float fy, const Stop (&stops)[N]) {
  plutovg_canvas_set_radial_gradient(c, cx, cy, r, fx, fy, 0, PLUTOVG_SPREAD_METHOD_PAD, stops,
                                     static_cast<int>(N), nullptr);
}

}  // namespace tree
