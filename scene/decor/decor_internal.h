// Drawing helpers shared by the decor painters: colours, gradients, saved canvas state, common shapes.
#pragma once

#include <plutovg.h>

#include "scene/decor/decor.h"
#include "scene/paint.h"

namespace decor {

using Rgba = gpu::RGBA;

using paint::kPi;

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

using paint::dim;
using paint::lift;
using paint::Saved;
using paint::set_colour;
using paint::set_linear;
using paint::set_radial;
using paint::Stop;
using paint::uniform;
using paint::with_alpha;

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
