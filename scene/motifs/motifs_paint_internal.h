// What the festival painters share: colour arithmetic, gradient fills, stars, crescents and metals.
#pragma once

#include <initializer_list>

#include <plutovg.h>

#include "render/rgba.h"
#include "scene/paint.h"

namespace motifs::paint {

using ::paint::clamp_index;
using ::paint::dim;
using ::paint::kPi;
using ::paint::lift;
using ::paint::Saved;
using ::paint::set_colour;
using ::paint::set_linear;
using ::paint::set_radial;
using ::paint::Stop;

constexpr gpu::RGBA rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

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

}  // namespace motifs::paint
