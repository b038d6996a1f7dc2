// The still picture of a festival scene for the off-screen picture and the PNG file: the static art with
// plain candles and cups, the lanterns at rest with their light, and the flames that burn now.
#include "scene/motifs/motifs.h"

#include <algorithm>
#include <vector>

#include <plutovg.h>

#include "scene/motifs/motifs_geometry.h"
#include "scene/motifs/motifs_paint.h"
#include "scene/paint.h"

namespace {

using paint::Saved;

using motifs::geometry::kShamashX;

void fill_rect(plutovg_canvas_t* canvas, float x, float y, float w, float h, gpu::RGBA c) {
  Saved p(canvas);
  plutovg_canvas_rect(canvas, x, y, w, h);
  paint::set_colour(canvas, c);
  plutovg_canvas_fill(canvas);
}

// All nine candles stand in the picture whatever the mode and the night; only the lit ones burn.
void plain_candles(plutovg_canvas_t* canvas) {
  for (int i = -1; i < 8; ++i) {
    bool shamash = i < 0;
    float x = shamash ? kShamashX : motifs::candle_x(i);
    fill_rect(canvas, x - 0.01f, shamash ? 0.3f : 0.385f, 0.02f, 0.115f, {0.92f, 0.94f, 1, 1});
    fill_rect(canvas, x - 0.018f, shamash ? 0.412f : 0.497f, 0.036f, 0.02f, {0.86f, 0.66f, 0.26f, 1});
  }
}

void lantern_at_rest(plutovg_canvas_t* canvas, const motifs::Lantern& l, int glass, int kcol) {
  Saved p(canvas);
  plutovg_canvas_translate(canvas, l.x, l.y);
  switch (l.kind) {
    case motifs::fanous: motifs::paint_fanous(canvas, l, glass); break;
    case motifs::red_lantern: motifs::paint_red_lantern(canvas, l); break;
    default: motifs::paint_star_lantern(canvas, l, kcol); break;
  }
  float c = l.rope + motifs::lantern_body(l).centre, r = 0.1f * l.scale;
  gpu::RGBA light = motifs::lantern_light(l, glass, kcol);
  plutovg_canvas_circle(canvas, 0, c, r);
  paint::set_radial(canvas, 0, c, r, 0, c, {{0, paint::with_alpha(light, 0.45f)}, {1, paint::with_alpha(light, 0)}});
  plutovg_canvas_fill(canvas);
}

void still_flame(plutovg_canvas_t* canvas, const motifs::Flame& f) {
  Saved p(canvas);
  float s = f.size;
  float gy = f.y - 0.016f * s, gr = 0.045f * s;
  plutovg_canvas_circle(canvas, f.x, gy, gr);
  paint::set_radial(canvas, f.x, gy, gr, f.x, gy, {{0, {1, 0.75f, 0.3f, 0.45f}}, {1, {1, 0.75f, 0.3f, 0}}});
  plutovg_canvas_fill(canvas);
  plutovg_canvas_ellipse(canvas, f.x, f.y - 0.014f * s, 0.0075f * s, 0.016f * s);
  paint::set_linear(canvas, 0, f.y - 0.03f * s, 0, f.y,
                    {{0, {1, 0.55f, 0.1f, 1}}, {0.6f, {1, 0.85f, 0.4f, 1}}, {1, {1, 1, 0.85f, 1}}});
  plutovg_canvas_fill(canvas);
}

}  // namespace

namespace motifs {

void paint_cpu(plutovg_canvas* canvas, int motif) {
  const State& s = state();
  Options shown = s.opt;
  shown.oranges = s.oranges;
  paint_scene(canvas, motif, shown, diwali_diyas());
  if (motif == hanukkah) plain_candles(canvas);
  int glass = std::clamp(shown.glass, 0, 2), kcol = std::clamp(shown.kcol, 0, 2);
  for (const Lantern& l : lanterns(motif)) lantern_at_rest(canvas, l, glass, kcol);
  for (const Flame& f : lit_flames(motif)) still_flame(canvas, f);
}

}  // namespace motifs
