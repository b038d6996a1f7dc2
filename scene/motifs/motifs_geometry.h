// Where the festival scenes' parts stand, in scene units: the layout, the click areas, the drawing and the
// painters all read them from here, so a click area always lies over its picture.
#pragma once

#include <cmath>
#include <numbers>

#include "scene/units.h"

namespace motifs::geometry {

// --- Hanukkah ---
constexpr float kShamashX = scene::kAxis;
struct Coin {
  float x, y, r;  // centre and radius
};
constexpr Coin kCoins[] = {{0.17f, 0.95f, 0.024f}, {0.22f, 0.962f, 0.022f}, {0.135f, 0.972f, 0.02f},
                           {0.65f, 0.965f, 0.021f}};

// --- Diwali ---
// The rangoli's centre, ringed by the lamps; double, as the lamps' ring is laid out in double.
constexpr double kRangoliX = 0.37, kRangoliY = 0.835;

// --- Ramadan ---
// The bunting cord across the top of the box.
inline float cord_y(float x) {
  return 0.018f + 0.04f * std::sin(std::numbers::pi_v<float> * x / scene::kWidth);
}

// --- Lunar New Year ---
// The branch line across the top of the box; the painter draws it on past the box's edges.
inline float branch_y(float x) { return 0.115f - 0.06f * x / scene::kWidth + 0.035f * std::sin(9 * x); }

}  // namespace motifs::geometry
