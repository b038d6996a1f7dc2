// What the frame drawing's files share: the frame geometry and the picture keys built from their values.
#pragma once

#include <cmath>
#include <string>

#include "scene/tree/tree.h"

namespace tree {

constexpr float kTopperY = 0.093f;  // the topper's centre stands on the axis at this height

// Where the scene lies in the window this frame, and the shake wobble of the layers that sway.
struct Frame {
  float w = 0, h = 0;
  float u = 0;         // pixels per scene unit
  float ox = 0, oy = 0;  // pixel of the scene point (0, 0)
  float wob = 0;       // scene x added to the swaying layers
  double t = 0;        // scene clock
  float px(float x) const { return ox + x * u; }
  float py(float y) const { return oy + y * u; }
};

Frame frame_of(float w, float h);

// sin(rate · t + phase) taken in double, so a clock of many days still moves smoothly.
inline float wave(double t, double rate, float phase = 0) {
  return static_cast<float>(std::sin(rate * t + phase));
}

// The snow cover painted on tiers and presents: whole tenths with snow on, else 0.
int snow_tenths();
float snow_level();

// Keys of pictures painted at u pixels per unit: whole-window pictures carry the scale and the origin,
// sprites the scale, exactly, so no two views share a picture.
std::string view_suffix(const Frame& f);
std::string scale_suffix(float u);
std::string ornament_key(const Bauble& b, float u);
std::string present_key(const Present& p, bool unwrapped, float u);

// The layers of a frame, back to front, split by what they show.
void draw_sky(const Frame& f);          // shooting stars, topper halo and rays
void draw_squirrel_edge(const Frame& f);
void draw_squirrel_hole(const Frame& f);
void draw_ornaments(const Frame& f);    // ornaments and their reflections
void draw_lights(const Frame& f);       // bulbs, motes and glints
void draw_held_and_falling(const Frame& f);
void draw_topper(const Frame& f);
void draw_presents(const Frame& f);
void draw_flakes(const Frame& f, bool front);
void draw_effects(const Frame& f);      // poofs, front flakes, clumps and sparks

}  // namespace tree
