// What every painter of the scene shares: colour arithmetic, gradient paints, the saved canvas state and
// the one uniform draw of the scattered details.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <random>

#include <plutovg.h>

#include "render/rgba.h"

namespace paint {

constexpr float kPi = std::numbers::pi_v<float>;

struct Stop {
  float offset;
  gpu::RGBA colour;
};

// K + t·(1 − K) on the colour channels: towards white; alpha stays.
constexpr gpu::RGBA lift(gpu::RGBA k, float t) {
  return {k.r + t * (1 - k.r), k.g + t * (1 - k.g), k.b + t * (1 - k.b), k.a};
}
// f·K on the colour channels: towards black; alpha stays.
constexpr gpu::RGBA dim(gpu::RGBA k, float f) { return {f * k.r, f * k.g, f * k.b, k.a}; }
constexpr gpu::RGBA with_alpha(gpu::RGBA k, float a) { return {k.r, k.g, k.b, a}; }

inline void set_colour(plutovg_canvas_t* c, gpu::RGBA k) { plutovg_canvas_set_rgba(c, k.r, k.g, k.b, k.a); }
// Pad-spread gradients without a matrix, as the current paint.
void set_linear(plutovg_canvas_t* c, float x1, float y1, float x2, float y2, std::initializer_list<Stop> stops);
void set_radial(plutovg_canvas_t* c, float cx, float cy, float r, float fx, float fy,
                std::initializer_list<Stop> stops);

// Saves the canvas state for one painted part and restores it at the end of the scope, so dashes,
// operators and clips never leak into the next part.
struct Saved {
  explicit Saved(plutovg_canvas_t* c) : canvas(c) { plutovg_canvas_save(c); }
  ~Saved() { plutovg_canvas_restore(canvas); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;
  plutovg_canvas_t* canvas;
};

// v held to 0..hi, for indexing a table by a stored option.
constexpr int clamp_index(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// One output as a float in [0, 1): g / 2^32 in single precision, never 1, so every standard library
// gives the same picture.
inline float unit_draw(std::mt19937& gen) {
  float c = static_cast<float>(static_cast<std::uint32_t>(gen())) / 4294967296.0f;
  return c < 1.0f ? c : 0.99999994f;
}
// U(a, b) in single precision.
inline float uniform(std::mt19937& gen, float a, float b) { return unit_draw(gen) * (b - a) + a; }

}  // namespace paint
