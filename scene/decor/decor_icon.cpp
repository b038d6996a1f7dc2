// Icons of the ornament box: one ornament or present kind fitted into a cell.
#include "scene/decor/decor.h"

#include <algorithm>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

void ornament_icon(plutovg_canvas* c, int kind, int w, int h) {
  kind = std::clamp(kind, 0, 11);
  Extent e = ornament_ext(kind);  // the bauble's row is its 2.4-wide ball from -0.2 to 2.35
  float span = e.bottom - e.top, width = 2 * e.half_w;
  float m = 0.86f * std::min(h / span, w / width);
  plutovg_canvas_translate(c, w / 2.0f, (h - span * m) / 2 - e.top * m);
  plutovg_canvas_scale(c, m, m);
  if (kind == 0)
    paint_ball(c, 0, 0, 1, 0, 0, 1.3f);
  else
    paint_ornament(c, kind, 0);
}

// Red cube, blue tall box, gold flat box, wine red hat box, green bag; the teddy has no paper.
constexpr int kIconPaper[6] = {0, 2, 3, 5, 1, 0};

void present_icon(plutovg_canvas* c, int kind, int w, int h, bool unwrapped) {
  kind = std::clamp(kind, 0, 5);
  float pw, ph;
  present_size(kind, &pw, &ph);
  float o = present_top(kind, pw, ph, 0, unwrapped);
  // The opened hat box's lid leans out to the right; the present stays centred, so fit both sides.
  float span_w = 1.25f * pw;
  if (kind == 3 && unwrapped) span_w = std::max(span_w, 2 * (hatbox_lid_bounds(0, pw, ph, 0).right + 0.004f));
  float t = 0.86f * std::min(h / (0.015f - o), w / span_w);
  plutovg_canvas_translate(c, w / 2.0f, h - 0.01f * t - (h - (0.012f - o) * t) / 2);
  plutovg_canvas_scale(c, t, t);
  int paper = kIconPaper[kind];
  paint_present(c, 0, pw, ph, 0, paper, ribbon_for(paper, 0), kind % 3, kind, unwrapped, true, 0);
}

}  // namespace

void paint_icon(plutovg_canvas* canvas, bool is_present, int kind, int w, int h, bool unwrapped) {
  Saved saved(canvas);
  if (is_present)
    present_icon(canvas, kind, w, h, unwrapped);
  else
    ornament_icon(canvas, kind, w, h);
}

}  // namespace decor
