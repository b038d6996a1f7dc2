// Painters of the festival scenes: the still backgrounds of the four scenes and the sprites drawn over
// them (lanterns, candles, cups, dreidel, coins, petals and the white masks that the drawing tints).
// Each draws with plutovg into the canvas it is given and keeps no state; option values come in as
// parameters, so a painter paints the same picture for the same arguments.
#pragma once

#include <vector>

#include "render/rgba.h"
#include "scene/motifs/motifs.h"

struct plutovg_canvas;

namespace motifs {

// --- still backgrounds, in scene units (0.74 wide, 1.0 high, y downwards) ---
void paint_menorah(plutovg_canvas* canvas, int metal, int cloth);
// `lamps` is the lamp layout {x, y, size factor}, back to front.
void paint_diwali(plutovg_canvas* canvas, int rangoli, bool garland, const std::vector<Flame>& lamps);
void paint_ramadan(plutovg_canvas* canvas, bool crescent, bool string);
void paint_lunar(plutovg_canvas* canvas, int blossom, bool oranges);
// The background of scene `motif` (1..4; others paint nothing) from the options that shape it.
void paint_scene(plutovg_canvas* canvas, int motif, const Options& o, const std::vector<Flame>& lamps);
// The still picture of a view: the scene box's top-left corner at pixel (ox, oy), u pixels per unit.
void paint_still(plutovg_canvas* canvas, int motif, float ox, float oy, float u, const Options& o,
                 const std::vector<Flame>& lamps);

// Pieces of the backgrounds, also in scene units.
void ground_shadow(plutovg_canvas* canvas, float y, float r);
void marigold(plutovg_canvas* canvas, float x, float y, float r, bool yellow);
void leaf(plutovg_canvas* canvas, float x, float y, float angle_rad);

// --- hanging lanterns, in scene units, the hang point at the origin and the rope down the y axis ---
void paint_fanous(plutovg_canvas* canvas, const Lantern& l, int glass);
// The fanous panes left, centre and right for `glass` (clamped to 0..2), with their alpha.
const gpu::RGBA* glass_colors(int glass);
void paint_red_lantern(plutovg_canvas* canvas, const Lantern& l);
void paint_star_lantern(plutovg_canvas* canvas, const Lantern& l, int kcol);
// The colour of the light a lantern gives.
gpu::RGBA lantern_light(const Lantern& l, int glass, int kcol);

// A lantern's picture in pixels at u pixels per unit: wide enough for its body and deep enough for all
// it paints (the red lantern's tassel hangs below the body used for hit-testing).
struct PictureSize {
  int w, h;
};
PictureSize lantern_picture(const Lantern& l, float u);
// Paints lantern `l` into its picture of width `w` pixels: hang point 2 pixels below the top centre.
void paint_lantern_px(plutovg_canvas* canvas, int w, const Lantern& l, float u, int glass, int kcol);

// --- sprites filling a w by h pixel canvas ---
// A candle body: `candles` 0 blue and white, 1 white, 2 colourful in `color`.
void paint_candle(plutovg_canvas* canvas, int w, int h, int candles, gpu::RGBA color);
// The colour of colourful candle i (0..7 from the right); 7 also serves the shamash.
gpu::RGBA candle_color(int i);
void paint_cup(plutovg_canvas* canvas, int w, int h, int metal);
void dreidel_body(plutovg_canvas* canvas, int w, int h);
void paint_coin_px(plutovg_canvas* canvas, int w, int h);
void paint_petal(plutovg_canvas* canvas, int w, int h);
// White masks, tinted by the drawing.
void paint_flame_mask(plutovg_canvas* canvas, int w, int h);
void paint_sparkle_mask(plutovg_canvas* canvas, int w, int h);
void paint_pool(plutovg_canvas* canvas, int w, int h);

}  // namespace motifs
