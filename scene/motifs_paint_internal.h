// What the festival painters share: colour arithmetic, gradient fills, stars, crescents and metals.
#pragma once

#include <initializer_list>

#include <plutovg.h>

#include "render/rgba.h"

namespace motifs::paint {

constexpr float kPi = 3.14159265358979f;

struct Stop {
  float offset;
  gpu::RGBA color;
};

constexpr gpu::RGBA rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
// The colour moved the fraction k of the way to white; alpha kept.
constexpr gpu::RGBA toward_white(gpu::RGBA c, float k) {
  return {c.r + k * (1 - c.r), c.g + k * (1 - c.g), c.b + k * (1 - c.b), c.a};
}
// The colour darkened to the fraction k; alpha kept.
constexpr gpu::RGBA shade(gpu::RGBA c, float k) { return {k * c.r, k * c.g, k * c.b, c.a}; }

// Saves the canvas state for one part of a picture and restores it when the part is done.
struct Saved {
  explicit Saved(plutovg_canvas_t* c) : canvas(c) { plutovg_canvas_save(canvas); }
  ~Saved() { plutovg_canvas_restore(canvas); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;
  plutovg_canvas_t* canvas;
};

void set_color(plutovg_canvas_t* canvas, gpu::RGBA c);
// Pad-spread gradients without a matrix, as the current paint.
void set_linear(plutovg_canvas_t* canvas, float x1, float y1, float x2, float y2, std::initializer_list<Stop> stops);
void set_radial(plutovg_canvas_t* canvas, float cx, float cy, float r, float fx, float fy,
                std::initializer_list<Stop> stops);
// A horizontal gradient from x0 to x1.
void set_across(plutovg_canvas_t* canvas, float x0, float x1, std::initializer_list<Stop> stops);

// Strokes one line with the current paint and width.
void stroke_line(plutovg_canvas_t* canvas, float x0, float y0, float x1, float y1);

// Adds a closed star of `points` points about (cx, cy), the first point straight up.
void add_star(plutovg_canvas_t* canvas, float cx, float cy, int points, float outer, float inner);
// Adds the part of the disc (cx, cy, r) that lies outside the disc (bx, by, br) as one closed path of two
// arcs, so that cutting out the bite touches nothing else on the canvas. The two rims must cross.
void add_crescent(plutovg_canvas_t* canvas, float cx, float cy, float r, float bx, float by, float br);

// The menorah's and the cups' metal: dark, light and middle.
struct Metal {
  gpu::RGBA dark, light, middle;
};
// Gold for any value but 1 (silver) and 2 (bronze).
Metal metal(int which);
// The metal's highlight, its light colour brightened further.
gpu::RGBA highlight(const Metal& m);

// The lantern gold, across a part from x0 to x1.
void set_gold(plutovg_canvas_t* canvas, float x0, float x1);

int clamp_index(int v, int hi);

}  // namespace motifs::paint
