// Drawing helpers shared by the decor painters: colours, gradients, saved canvas state, common shapes.
#pragma once

#include <cmath>
#include <initializer_list>
#include <random>

#include <plutovg.h>

#include "scene/decor.h"

namespace decor {

using Rgba = gpu::RGBA;

constexpr float kPi = 3.14159265358979f;

constexpr Rgba kGoldDark = {0.78f, 0.48f, 0.1f, 1};
constexpr Rgba kGoldLight = {1, 0.9f, 0.52f, 1};
constexpr Rgba kGoldDeep = {0.546f, 0.336f, 0.07f, 1};

// Wrapping papers and ribbons by the present's paper and ribbon index.
constexpr Rgba kPaper[7] = {
    {0.8f, 0.1f, 0.12f, 1},    // red
    {0.07f, 0.44f, 0.23f, 1},  // green
    {0.14f, 0.31f, 0.72f, 1},  // blue
    {0.94f, 0.72f, 0.24f, 1},  // gold
    {0.96f, 0.93f, 0.85f, 1},  // cream
    {0.56f, 0.07f, 0.15f, 1},  // wine red
    {0.8f, 0.82f, 0.87f, 1},   // silver
};
constexpr Rgba kRibbon[5] = {
    {0.98f, 0.78f, 0.28f, 1},  // gold
    {0.88f, 0.1f, 0.14f, 1},   // red
    {0.98f, 0.97f, 0.94f, 1},  // white
    {0.84f, 0.86f, 0.9f, 1},   // silver
    {0.1f, 0.5f, 0.26f, 1},    // green
};

// K + t·(1 − K) on the colour channels: towards white.
inline Rgba lift(Rgba k, float t) {
  return {k.r + t * (1 - k.r), k.g + t * (1 - k.g), k.b + t * (1 - k.b), k.a};
}
// f·K on the colour channels: towards black; alpha stays.
inline Rgba dim(Rgba k, float f) { return {f * k.r, f * k.g, f * k.b, k.a}; }
inline Rgba with_alpha(Rgba k, float a) { return {k.r, k.g, k.b, a}; }

// One uniform draw in [a, b): a 32-bit output scaled in single precision, kept below 1, so every standard
// library gives the same picture.
inline float uniform(std::mt19937& g, float a, float b) {
  float c = float(g()) * 2.3283064365386963e-10f;
  if (c >= 1) c = std::nextafter(1.0f, 0.0f);
  return c * (b - a) + a;
}

struct Stop {
  float offset;
  Rgba colour;
};

inline void set_colour(plutovg_canvas* c, Rgba k) { plutovg_canvas_set_rgba(c, k.r, k.g, k.b, k.a); }

void set_linear(plutovg_canvas* c, float x1, float y1, float x2, float y2, std::initializer_list<Stop> stops);
void set_radial(plutovg_canvas* c, float cx, float cy, float r, float fx, float fy,
                std::initializer_list<Stop> stops);

// Saves the canvas state for one painted part and restores it at the end of the scope.
struct Saved {
  explicit Saved(plutovg_canvas* c) : canvas(c) { plutovg_canvas_save(c); }
  ~Saved() { plutovg_canvas_restore(canvas); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;
  plutovg_canvas* canvas;
};

void fill_circle(plutovg_canvas* c, float x, float y, float r, Rgba k);
void fill_ellipse(plutovg_canvas* c, float x, float y, float rx, float ry, Rgba k);
void fill_rect(plutovg_canvas* c, float x, float y, float w, float h, Rgba k);
void stroke_line(plutovg_canvas* c, float x0, float y0, float x1, float y1, float width, Rgba k,
                 plutovg_line_cap_t cap);

// The lower half of the ellipse about (cx, cy), continuing the current path from its left end to its right.
void lower_half_ellipse(plutovg_canvas* c, float cx, float cy, float rx, float ry);

// The transform of the opened hat box's lid, applied after the caller's own transform.
void hatbox_lid_transform(plutovg_matrix_t* m, float x, float w, float h, float yb);
// Scene rectangle covered by the opened hat box's lid with its ribbon and bow.
Rect hatbox_lid_bounds(float x, float w, float h, float yb);

}  // namespace decor
