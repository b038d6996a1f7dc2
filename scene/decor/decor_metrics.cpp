// Fixed sizes of the ornament and present kinds, the extents of their pictures and their picture keys.
#include "scene/decor/decor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

#include "scene/decor/decor_internal.h"

namespace {

struct OrnamentRow {
  decor::Extent ext;
  float r;
  int colours;
};

constexpr OrnamentRow kOrnaments[] = {
    {{1.2f, -0.2f, 2.35f}, 0.021f, 6},   // bauble
    {{1.8f, -0.1f, 3.5f}, 0.022f, 1},    // angel
    {{0.7f, -0.2f, 3.3f}, 0.021f, 1},    // candy cane
    {{1.15f, -0.1f, 2.8f}, 0.021f, 3},   // bell
    {{1.6f, -0.1f, 3.4f}, 0.021f, 1},    // straw star
    {{0.85f, -0.1f, 2.9f}, 0.021f, 1},   // pine cone
    {{1.3f, -0.1f, 3.1f}, 0.021f, 1},    // gingerbread
    {{0.55f, -0.1f, 3.7f}, 0.019f, 1},   // icicle
    {{1.35f, -0.1f, 2.8f}, 0.021f, 1},   // heart
    {{1.9f, -1.6f, 0.35f}, 0.022f, 3},   // bird, above its hang point
    {{1.05f, -0.1f, 2.45f}, 0.021f, 1},  // apple
    {{1.35f, -0.1f, 3.6f}, 0.024f, 2},   // tinsel
};
constexpr OrnamentRow kOtherOrnament = {{1.2f, -0.2f, 2.35f}, 0.021f, 1};

const OrnamentRow& ornament_row(int kind) {
  if (kind < 0 || kind >= int(std::size(kOrnaments))) return kOtherOrnament;
  return kOrnaments[kind];
}

constexpr float kPresentSize[][2] = {
    {0.112f, 0.1f}, {0.088f, 0.132f}, {0.15f, 0.068f}, {0.118f, 0.09f}, {0.092f, 0.118f}, {0.1f, 0.118f},
};

constexpr int kRibbonFor[7][2] = {{0, 2}, {1, 0}, {3, 2}, {1, 4}, {1, 4}, {0, 3}, {1, 0}};
// gingerbread, angel, straw star, bird, heart, bell, candy cane
constexpr int kPeek[7] = {6, 1, 4, 9, 8, 3, 2};

// Room above the lid of an opened box: the lid tilted by 0.42 rad (0.40776044 is its sine) with its bow.
float opened_box_rise(float w, float h) {
  float c = std::min(0.23f * w, 0.026f);
  return 0.40776044f * (w + 0.006f) + std::min(0.22f * h, 0.022f) + 0.9f * c + 0.006f;
}

// Shadows reach past the present's sides: half-width and centre offset, in multiples of w.
float shadow_left(int kind, float x, float w) {
  if (kind == 5) return x + 0.05f * w - 0.6f * w;
  if (kind == 3 || kind == 4) return x + 0.05f * w - 0.58f * w;
  return x + 0.06f * w - 0.58f * w;
}

}  // namespace

namespace decor {

Extent ornament_ext(int kind) { return ornament_row(kind).ext; }

float ornament_r(int kind) { return ornament_row(kind).r; }

int ornament_colors(int kind) { return ornament_row(kind).colours; }

bool ornament_sways(int kind) { return kind != 9; }

void present_size(int kind, float* w, float* h) {
  if (kind < 1 || kind > 5) kind = 0;
  *w = kPresentSize[kind][0];
  *h = kPresentSize[kind][1];
}

int ribbon_for(int paper, int choice) {
  paper = std::clamp(paper, 0, 6);
  return kRibbonFor[paper][choice == 0 ? 0 : 1];
}

int peek_kind(int paper, int ribbon, int bow, int kind) {
  int i = (3 * paper + 5 * ribbon + bow + 2 * kind) % 7;
  return kPeek[i < 0 ? i + 7 : i];
}

float present_top(int kind, float w, float h, float yb, bool unwrapped) {
  float base = yb - h;
  // A teddy much wider than tall would have its ears above its height.
  if (kind == 5) return std::min(base - 0.004f, yb - 0.92f * h - 0.12f * w - 0.002f);
  if (kind == 3) {
    if (!unwrapped) return base - 0.012f;
    // The opened lid may reach above the usual top; the picture and the hit area then follow it.
    Rect lid = hatbox_lid_bounds(0, w, h, yb);
    return std::min(base - 0.012f - 0.62f * h, lid.top);
  }
  if (kind == 4) return base - 0.004f - (unwrapped ? 0.3f * h : 0);
  return base - (unwrapped ? opened_box_rise(w, h) : std::min(0.34f * w, 0.04f));
}

// The margin keeps anti-aliased edges and round caps off the picture's border.
Rect ornament_bounds(int kind, float x, float y, float r) {
  Extent e = ornament_ext(kind);
  return {x - e.half_w * r - 0.004f, y + e.top * r - 0.004f, x + e.half_w * r + 0.004f, y + e.bottom * r + 0.004f};
}

Rect present_bounds(int kind, float x, float w, float h, float yb, bool unwrapped) {
  Rect b;
  b.top = present_top(kind, w, h, yb, unwrapped) - 0.004f;
  b.left = std::min(x - 0.5f * w - 0.012f, shadow_left(kind, x, w) - 0.004f);
  b.right = b.left + 0.024f + 1.16f * w;
  b.bottom = yb + 0.013f;  // the shadow reaches 0.01 below the bottom
  // A hat box much lower than wide shows its opening's front rim below its bottom.
  if (kind == 3) b.bottom = std::max(b.bottom, yb - h + 0.32f * w + 0.02f * w);
  if (kind == 3 && unwrapped) b.right = std::max(b.right, hatbox_lid_bounds(x, w, h, yb).right + 0.004f);
  return b;
}

// A phase outside one period is reduced into it first, so no value can overflow the conversion.
int phase_milli(float phase) {
  if (!std::isfinite(phase)) return 0;
  constexpr double kTwoPi = 2 * std::numbers::pi;
  double p = double(phase);
  if (p < 0 || p >= kTwoPi) {
    p = std::fmod(p, kTwoPi);
    if (p < 0) p += kTwoPi;
  }
  return int(std::lround(p * 1000.0));
}

int snow_seed(float x) {
  if (!std::isfinite(x) || std::fabs(x) > 1e5f) return 0;
  return int(std::lround(double(x) * 10000.0));
}

}  // namespace decor
