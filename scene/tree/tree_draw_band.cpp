// The greeting band: a golden ribbon with notched tails across the bottom of the window and the greeting's
// lines centred on its ink, lowered by the ribbon's sag.
#include "scene/tree/tree_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <plutovg.h>

#include "render/gpu.h"
#include "scene/paint.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

// Draws one swallowtail end: x0 is the inner edge under the ribbon, xe the outer edge, and tip the
// notch cut back at half height. Passing mirrored x values gives the other side.
void paint_tail(plutovg_canvas_t* c, float x0, float xe, float tip, float y1, float d, float l) {
  paint::Saved s(c);
  plutovg_canvas_move_to(c, x0, 0.1f * d + y1);
  plutovg_canvas_line_to(c, xe, l);
  plutovg_canvas_line_to(c, tip, 0.5f * d + l);
  plutovg_canvas_line_to(c, xe, d + l);
  plutovg_canvas_line_to(c, x0, y1 + 1.05f * d);
  plutovg_canvas_close_path(c);
  paint::set_linear(c, 0, l, 0, y1 + d, {{0, {0.713f, 0.46f, 0.115f, 1}}, {1, {0.4464f, 0.288f, 0.072f, 1}}});
  plutovg_canvas_fill(c);
}

void paint_ribbon(plutovg_canvas_t* c, int width, int height, float pad, float curve) {
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  // For H = 100 the body runs from 24 to 84 and the tails are 55.2 deep, with outer ends from 2 to
  // 57.2. The tails therefore rise above the body towards the window's sides.
  const float y1 = 0.24f * H, y2 = 0.84f * H, d = 0.92f * (y2 - y1), l = 0.02f * H;
  // The tails go first so that the body, which starts at pad, covers their inner ends at 1.35 *
  // pad.
  paint_tail(c, 1.35f * pad, 0, 0.4f * pad, y1, d, l);
  paint_tail(c, W - 1.35f * pad, W, W - 0.4f * pad, y1, d, l);
  paint::Saved s(c);
  plutovg_canvas_move_to(c, pad, y1);
  // A quadratic curve passes halfway to its control point, so an offset of 2 * curve makes the
  // middle sag by exactly curve.
  plutovg_canvas_quad_to(c, W / 2, y1 + 2 * curve, W - pad, y1);
  plutovg_canvas_line_to(c, W - pad, y2);
  plutovg_canvas_quad_to(c, W / 2, y2 + 2 * curve, pad, y2);
  plutovg_canvas_close_path(c);
  paint::set_linear(c, 0, y1, 0, y2 + curve,
                    {{0, {1, 0.93f, 0.64f, 1}},
                     {0.3f, {0.93f, 0.74f, 0.3f, 1}},
                     {0.75f, {0.7998f, 0.6364f, 0.258f, 1}},
                     {1, {0.651f, 0.42f, 0.105f, 1}}});
  // Keeps the path alive for the outline stroke below; a plain fill would clear it.
  plutovg_canvas_fill_preserve(c);
  plutovg_canvas_set_line_width(c, std::max(1.0f, 0.025f * H));
  plutovg_canvas_set_line_join(c, PLUTOVG_LINE_JOIN_ROUND);
  plutovg_canvas_set_rgba(c, 0.55f, 0.34f, 0.08f, 0.8f);
  plutovg_canvas_stroke(c);
}

}  // namespace

void draw_band(float w, float h) {
  if (g_fest.greeting.empty()) return;
  const BandLayout b = band_now(w, h);
  if (b.lines.empty()) return;
  const float r = 0.94f * b.band_h;
  const int rw = std::max(8, static_cast<int>(std::ceil(b.band_w)));
  const int rh = std::max(6, static_cast<int>(std::ceil(r)));
  const float top = (h - b.band_h) + (b.band_h - r) / 2;
  // The ribbon's look follows its inset and sag exactly, so both are part of its key.
  char key[64];
  // Nine significant digits tell any two floats apart, and two such numbers with the prefix fit
  // well within 64 characters.
  std::snprintf(key, sizeof key, "band|%.9g|%.9g", static_cast<double>(b.pad), static_cast<double>(b.curve));
  const float pad = b.pad, curve = b.curve;
  gpu::shape(key, rw, rh, [pad, curve](plutovg_canvas_t* c, int cw, int ch) { paint_ribbon(c, cw, ch, pad, curve); },
             w / 2 - static_cast<float>(rw) / 2, top, 1, 0);

  const float lh = static_cast<float>(gpu::text_h(b.font_px));
  int widest = 0;
  for (const std::string& line : b.lines) widest = std::max(widest, gpu::text_w(line, b.font_px, true));
  const float span = b.band_w - 2 * b.pad;
  // Half the widest line as a share of the ribbon's span, so 0.5 means the text reaches both
  // edges.
  const float u = span > 0 ? (static_cast<float>(widest) / 2) / span : 0;
  // 0.54 is the body's middle, between 0.24 and 0.84. The sag at u from the centre is (1 - 4u²) *
  // curve, and 1 - 2u² averages it over the text's middle and its ends. Text half as wide as the
  // span has u = 0.25 and moves down by 0.875 * curve.
  const float y0 = top + 0.54f * r + (1 - 2 * u * u) * b.curve - (b.ink_top + b.ink_bottom) / 2;
  for (size_t j = 0; j < b.lines.size(); ++j) {
    const float y = y0 + 0.92f * static_cast<float>(j) * lh;
    // A pale copy one pixel lower gives the dark letters a lit lower edge, so it has to be drawn
    // first.
    gpu::text(b.lines[j], b.font_px, true, w / 2, y + 1, {1, 0.95f, 0.75f, 0.55f}, gpu::kAlignCentre);
    gpu::text(b.lines[j], b.font_px, true, w / 2, y, {0.45f, 0.08f, 0.05f, 1}, gpu::kAlignCentre);
  }
}

}  // namespace tree
