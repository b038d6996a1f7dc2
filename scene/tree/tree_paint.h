// Painters of the tree itself: tiers, trunk, wires, garlands, ground, light sprites and the squirrel.
#pragma once

#include <vector>

#include "scene/tree/tree.h"

struct plutovg_canvas;

namespace tree {

// --- whole-tree painters, in scene units: the caller has moved the canvas to the scene origin and scaled it
// to pixels per unit. They read the layout and the seed of the scene. ---

// Trunk, tiers, finial stem, light wires, sockets and bead garlands; snow is the cover 0..1 on the branches.
void paint_back(plutovg_canvas* c, float snow);
void paint_trunk(plutovg_canvas* c);
// One tier with needles, rim and snow; index counts from the top (0 the topmost).
void paint_tier(plutovg_canvas* c, const Tier& tier, int index, float snow);
// The tier's outline as x, y pairs; appends the simplified outline to inner and the scallop edge
// (scallop points and raised midpoints, 2n + 1 points) to edge, which may be null.
std::vector<float> tier_outline(const Tier& tier, std::vector<float>* inner, std::vector<float>* edge);
// Adds a closed path through the midpoints of a closed polygon; pointed keeps a corner at its first point.
void smooth_closed(plutovg_canvas* c, const std::vector<float>& points, bool pointed);
void paint_snow_on_tier(plutovg_canvas* c, const Tier& tier, int index, float snow,
                        const std::vector<float>& outline, const std::vector<float>& inner,
                        const std::vector<float>& edge);
// The snowy ground when snow is on, else the tree skirt.
void paint_ground(plutovg_canvas* c, bool snow);
// The drift at the trunk's foot, in scene units as well.
void paint_trunk_snow(plutovg_canvas* c);

// --- sprite painters, in pixels of a w by h canvas; the frame drawing tints, scales and turns them ---

void paint_ray(plutovg_canvas* c, int w, int h);
void paint_sparkle(plutovg_canvas* c, int w, int h);  // square canvas
void paint_bulb(plutovg_canvas* c, int w, int h);     // white to grey, tinted by the light's colour
void paint_eye(plutovg_canvas* c, int w, int h);
void paint_squirrel_face(plutovg_canvas* c, int w, int h);  // the head peeking out of the branches
// A teddy's ear on a square canvas that spans -1.1..1.1 ear radii, drawn wiggling beside the teddy.
void paint_teddy_ear_sprite(plutovg_canvas* c, int w, int h);

// How the sitting squirrel is painted: scale is pixels per scene unit, offset moves it into its canvas.
struct SquirrelLook {
  bool mirrored = false;  // faces left
  float scale = 1;
  float offset_x = 0.056f, offset_y = 0.1f;
  bool eyes_closed = false;
};
void paint_squirrel(plutovg_canvas* c, int w, const SquirrelLook& look);

}  // namespace tree
