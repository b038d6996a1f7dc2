// The hat box: a round box with a striped body whose lid leans open above its right side when opened.
#include "scene/decor.h"

#include <cmath>

#include "scene/decor_internal.h"

namespace decor {

namespace {

constexpr float kLidTilt = 0.55f;

// The lid, its ribbon and its bow as one outline, in the box's own frame.
void add_lid_outline(plutovg_path_t* p, float x, float w, float h, float yb) {
  float u = w / 2, v = 0.16f * w, top = yb - h, yt = top + v;
  plutovg_path_add_rect(p, x - u - 0.03f * w, yt, 1.06f * w, 0.18f * h);
  plutovg_path_add_ellipse(p, x, yt, 0.53f * w, v);
  plutovg_path_add_ellipse(p, x - 0.17f * w, top + 0.3f * v, 0.17f * w, 0.09f * w);
  plutovg_path_add_ellipse(p, x + 0.17f * w, top + 0.3f * v, 0.17f * w, 0.09f * w);
}

}  // namespace

// Turned about a point near the lid's right end, then lifted up and to the right in the box's frame, so
// the lid rests open above the box's right side.
void hatbox_lid_transform(plutovg_matrix_t* m, float x, float w, float h, float yb) {
  float u = w / 2, v = 0.16f * w, top = yb - h;
  float px = x - u + 1.02f * w, py = top + 0.6f * v;
  plutovg_matrix_init_translate(m, 0.3f * w, -0.36f * h);
  plutovg_matrix_translate(m, px, py);
  plutovg_matrix_rotate(m, kLidTilt);
  plutovg_matrix_translate(m, -px, -py);
}

Rect hatbox_lid_bounds(float x, float w, float h, float yb) {
  plutovg_path_t* p = plutovg_path_create();
  add_lid_outline(p, x, w, h, yb);
  plutovg_matrix_t m;
  hatbox_lid_transform(&m, x, w, h, yb);
  plutovg_path_transform(p, &m);
  plutovg_rect_t e;
  plutovg_path_extents(p, &e, true);
  plutovg_path_destroy(p);
  return {e.x, e.y, e.x + e.w, e.y + e.h};
}

}  // namespace decor
