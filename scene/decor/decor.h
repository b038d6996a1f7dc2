// Ornaments, toppers and presents: their fixed metrics, the numbers their picture keys carry, their painters.
#pragma once

#include "render/rgba.h"

struct plutovg_canvas;

namespace decor {

// --- metrics (ornament kinds 0..11, present kinds 0..5; any other value answers as the table's default) ---

// Extent about the hang point in multiples of the ornament's radius; top is negative above the hang point.
struct Extent {
  float half_w;
  float top;
  float bottom;
};

Extent ornament_ext(int kind);
float ornament_r(int kind);        // radius in scene units that a new ornament of this kind gets
int ornament_colors(int kind);     // colour variants; a saved colour stays below this number
bool ornament_sways(int kind);     // false only for the bird, which sits on its branch
void present_size(int kind, float* w, float* h);  // scene units; the cube's size outside 1..5

// The ribbon that suits a paper (0..6); choice 0 is the first of its two, any other value the second.
int ribbon_for(int paper, int choice);
// The ornament kind that peeks out of an opened box (present kinds 0..2).
int peek_kind(int paper, int ribbon, int bow, int kind);

// Scene y of the top edge of a present's picture (the present's bottom is yb); unwrapped makes room for
// an opened lid and a peeking ornament.
float present_top(int kind, float w, float h, float yb, bool unwrapped);

// A rectangle in scene units.
struct Rect {
  float left;
  float top;
  float right;
  float bottom;
};

// The scene rectangle of an ornament hanging from (x, y) with radius r: its extent with a margin.
Rect ornament_bounds(int kind, float x, float y, float r);
// The scene rectangle that holds everything a present paints, its shadow and opened lid included.
Rect present_bounds(int kind, float x, float w, float h, float yb, bool unwrapped);

// --- the numbers that picture keys carry (the frame drawing spells its keys out of them) ---

// The phase in thousandths, rounded; the bauble's key and its dot pattern's seed both use it, so one key
// never stands for two patterns. A phase outside [0, 2π) is reduced into it; a non-finite one counts as 0.
int phase_milli(float phase);
// The present's x in ten-thousandths, rounded: the seed of the snow on its lid.
int snow_seed(float x);

// --- painters (each part is wrapped in save and restore; nothing leaks into the caller's canvas) ---

// Ornament kinds 1..11 in the ornament frame (hang point at the origin, one unit = the radius);
// kind 0 and any other value paint nothing.
void paint_ornament(plutovg_canvas* canvas, int kind, int colour);
// Any ornament kind hanging from (x, y) in scene units with radius r: the round bauble or another kind.
void paint_hanging(plutovg_canvas* canvas, int kind, float x, float y, float r, int colour, int pattern,
                   float phase);
// The round bauble (kind 0) hanging from (x, y) in scene units; colour 0..5, pattern 0 plain, 1 band,
// 2 snow dots seeded by the phase.
void paint_ball(plutovg_canvas* canvas, float x, float y, float r, int colour, int pattern, float phase);

// The topper (0 gold star, 1 silver star, 2 spire, 3 bright star, 4 snowflake; any other the gold star)
// centred at (x, y) in scene units, at most 0.132 wide.
void paint_topper(plutovg_canvas* canvas, int topper, float x, float y);
// The faceted five-pointed star of the two star toppers, outer radius 0.06.
void paint_star(plutovg_canvas* canvas, float x, float y, gpu::RGBA light, gpu::RGBA dark, gpu::RGBA edge);

// Ornament kind `kind` (colour 0) rising out of an opening whose edge is the line y at the centre x,
// fitted into max_w by max_h; returns the y of its top.
float paint_peek(plutovg_canvas* canvas, int kind, float x, float y, float max_w, float max_h);
// Five puffs of tissue paper standing on the line y, centred at x.
void paint_tissue(plutovg_canvas* canvas, float x, float w, float y, float height, unsigned seed);

// Presents in scene units from their centre x, width w, height h and bottom yb. the paper and ribbon
// colours are opaque, style the present's print (its bow value), peek the peeking kind or -1 for closed.
void paint_hatbox(plutovg_canvas* canvas, float x, float w, float h, float yb, gpu::RGBA paper, gpu::RGBA ribbon,
                  int style, int peek);
void paint_bag(plutovg_canvas* canvas, float x, float w, float h, float yb, gpu::RGBA paper, gpu::RGBA ribbon,
               int style, int peek);
// ears false leaves the ears to the caller, which draws them as separate pictures.
void paint_teddy(plutovg_canvas* canvas, float x, float w, float h, float yb, bool ears);
// Centre and radius of the teddy's ear on one side (-1 left, +1 right).
void teddy_ear(float x, float w, float h, float yb, int side, float* ex, float* ey, float* r);
void paint_teddy_ear(plutovg_canvas* canvas, float r);  // centred at the origin

// A present box (kinds 0..2), wrapped with snow on its lid when snow > 0.001, or opened.
void paint_box(plutovg_canvas* canvas, float x, float w, float h, float yb, int paper, int ribbon, int bow,
               int kind, bool unwrapped, float snow);
// Any present kind: boxes, hat box, bag and teddy, opened when unwrapped (the teddy never opens).
void paint_present(plutovg_canvas* canvas, float x, float w, float h, float yb, int paper, int ribbon, int bow,
                   int kind, bool unwrapped, bool teddy_ears, float snow);

// One ornament kind (is_present false) or present kind fitted into a w by h pixel cell of the ornament
// box. unwrapped fits a present to the taller picture of an opened one.
void paint_icon(plutovg_canvas* canvas, bool is_present, int kind, int w, int h, bool unwrapped);

}  // namespace decor
