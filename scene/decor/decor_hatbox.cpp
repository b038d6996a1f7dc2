// The hat box: a round box with a striped body whose lid leans open above its right side when opened.
#include "scene/decor/decor.h"

#include <cmath>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

using Canvas = plutovg_canvas;

constexpr float kLidTilt = 0.55f;

// The lid, its ribbon and its bow as one outline, in the box's own frame.
void add_lid_outline(plutovg_path_t* p, float x, float w, float h, float yb) {
  float u = w / 2, v = 0.16f * w, top = yb - h, yt = top + v;
  plutovg_path_add_rect(p, x - u - 0.03f * w, yt, 1.06f * w, 0.18f * h);
  plutovg_path_add_ellipse(p, x, yt, 0.53f * w, v);
  plutovg_path_add_ellipse(p, x - 0.17f * w, top + 0.3f * v, 0.17f * w, 0.09f * w);
  plutovg_path_add_ellipse(p, x + 0.17f * w, top + 0.3f * v, 0.17f * w, 0.09f * w);
}

void body(Canvas* c, float x, float w, float h, float yb, Rgba p, int style) {
  float u = w / 2, v = 0.16f * w, top = yb - h, yt = top + v;
  Saved saved(c);
  plutovg_canvas_move_to(c, x - u, yt);
  plutovg_canvas_line_to(c, x - u, yb - v);
  lower_half_ellipse(c, x, yb - v, u, v);
  plutovg_canvas_line_to(c, x + u, yt);
  plutovg_canvas_close_path(c);
  set_linear(c, x - u, 0, x + u, 0, {{0, dim(p, 0.6f)}, {0.35f, lift(p, 0.15f)}, {1, dim(p, 0.5f)}});
  plutovg_canvas_fill_preserve(c);
  plutovg_canvas_clip(c);
  for (int k = 1; k <= 8; ++k) {
    float sx = x + u * std::sin(k * kPi / 9 - kPi / 2);
    plutovg_canvas_move_to(c, sx, top);
    plutovg_canvas_line_to(c, sx, yb);
  }
  plutovg_canvas_set_line_width(c, 0.05f * w);
  set_colour(c, style == 1 ? Rgba{1, 1, 1, 0.35f} : Rgba{1, 0.9f, 0.6f, 0.3f});
  plutovg_canvas_stroke(c);
}

// Side band and top of the lid, its ribbon and bow; the caller places it.
void lid(Canvas* c, float x, float w, float h, float yb, Rgba p, Rgba r, bool open) {
  float u = w / 2, v = 0.16f * w, top = yb - h, yt = top + v;
  {
    Saved saved(c);
    plutovg_canvas_rect(c, x - u - 0.03f * w, yt, 1.06f * w, 0.18f * h);
    set_linear(c, x - u, 0, x + u, 0, {{0, dim(p, 0.7f)}, {0.35f, lift(p, 0.25f)}, {1, dim(p, 0.6f)}});
    plutovg_canvas_fill(c);
    plutovg_canvas_ellipse(c, x, yt, 0.53f * w, v);
    set_radial(c, x, yt, 0.53f * w, x - 0.15f * w, top, {{0, lift(p, 0.35f)}, {1, dim(p, 0.85f)}});
    plutovg_canvas_fill(c);
  }
  fill_rect(c, x - 0.07f * w, yt, 0.14f * w, open ? 0.18f * h : h - v, r);
  fill_ellipse(c, x - 0.17f * w, top + 0.3f * v, 0.17f * w, 0.09f * w, lift(r, 0.15f));
  fill_ellipse(c, x + 0.17f * w, top + 0.3f * v, 0.17f * w, 0.09f * w, lift(r, 0.15f));
  fill_circle(c, x, top + 0.4f * v, 0.06f * w, dim(r, 0.7f));
}

}  // namespace

// The shift works in the lid's own frame, before the turn about a point near its right end, so the lid's
// lower edge rests on the box's right rim; shifted after the turn it would float beside the box.
void hatbox_lid_transform(plutovg_matrix_t* m, float x, float w, float h, float yb) {
  float u = w / 2, v = 0.16f * w, top = yb - h;
  float px = x - u + 1.02f * w, py = top + 0.6f * v;
  plutovg_matrix_init_translate(m, px, py);
  plutovg_matrix_rotate(m, kLidTilt);
  plutovg_matrix_translate(m, -px, -py);
  plutovg_matrix_translate(m, 0.3f * w, -0.36f * h);
}

Rect hatbox_lid_bounds(float x, float w, float h, float yb) {
  plutovg_path_t* p = plutovg_path_create();
  add_lid_outline(p, x, w, h, yb);
  plutovg_matrix_t m;
  hatbox_lid_transform(&m, x, w, h, yb);
  plutovg_path_transform(p, &m);
  plutovg_rect_t e;
  plutovg_path_extents(p, &e, false);  // the control points' box: it always holds the curves
  plutovg_path_destroy(p);
  return {e.x, e.y, e.x + e.w, e.y + e.h};
}

void paint_hatbox(plutovg_canvas* canvas, float x, float w, float h, float yb, gpu::RGBA paper, gpu::RGBA ribbon,
                  int style, int peek) {
  const Rgba p = paint::with_alpha(paper, 1), r = paint::with_alpha(ribbon, 1);
  float u = w / 2, v = 0.16f * w, top = yb - h, yt = top + v;
  bool open = peek >= 0;
  Saved saved(canvas);
  fill_ellipse(canvas, x + 0.05f * w, yb, 0.58f * w, 0.01f, {0.2f, 0.26f, 0.42f, 0.3f});
  if (open) {
    fill_ellipse(canvas, x, yt, u, v, dim(p, 0.35f));
    paint_tissue(canvas, x, 0.9f * w, yt, 0.32f * h, unsigned(1000 * w));
    paint_peek(canvas, peek, x, yt, 0.62f * w, 0.7f * h);
  }
  body(canvas, x, w, h, yb, p, style);
  if (!open) {
    lid(canvas, x, w, h, yb, p, r, false);
    return;
  }
  {
    Saved rim(canvas);
    plutovg_canvas_move_to(canvas, x - u, yt);
    lower_half_ellipse(canvas, x, yt, u, v);
    plutovg_canvas_set_line_width(canvas, 0.025f * w);
    set_colour(canvas, lift(p, 0.2f));
    plutovg_canvas_stroke(canvas);
  }
  fill_rect(canvas, x - 0.07f * w, top + 2 * v, 0.14f * w, h - 2 * v, r);
  Saved leaning(canvas);
  plutovg_matrix_t m;
  hatbox_lid_transform(&m, x, w, h, yb);
  plutovg_canvas_transform(canvas, &m);
  lid(canvas, x, w, h, yb, p, r, true);
}

}  // namespace decor
