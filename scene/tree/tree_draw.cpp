// One frame of the tree scene into the current drawing context, back to front: the large pictures
// (ground, tiers) are whole-window textures painted once per view, everything else cached sprites, soft
// dots and glows.
#include "scene/tree/tree_draw.h"

#include <algorithm>
#include <cmath>

#include <plutovg.h>

#include "render/gpu.h"
#include "scene/decor/decor.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree_draw_internal.h"
#include "scene/tree/tree_internal.h"
#include "scene/tree/tree_paint.h"

namespace tree {

namespace {

float smoothstep(float u) { return u * u * (3 - 2 * u); }

// How far a squirrel visit a seconds old has come out: fading in, fully there, fading out.
float visit_shown(float a, float fade_in, float fade_out) {
  // The clamp also covers a negative age, which gives 0 for a visit that has not begun.
  if (a < fade_in) return smoothstep(std::clamp(a / fade_in, 0.0f, 1.0f));
  // Counts back from the end of the stay, so an age past g_sq.stay gives 0 and the squirrel is
  // gone even while g_sq still describes it.
  if (a > g_sq.stay - fade_out) return smoothstep(std::clamp((g_sq.stay - a) / fade_out, 0.0f, 1.0f));
  return 1;
}

// A whole-window picture painted in scene units at the frame's origin and scale.
gpu::Painter in_scene(const Frame& f, void (*paint)(plutovg_canvas_t*, const Frame&)) {
  // The frame is captured by value, so the painter does not depend on the caller's copy.
  // Translating before scaling puts a scene point at origin + point * u, the same place Frame::px
  // and Frame::py give. paint is a plain function pointer and cannot capture, so other values it
  // reads, such as O.snow, must be reflected in the picture's key.
  return [f, paint](plutovg_canvas_t* c, int, int) {
    plutovg_canvas_translate(c, f.ox, f.oy);
    plutovg_canvas_scale(c, f.u, f.u);
    paint(c, f);
  };
}

void draw_ground_and_tiers(const Frame& f) {
  int w = static_cast<int>(f.w), h = static_cast<int>(f.h);
  if (w < 1 || h < 1) return;
  const std::string view = view_suffix(f);
  // The ground depends on the snow switch alone, the tiers on the amount of snow too, hence key
  // for one and key_lvl for the other.
  const std::string ground = key("ground", 0) + view, back = key_lvl("back", 0) + view;
  // frame_of leaves wob at exactly 0 outside a shake, so comparing a float for equality is
  // reliable here. During a shake the tiers slide over a still ground and need a picture of their
  // own.
  if (gpu::fast_layers() && f.wob == 0) {
    // The two lie one on the other while the tree stands still: one picture, one blend per frame.
    gpu::shape(ground + "+" + back, w, h, in_scene(f, [](plutovg_canvas_t* c, const Frame&) {
                 // Keeps the transform and state that paint_ground may change from reaching
                 // paint_back, which shares this canvas.
                 plutovg_canvas_save(c);
                 paint_ground(c, O.snow);
                 plutovg_canvas_restore(c);
                 paint_back(c, snow_level());
               }),
               0, 0, 1, 0);
    return;
  }
  gpu::shape(ground, w, h, in_scene(f, [](plutovg_canvas_t* c, const Frame&) { paint_ground(c, O.snow); }), 0, 0,
             1, 0);
  gpu::shape(back, w, h, in_scene(f, [](plutovg_canvas_t* c, const Frame&) { paint_back(c, snow_level()); }),
             f.wob * f.u, 0, 1, 0);
}

void draw_trunk_snow(const Frame& f) {
  if (!O.snow) return;
  float u = f.u;
  auto painter = [u](plutovg_canvas_t* c, int, int) {
    // With the scale set first, the shift is in scene units and brings scene point (0.3, 0.862) to
    // the texture's corner. The same point is passed as the drawing position below, so the two
    // must change together.
    plutovg_canvas_scale(c, u, u);
    plutovg_canvas_translate(c, -0.3f, -0.862f);
    paint_trunk_snow(c);
  };
  gpu::shape(key("tsnow", 0) + scale_suffix(u), static_cast<int>(std::ceil(0.14f * u)) + 2,
             static_cast<int>(std::ceil(0.04f * u)) + 2, painter, f.px(0.3f), f.py(0.862f), 1, 0);
}

}  // namespace

Frame frame_of(float w, float h) {
  Frame f;
  Mapping m = mapping(w, h);
  f.w = w;
  f.h = h;
  f.u = m.u;
  f.ox = m.ox;
  // Scene height 1 lands on the bottom of the area left above the greeting band, since oy + u
  // equals ha.
  f.oy = m.ha - m.u;
  f.t = g_t;
  double s = g_t - g_shake_t;
  // A damped shake. At the 1.4 s cut the envelope is down to 0.0065 * exp(-4.76), about 0.00006
  // units, so stopping there does not show as a jump. A shake time still ahead of the clock gives
  // no wobble.
  if (s >= 0 && s <= 1.4) f.wob = static_cast<float>(0.0065 * std::sin(36 * s) * std::exp(-3.4 * s));
  return f;
}

// Runs twice per frame, with the fainter back flakes first and the front ones near the end.
// Positions leave out f.wob, so a shaken tree does not drag the snowfall along.
void draw_flakes(const Frame& f, bool front) {
  if (!O.snow) return;
  const gpu::RGBA colour{1, 1, 1, front ? 0.92f : 0.62f};
  for (const Flake& k : g_flakes) {
    if (k.front != front) continue;
    gpu::dot(f.px(k.x + k.sway * wave(f.t, 0.9, k.phase)), f.py(k.y), 1.5f * k.r * f.u, colour);
  }
}

void draw_squirrel_edge(const Frame& f) {
  if (g_sq.t0 < 0 || g_sq.pose != 0) return;
  const float a = static_cast<float>(f.t - g_sq.t0);
  // A scared squirrel hides in 0.22 s instead of 0.7 s; the way out is the same for both.
  const float s = visit_shown(a, 0.7f, g_sq.scared ? 0.22f : 0.7f);
  const bool left = g_sq.side < 0;
  const bool shut = g_sq.blink > 0;
  const float u = f.u;
  const int sw = static_cast<int>(std::ceil(0.12f * u)) + 2, sh = static_cast<int>(std::ceil(0.124f * u)) + 2;
  std::string k = std::string("sq|") + (left ? "l" : "r") + (shut ? "c" : "o") + "0" + scale_suffix(u);
  // Slides the squirrel out towards its side: the offset goes from -0.06 * side when hidden to
  // -0.0216 * side when fully out.
  float x = g_sq.x + (0.048f * s - 0.075f) * g_sq.side * 0.8f;
  float angle = 6 * std::sin(1.7f * a) - 8 * (1 - s);
  if (left) angle = -angle;
  auto painter = [left, u, shut](plutovg_canvas_t* c, int w, int) {
    paint_squirrel(c, w, SquirrelLook{left, u, 0.056f, 0.1f, shut});
  };
  // The anchor is the 0.056 by 0.1 point handed to the painter, as a share of the 0.12 by 0.124
  // picture: 0.467 and 0.806, with x mirrored to 0.533 for the left side. Opacity waits until s
  // passes 0.35 and is full at 0.75, so the start of the slide is unseen.
  gpu::sprite(k, sw, sh, painter, f.px(x + f.wob), f.py(g_sq.y), static_cast<float>(sw), static_cast<float>(sh),
              angle, left ? 0.5333333f : 0.4666667f, 0.8064516f, std::clamp((s - 0.35f) / 0.4f, 0.0f, 1.0f));
}

void draw_squirrel_hole(const Frame& f) {
  if (g_sq.t0 < 0 || g_sq.pose != 1) return;
  const float a = static_cast<float>(f.t - g_sq.t0);
  const float s = visit_shown(a, 0.6f, g_sq.scared ? 0.15f : 0.6f);
  // A blink squashes the eyes to 12% of their height instead of using another picture; the test on
  // o further down then drops the highlight and glow.
  const float o = g_sq.blink > 0 ? 0.12f : 1;
  const float u = f.u;
  const float x = f.px(g_sq.x + f.wob), y = f.py(g_sq.y);
  gpu::dot(x, y, 0.035f * u, {0, 0.03f, 0, 0.7f * s});
  const int fw = static_cast<int>(0.0375f * u), fh = static_cast<int>(0.03f * u);
  gpu::sprite("sqface", fw, fh, paint_squirrel_face, x, y + 0.002f * u, static_cast<float>(fw),
              static_cast<float>(fh), 0, 0.5f, 0.62f, s);
  const int ew = std::max(3, static_cast<int>(0.0085f * u)), eh = std::max(3, static_cast<int>(0.0105f * u));
  for (float side : {-1.0f, 1.0f}) {
    const float ex = x + 0.008f * side * u;
    // The same eye picture is drawn twice, first larger in amber and then at its own size in near
    // black, which leaves an amber rim.
    gpu::sprite_tint("eye", ew, eh, paint_eye, ex, y, 1.25f * ew, 1.2f * eh * o, 0, 0.5f, 0.5f,
                     {0.85f, 0.55f, 0.2f, s});
    gpu::sprite_tint("eye", ew, eh, paint_eye, ex, y, static_cast<float>(ew), eh * o, 0, 0.5f, 0.5f,
                     {0.05f, 0.03f, 0.02f, s});
    if (o > 0.5f) {
      gpu::dot(ex + (0.00125f * std::sin(0.9f * a) + 0.0015f) * u, y - 0.002f * u, 0.00225f * u, {1, 1, 1, s});
      gpu::glow(ex, y, 0.008f * u, {1, 0.75f, 0.3f, 0.25f * s}, 1);
    }
  }
}

void draw_bauble_free(const Bauble& b, float px, float py, float unit, float angle, float alpha, float scale) {
  // Extents are in multiples of the radius, measured from the hang point with y downwards.
  decor::Extent e = b.kind == bauble ? decor::Extent{1.2f, -0.2f, 2.35f} : decor::ornament_ext(b.kind);
  const float width = 2 * e.half_w, height = e.bottom - e.top;
  // Sizes include 0.004 units of margin on each side and two spare pixels. A bauble of r 0.025 at
  // 800 pixels per unit is (0.06 + 0.008) * 800 = 54.4 wide, so 55 + 2 = 57.
  const int tw = static_cast<int>(std::ceil((width * b.r + 0.008f) * unit)) + 2;
  const int th = static_cast<int>(std::ceil((height * b.r + 0.008f) * unit)) + 2;
  if (unit <= 0 || tw < 1 || th < 1) return;
  // The hang point's place in the texture: centred across, the extent's top plus a margin above it.
  const float ax = 0.5f;
  // For that bauble the height is 60 pixels and the hang point lies (0.004 + 0.005) * 800 = 7.2
  // pixels down, so ay is 0.12. The painter and the sprite call must use the same anchor, or the
  // ornament would not swing about its hook.
  const float ay = (0.004f - e.top * b.r) * unit / static_cast<float>(th);
  const Bauble look = b;
  auto painter = [look, unit, ax, ay](plutovg_canvas_t* c, int w, int h) {
    plutovg_canvas_translate(c, ax * static_cast<float>(w), ay * static_cast<float>(h));
    plutovg_canvas_scale(c, unit, unit);
    decor::paint_hanging(c, look.kind, 0, 0, look.r, look.color, look.pattern, look.phase);
  };
  // scale stretches the drawn size and leaves the texture size and key alone, so an ornament
  // popping in does not ask for a new picture at each step.
  gpu::sprite(ornament_key(b, unit), tw, th, painter, px, py, tw * scale, th * scale, angle, ax, ay, alpha);
}

void draw(float w, float h) {
  const Frame f = frame_of(w, h);
  // Written as a negated test so that a NaN scale is turned away as well as zero and negative
  // ones.
  if (!(f.u > 0)) return;
  draw_flakes(f, false);
  if (O.motif != motifs::tree) {
    // A festival scene stands in the tree's place, between the back and the front flakes.
    motifs::draw(O.motif, f.ox, f.oy, f.u, key("m", 0) + view_suffix(f));
    draw_flakes(f, true);
    draw_band(w, h);
    return;
  }
  draw_sky(f);
  // Comes before the tiers so that they cover the part of the squirrel still behind the edge. The
  // one in the hole must come after them, or the tree picture would hide it.
  draw_squirrel_edge(f);
  draw_ground_and_tiers(f);
  draw_squirrel_hole(f);
  draw_trunk_snow(f);
  draw_ornaments(f);
  draw_lights(f);
  draw_held_and_falling(f);
  draw_topper(f);
  draw_presents(f);
  draw_effects(f);
  draw_band(w, h);
}

}  // namespace tree
