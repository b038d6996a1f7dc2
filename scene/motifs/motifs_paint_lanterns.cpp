// The three hanging lanterns, the light each gives and the size of their pictures.
#include "scene/motifs/motifs_paint.h"

#include <algorithm>
#include <cmath>

#include <plutovg.h>

#include "scene/motifs/motifs_paint_internal.h"

namespace {

using namespace motifs::paint;

// How far below the rope's end each kind paints, in units of its scale: the fanous and the star lantern
// end within their bodies, the red lantern's tassel hangs 0.014 below its body.
constexpr float kReach[] = {0.3f, 0.254f, 0.3f};

// The rope keeps its width at every scale; everything below it is drawn in units of the lantern's scale
// from the rope's end.
void rope(plutovg_canvas_t* canvas, const motifs::Lantern& l, float width, gpu::RGBA c) {
  Saved p(canvas);
  // The width is in scene units only because the painters call this before to_body; after it, both
  // the width and l.rope would be multiplied by l.scale.
  plutovg_canvas_set_line_width(canvas, width);
  set_colour(canvas, c);
  stroke_line(canvas, 0, 0, 0, l.rope);
}

void to_body(plutovg_canvas_t* canvas, const motifs::Lantern& l) {
  // Moving comes before scaling, so l.rope counts in scene units: with rope 0.2 and scale 1.5 the
  // body starts at 0.2, not at 0.3. The change is left on the canvas, so a caller must hold its
  // own Saved around the body.
  plutovg_canvas_translate(canvas, 0, l.rope);
  plutovg_canvas_scale(canvas, l.scale, l.scale);
}

void fill_pane(plutovg_canvas_t* canvas, float top_l, float top_r, gpu::RGBA k) {
  Saved p(canvas);
  plutovg_canvas_move_to(canvas, top_l, 0.08f);
  plutovg_canvas_line_to(canvas, top_r, 0.08f);
  // The lower corners are the upper ones times 0.86, so the glass tapers towards the axis and
  // neighbouring panes, which share a top edge, share the slanted side too: 0.042 above becomes
  // 0.03612 below.
  plutovg_canvas_line_to(canvas, 0.86f * top_r, 0.215f);
  plutovg_canvas_line_to(canvas, 0.86f * top_l, 0.215f);
  plutovg_canvas_close_path(canvas);
  motifs::paint::set_linear(canvas, 0, 0.08f, 0, 0.215f,
                            {{0, motifs::paint::lift(k, 0.25f)}, {0.5f, k}, {1, motifs::paint::dim(k, 0.6f)}});
  plutovg_canvas_fill(canvas);
}

void fanous_top(plutovg_canvas_t* canvas) {
  constexpr gpu::RGBA kGold = rgb(0.72f, 0.46f, 0.1f);
  {
    Saved p(canvas);
    // With centre and radius both 0.006 the ring's centre line touches the rope's end at y 0 and
    // the dome's tip at y 0.012.
    plutovg_canvas_circle(canvas, 0, 0.006f, 0.006f);
    plutovg_canvas_set_line_width(canvas, 0.003f);
    set_colour(canvas, kGold);
    plutovg_canvas_stroke(canvas);
  }
  {
    Saved p(canvas);
    plutovg_canvas_move_to(canvas, 0, 0.012f);
    plutovg_canvas_cubic_to(canvas, 0.01f, 0.03f, 0.04f, 0.04f, 0.036f, 0.07f);
    plutovg_canvas_line_to(canvas, -0.036f, 0.07f);
    plutovg_canvas_cubic_to(canvas, -0.04f, 0.04f, -0.01f, 0.03f, 0, 0.012f);
    plutovg_canvas_close_path(canvas);
    set_gold(canvas, -0.04f, 0.04f);
    plutovg_canvas_fill(canvas);
  }
  for (int k = -2; k <= 2; ++k) {
    Saved p(canvas);
    plutovg_canvas_circle(canvas, 0.011f * k, 0.056f, 0.0028f);
    set_colour(canvas, rgb(1, 0.85f, 0.45f, 0.9f));
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  // The band is wider than the dome (0.036 each side) and the glass (0.042), and ends at 0.08,
  // exactly where fill_pane starts the panes.
  plutovg_canvas_rect(canvas, -0.044f, 0.07f, 0.088f, 0.01f);
  set_gold(canvas, -0.044f, 0.044f);
  plutovg_canvas_fill(canvas);
}

void fanous_glass(plutovg_canvas_t* canvas, int glass) {
  static constexpr float kEdges[] = {-0.042f, -0.024f, 0.024f, 0.042f};
  const gpu::RGBA* k = motifs::glass_colors(glass);
  // Pane i lies between edges i and i + 1, so four edges serve three panes. The fills go first
  // because the frame lines stroked below cover their seams.
  for (int i = 0; i < 3; ++i) fill_pane(canvas, kEdges[i], kEdges[i + 1], k[i]);
  Saved p(canvas);
  for (float e : kEdges) {
    plutovg_canvas_move_to(canvas, e, 0.08f);
    plutovg_canvas_line_to(canvas, 0.86f * e, 0.215f);
  }
  // the arched window of the centre pane
  plutovg_canvas_move_to(canvas, -0.02f, 0.211f);
  // The window's legs at 0.02 stay just inside the centre pane, whose half width shrinks to 0.86 *
  // 0.024 = 0.02064 at the bottom. The path is left open at the foot.
  plutovg_canvas_line_to(canvas, -0.02f, 0.135f);
  plutovg_canvas_quad_to(canvas, -0.018f, 0.105f, 0, 0.092f);
  plutovg_canvas_quad_to(canvas, 0.018f, 0.105f, 0.02f, 0.135f);
  plutovg_canvas_line_to(canvas, 0.02f, 0.211f);
  plutovg_canvas_set_line_width(canvas, 0.0035f);
  plutovg_canvas_set_line_join(canvas, PLUTOVG_LINE_JOIN_ROUND);
  set_colour(canvas, rgb(0.86f, 0.66f, 0.26f));
  plutovg_canvas_stroke(canvas);
}

void fanous_base(plutovg_canvas_t* canvas) {
  {
    Saved p(canvas);
    // The cone's top is 0.04 to each side, a little more than the glass above it (0.03612), so it
    // closes off the slanted panes.
    plutovg_canvas_move_to(canvas, -0.04f, 0.215f);
    plutovg_canvas_line_to(canvas, 0.04f, 0.215f);
    plutovg_canvas_line_to(canvas, 0, 0.265f);
    plutovg_canvas_close_path(canvas);
    set_gold(canvas, -0.04f, 0.04f);
    plutovg_canvas_fill(canvas);
  }
  {
    Saved p(canvas);
    // The ball spans 0.263 to 0.279, so it overlaps both the cone's tip at 0.265 and the start of
    // the tassel at 0.277.
    plutovg_canvas_circle(canvas, 0, 0.271f, 0.008f);
    set_gold(canvas, -0.008f, 0.008f);
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  for (int k = -2; k <= 2; ++k) {
    plutovg_canvas_move_to(canvas, 0, 0.277f);
    // The strands end at 0.3, the fanous entry of kReach. A longer tassel needs a larger entry
    // there, or lantern_picture may make the picture too short for it.
    plutovg_canvas_line_to(canvas, 0.004f * k, 0.3f);
  }
  plutovg_canvas_set_line_width(canvas, 0.0022f);
  set_colour(canvas, rgb(0.8f, 0.15f, 0.15f));
  plutovg_canvas_stroke(canvas);
}

void red_lantern_body(plutovg_canvas_t* canvas, int variant) {
  struct Silk {
    gpu::RGBA light, middle, dark;
  };
  static constexpr Silk kSilk[3] = {
      {rgb(1, 0.45f, 0.3f), rgb(0.88f, 0.08f, 0.08f), rgb(0.5f, 0.02f, 0.04f)},
      {rgb(1, 0.92f, 0.55f), rgb(0.95f, 0.7f, 0.15f), rgb(0.6f, 0.38f, 0.05f)},
      {rgb(1, 0.75f, 0.82f), rgb(0.95f, 0.4f, 0.58f), rgb(0.6f, 0.15f, 0.3f)},
  };
  // lantern_light clamps the same colour index in the same way, so an index out of range still
  // gives silk and light of one row.
  const Silk& silk = kSilk[motifs::paint::clamp_index(variant, 2)];
  for (float y : {0.0f, 0.158f}) {
    Saved p(canvas);
    plutovg_canvas_rect(canvas, -0.034f, y, 0.068f, 0.016f);
    motifs::paint::set_across(canvas, -0.034f, 0.034f,
                              {{0, rgb(0.72f, 0.46f, 0.1f)}, {0.4f, rgb(1, 0.88f, 0.5f)}, {1, rgb(0.432f, 0.276f, 0.06f)}});
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_ellipse(canvas, 0, 0.09f, 0.085f, 0.07f);
  // The gradient's focus lies up and to the left of the centre, which puts the highlight there and
  // makes the flat ellipse look round.
  motifs::paint::set_radial(canvas, 0, 0.09f, 0.09f, -0.025f, 0.07f,
                            {{0, silk.light}, {0.55f, silk.middle}, {1, silk.dark}});
  // The path is kept after the fill because the clip needs the same ellipse. The clip holds the
  // ribs inside the silk and must end with this function, as the tassel hangs outside it.
  plutovg_canvas_fill_preserve(canvas);
  plutovg_canvas_clip(canvas);
  // The two inner ellipses are 0.33 and 0.66 of the body's half width 0.085 and share its height.
  // Each outline gives a rib on both sides, so with the straight middle line there are five ribs
  // meeting at the poles.
  plutovg_canvas_ellipse(canvas, 0, 0.09f, 0.02805f, 0.07f);
  plutovg_canvas_ellipse(canvas, 0, 0.09f, 0.0561f, 0.07f);
  plutovg_canvas_move_to(canvas, 0, 0.02f);
  plutovg_canvas_line_to(canvas, 0, 0.16f);
  plutovg_canvas_set_line_width(canvas, 0.0028f);
  set_colour(canvas, rgb(0.55f, 0.03f, 0.04f, 0.8f));
  plutovg_canvas_stroke(canvas);
}

void red_lantern_tassel(plutovg_canvas_t* canvas) {
  {
    Saved p(canvas);
    plutovg_canvas_circle(canvas, 0, 0.18f, 0.008f);
    set_colour(canvas, rgb(0.86f, 0.66f, 0.26f));
    plutovg_canvas_fill(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_set_line_width(canvas, 0.0024f);
  for (int i = -3; i <= 3; ++i) {
    // The test is against 0, not 1, because the remainder of a negative odd number is -1 in C++:
    // strands -3, -1, 1 and 3 are red, the others gold.
    set_colour(canvas, i % 2 != 0 ? rgb(0.9f, 0.12f, 0.1f) : rgb(1, 0.88f, 0.5f));
    stroke_line(canvas, 0.0015f * i, 0.186f, 0.0045f * i, 0.254f);
  }
}

void star_facets(plutovg_canvas_t* canvas, int kcol) {
  struct Facets {
    gpu::RGBA light, dark;
  };
  static constexpr Facets kColors[3] = {
      {rgb(1, 0.55f, 0.12f, 0.95f), rgb(0.92f, 0.3f, 0.1f, 0.95f)},
      {rgb(0.95f, 0.22f, 0.22f, 0.95f), rgb(0.7f, 0.06f, 0.1f, 0.95f)},
      {rgb(1, 0.84f, 0.3f, 0.95f), rgb(0.88f, 0.6f, 0.12f, 0.95f)},
  };
  const Facets& fc = kColors[motifs::paint::clamp_index(kcol, 2)];
  constexpr float kCy = 0.11f, kOuter = 0.1f, kInner = 0.045f;
  auto at = [&](float a, float r, float* x, float* y) {
    *x = r * std::cos(a);
    *y = kCy + r * std::sin(a);
  };
  for (int k = 0; k < 5; ++k) {
    // As y grows downwards, -kPi / 2 points straight up; the following points go round clockwise,
    // 72 degrees apart.
    float theta = -kPi / 2 + 2 * kPi * k / 5;
    float px, py;
    at(theta, kOuter, &px, &py);
    for (int side : {-1, 1}) {
      Saved p(canvas);
      float ix, iy;
      // Each point is split along its middle into two triangles that run from the star's centre
      // over the notch 36 degrees to either side. A light and a dark half per point make the star
      // look folded.
      at(theta + side * kPi / 5, kInner, &ix, &iy);
      plutovg_canvas_move_to(canvas, 0, kCy);
      plutovg_canvas_line_to(canvas, ix, iy);
      plutovg_canvas_line_to(canvas, px, py);
      plutovg_canvas_close_path(canvas);
      set_colour(canvas, side < 0 ? fc.light : fc.dark);
      plutovg_canvas_fill(canvas);
    }
  }
  {
    Saved p(canvas);
    // The outline uses the centre and radii of the facets and also starts straight up, so it runs
    // along their outer edges.
    motifs::paint::add_star(canvas, 0, kCy, 5, kOuter, kInner);
    plutovg_canvas_set_line_width(canvas, 0.004f);
    plutovg_canvas_set_line_join(canvas, PLUTOVG_LINE_JOIN_ROUND);
    set_colour(canvas, rgb(1, 0.9f, 0.45f));
    plutovg_canvas_stroke(canvas);
  }
  Saved p(canvas);
  plutovg_canvas_circle(canvas, 0, kCy, 0.022f);
  set_colour(canvas, rgb(1, 0.92f, 0.55f, 0.95f));
  plutovg_canvas_fill(canvas);
}

void star_tassels(plutovg_canvas_t* canvas) {
  // the two lower points of the star, the right one first
  struct Tassel {
    float x;
    gpu::RGBA c;
  };
  static constexpr Tassel kTassels[] = {{0.058779f, rgb(0.9f, 0.15f, 0.2f)}, {-0.058779f, rgb(1, 0.82f, 0.2f)}};
  // This height and the x values above are the lower points of star_facets worked out beforehand:
  // 0.1 * cos 54° = 0.058779 and 0.11 + 0.1 * sin 54° = 0.1909. They must follow any change to the
  // star's centre or outer radius.
  constexpr float kY = 0.1909f;
  for (const Tassel& t : kTassels) {
    Saved p(canvas);
    for (float dx : {-0.004f, 0.0f, 0.004f}) {
      plutovg_canvas_move_to(canvas, t.x, kY);
      plutovg_canvas_line_to(canvas, t.x + dx, kY + 0.07f);
    }
    plutovg_canvas_set_line_width(canvas, 0.003f);
    set_colour(canvas, t.c);
    plutovg_canvas_stroke(canvas);
  }
}

}  // namespace

namespace motifs {

const gpu::RGBA* glass_colors(int glass) {
  static constexpr gpu::RGBA kGlass[3][3] = {
      {rgb(0.1f, 0.5f, 0.3f, 0.92f), rgb(0.85f, 0.14f, 0.16f, 0.9f), rgb(0.15f, 0.3f, 0.8f, 0.92f)},
      {rgb(0.9f, 0.55f, 0.1f, 0.9f), rgb(0.98f, 0.72f, 0.2f, 0.9f), rgb(0.85f, 0.45f, 0.08f, 0.9f)},
      {rgb(0.12f, 0.25f, 0.75f, 0.92f), rgb(0.2f, 0.4f, 0.95f, 0.9f), rgb(0.1f, 0.2f, 0.65f, 0.92f)},
  };
  // The table is static, so the returned pointer stays valid after the call; it leads to exactly
  // three colours.
  return kGlass[paint::clamp_index(glass, 2)];
}

void paint_fanous(plutovg_canvas* canvas, const Lantern& l, int glass) {
  rope(canvas, l, 0.0025f, rgb(0.72f, 0.46f, 0.1f));
  Saved p(canvas);
  to_body(canvas, l);
  fanous_top(canvas);
  fanous_glass(canvas, glass);
  fanous_base(canvas);
}

void paint_red_lantern(plutovg_canvas* canvas, const Lantern& l) {
  rope(canvas, l, 0.0022f, rgb(0.85f, 0.15f, 0.12f));
  Saved p(canvas);
  to_body(canvas, l);
  red_lantern_body(canvas, l.color);
  red_lantern_tassel(canvas);
}

void paint_star_lantern(plutovg_canvas* canvas, const Lantern& l, int kcol) {
  rope(canvas, l, 0.0022f, rgb(0.95f, 0.75f, 0.2f));
  Saved p(canvas);
  to_body(canvas, l);
  star_facets(canvas, kcol);
  star_tassels(canvas);
}

gpu::RGBA lantern_light(const Lantern& l, int glass, int kcol) {
  switch (l.kind) {
    // Glass 2 is the blue row of glass_colors and gives a cool light; the other values give a warm
    // one.
    case fanous: return glass == 2 ? rgb(0.7f, 0.8f, 1) : rgb(1, 0.8f, 0.45f);
    case red_lantern: {
      static constexpr gpu::RGBA kLight[3] = {rgb(1, 0.45f, 0.25f), rgb(1, 0.8f, 0.35f), rgb(1, 0.55f, 0.65f)};
      return kLight[paint::clamp_index(l.color, 2)];
    }
    default: return kcol == 2 ? rgb(1, 0.85f, 0.35f) : rgb(1, 0.65f, 0.25f);
  }
}

PictureSize lantern_picture(const Lantern& l, float u) {
  LanternBody body = lantern_body(l);
  float depth = std::max(body.height, kReach[paint::clamp_index(l.kind, 2)] * l.scale);
  // The 4 extra pixels leave a margin of 2 on each side, which paint_lantern_px relies on. With
  // rope 0.1, depth 0.254 and u 301 the height is ceil(106.554) + 4 = 111.
  return {static_cast<int>(std::ceil(2 * body.half_width * u)) + 4, static_cast<int>(std::ceil((l.rope + depth) * u)) + 4};
}

void paint_lantern_px(plutovg_canvas* canvas, int w, const Lantern& l, float u, int glass, int kcol) {
  Saved p(canvas);
  // The shift comes before the scaling and so is in pixels. Dividing by 2.0f keeps the half pixel
  // of an odd width: 111 gives 55.5.
  plutovg_canvas_translate(canvas, w / 2.0f, 2);
  plutovg_canvas_scale(canvas, u, u);
  switch (l.kind) {
    case fanous: paint_fanous(canvas, l, glass); break;
    case red_lantern: paint_red_lantern(canvas, l); break;
    default: paint_star_lantern(canvas, l, kcol); break;
  }
}

}  // namespace motifs
