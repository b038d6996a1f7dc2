// The decorations of a frame: ornaments with their reflections, lights, the held and the falling
// ornaments, and the presents in front-to-back order.
#include "scene/tree/tree_draw.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <plutovg.h>

#include "render/gpu.h"
#include "scene/decor/decor.h"
#include "scene/tree/tree_draw_internal.h"
#include "scene/tree/tree_internal.h"
#include "scene/tree/tree_paint.h"

namespace tree {

namespace {

constexpr float kDeg = kPi / 180;

// The swing and the shake of an ornament, in degrees; a sitting bird moves only a little.
float swing_angle(const Bauble& b, double t) {
  float a = b.swing * static_cast<float>(std::sin(1.25 * t + b.phase));
  double d = t - g_shake_t;
  if (d >= 0 && d <= 3)
    a += std::sin(3.1f * b.phase + 1) * 16 * static_cast<float>(std::sin(9 * d) * std::exp(-1.8 * d));
  return decor::ornament_sways(b.kind) ? a : 0.15f * a;
}

// Adds to the swing a tapped bell's ringing for 2.5 s and a melody beat's nudge for 1.2 s. The
// beat's factor lies between 0.4 and 1 by phase, and g_beat_dir sets which way all of them lean.
float ornament_angle(const Bauble& b, double t) {
  float a = swing_angle(b, t);
  double u = t - b.tapped_t;
  if (b.kind == bell && u >= 0 && u < 2.5) a += static_cast<float>(22 * std::sin(11 * u) * std::exp(-2.2 * u));
  double beat = t - g_beat_t;
  if (beat >= 0 && beat <= 1.2)
    a += (0.3f * std::sin(5 * b.phase) + 0.7f) * 7 * g_beat_dir *
         static_cast<float>(std::sin(9 * beat) * std::exp(-3.5 * beat));
  return a;
}

// A just placed ornament pops in with a small overshoot.
float ornament_scale(const Bauble& b, double t) {
  // Ornaments with a placed_t of -5 or earlier count as long in place and skip the growth, even
  // when the clock is near 0.
  if (b.placed_t <= -5) return 1;
  float z = static_cast<float>((t - b.placed_t) / 0.45);
  return z < 1 ? z + 0.25f * std::sin(kPi * z) : 1;
}

// The lights come on from the bottom up in the first second or so.
float reveal(const Light& l, double t) {
  // Each bulb takes about 0.39 s to come up. One at y 0.8 starts at once, and one at y 0.2 starts
  // at 0.71 s and is full at 1.1 s.
  return std::clamp((0.85f * static_cast<float>(t) - (0.8f - l.y)) * 3, 0.0f, 1.0f);
}

void reflections(const Frame& f, const Bauble& b) {
  const float th = swing_angle(b, f.t) * kDeg;
  // The ball's centre hangs 1.25 radii below the hook and swings with it, so the hook's position
  // is turned by the angle first.
  const float cx = b.x - 1.25f * b.r * std::sin(th), cy = b.y + 1.25f * b.r * std::cos(th);
  int near[2] = {-1, -1};
  float near_d2[2] = {0, 0};
  for (int i = 0; i < static_cast<int>(L.lights.size()); ++i) {
    const Light& l = L.lights[i];
    float d2 = (l.x - cx) * (l.x - cx) + (l.y - cy) * (l.y - cy);
    // One pass keeps the two nearest lights. A new nearest pushes the old one to second place, and
    // -1 marks a slot still empty when there are fewer than two lights.
    if (near[0] < 0 || d2 < near_d2[0]) {
      near[1] = near[0], near_d2[1] = near_d2[0];
      near[0] = i, near_d2[0] = d2;
    } else if (near[1] < 0 || d2 < near_d2[1]) {
      near[1] = i, near_d2[1] = d2;
    }
  }
  for (int j = 0; j < 2; ++j) {
    // 0.0169 is 0.13 squared, so lights more than 0.13 units away leave no reflection.
    if (near[j] < 0 || near_d2[j] > 0.0169f) continue;
    const Light& l = L.lights[near[j]];
    // The small addition avoids a division by zero in reach when a light sits exactly on the
    // ball's centre.
    const float d = std::sqrt(near_d2[j]) + 0.0001f;
    const float k = std::min(1.4f, reveal(l, f.t) * l.level) * std::exp(-d / 0.07f);
    if (k < 0.03f) continue;
    // Dividing by d turns the offset into a direction, so the spot lies at most 0.6 radii from the
    // centre and stays on the ball. A near light pulls it inwards: at d = 0.045 it is 0.38 radii
    // out.
    const float reach = (1 - std::exp(-d / 0.045f)) * 0.6f * b.r / d;
    const float px = f.px(cx + (l.x - cx) * reach + f.wob), py = f.py(cy + (l.y + 0.009f - cy) * reach);
    gpu::RGBA c = light_color(l);
    c.a = 0.6f * k;
    gpu::glow(px, py, 0.4f * b.r * f.u, c, 0.9f);
    gpu::glow(px, py, 0.11f * b.r * f.u, {1, 1, 0.96f, 0.85f * k}, 1);
  }
  const float dist = std::hypot(kAxis - cx, kTopperY - cy);
  if (dist <= 0) return;
  // The topper's reflection sits 0.66 radii from the centre towards the topper and fades with
  // distance.
  const float s = 0.66f * b.r / dist;
  gpu::glow(f.px(cx + (kAxis - cx) * s + f.wob), f.py(cy + (kTopperY - cy) * s), 0.3f * b.r * f.u,
            {1, 0.85f, 0.45f, 0.45f * std::exp(-dist / 0.35f)}, 0.9f);
}

struct Squash {
  float hop = 0, sx = 1, sy = 1, angle = 0;
};

// A shaken present squashes, hops with a turn and settles.
Squash shaken(const Present& p, double t) {
  Squash s;
  float u = static_cast<float>(t - p.shaken_t);
  if (u < 0 || u >= 0.9f) return s;
  if (u < 0.08f) {
    s.sx = 1 + 0.1f * u / 0.08f;
    s.sy = 1 - 0.1f * u / 0.08f;
  } else if (u < 0.58f) {
    float v = 2 * (u - 0.08f);
    // Negative is up, since y grows downwards; the top of the hop is 0.045 units at v = 0.5. The
    // turn goes one way and then back, and is 0 again on landing.
    s.hop = -0.045f * std::sin(kPi * v);
    s.sx = 0.95f;
    s.sy = 1.06f;
    s.angle = 6 * std::sin(kTwoPi * v);
  } else {
    float v = (u - 0.58f) / 0.32f;
    float q = 0.08f * std::exp(-4 * v) * std::cos(12 * v);
    s.sx = 1 + q;
    s.sy = 1 - q;
  }
  return s;
}

// Called before the body is drawn, so the body covers the ears' lower ends. The ears follow the
// hop but not the stretch. Multiplying the angle and the anchor by the side makes the two ears
// mirror each other.
void teddy_ears(const Frame& f, const Present& p, float hop) {
  const double q = f.t - p.squeak_t;
  const float wiggle = q >= 0 && q < 1.4 ? static_cast<float>(38 * std::sin(17 * q) * std::exp(-2.4 * q)) : 0;
  for (int side : {-1, 1}) {
    float ex, ey, er;
    decor::teddy_ear(p.x, p.w, p.h, p.y, side, &ex, &ey, &er);
    const int size = std::max(4, static_cast<int>(std::ceil(2.2f * er * f.u)));
    const float fs = static_cast<float>(side);
    gpu::sprite(key_lvl("tear", size), size, size, paint_teddy_ear_sprite, f.px(ex - 0.35f * er * fs),
                f.py(ey + 0.75f * er + hop), static_cast<float>(size), static_cast<float>(size), wiggle * fs,
                0.5f - 0.16f * fs, 0.84f, 1);
  }
}

void draw_present(const Frame& f, const Present& p) {
  const bool unwrapped = g_fest.unwrapped;
  const decor::Rect r = decor::present_bounds(p.kind, p.x, p.w, p.h, p.y, unwrapped);
  const int pw = static_cast<int>(std::ceil((r.right - r.left) * f.u)) + 2;
  const int ph = static_cast<int>(std::ceil((r.bottom - r.top) * f.u)) + 2;
  // The present's floor point as a share of its texture. Stretching and turning happen about it,
  // so a squashed present keeps its foot on the ground.
  const float ax = (p.x - r.left) * f.u / static_cast<float>(pw), ay = (p.y - r.top) * f.u / static_cast<float>(ph);
  const Squash s = shaken(p, f.t);
  if (p.kind == teddy) teddy_ears(f, p, s.hop);
  const float u = f.u, level = snow_level();
  const Present look = p;
  auto painter = [look, u, r, unwrapped, level](plutovg_canvas_t* c, int, int) {
    plutovg_canvas_scale(c, u, u);
    plutovg_canvas_translate(c, -r.left, -r.top);
    // The frame draws a teddy's ears as pictures of their own, so they can wiggle.
    decor::paint_present(c, look.x, look.w, look.h, look.y, look.paper, look.ribbon, look.bow, look.kind,
                         unwrapped, look.kind != teddy, level);
  };
  gpu::sprite(present_key(p, unwrapped, u), pw, ph, painter, f.px(p.x), f.py(p.y + s.hop), pw * s.sx, ph * s.sy,
              s.angle, ax, ay, 1);
}

}  // namespace

void draw_ornaments(const Frame& f) {
  const Bauble* held = dragged_ornament();
  for (const Bauble& b : L.baubles) {
    // The held ornament is left to draw_held_and_falling, which draws it at the pointer above the
    // lights.
    if (&b == held) continue;
    draw_bauble_free(b, f.px(b.x + f.wob), f.py(b.y), f.u, ornament_angle(b, f.t), 1, ornament_scale(b, f.t));
  }
  // A second pass, so that no neighbouring ornament drawn later covers a reflection.
  for (const Bauble& b : L.baubles)
    if (&b != held && b.kind == bauble) reflections(f, b);
}

void draw_lights(const Frame& f) {
  const float u = f.u;
  const int bw = std::max(3, static_cast<int>(std::lround(0.0105f * u)));
  const int bh = std::max(4, static_cast<int>(std::lround(0.0165f * u)));
  for (const Light& l : L.lights) {
    const float lv = reveal(l, f.t) * l.level, z = std::min(lv, 1.0f);
    const gpu::RGBA c = light_color(l);
    // Blends from an unlit to a lit colour by z, with a little white added at full light. A
    // channel of 0.5 goes from 0.15 when off to 0.59 when on.
    auto lit = [z](float k) { return 0.3f * k + z * (k + 0.18f * (1 - k) - 0.3f * k); };
    const float x = f.px(l.x + f.wob), y = f.py(l.y);
    gpu::sprite_tint("bulb", bw, bh, paint_bulb, x, y, static_cast<float>(bw), static_cast<float>(bh), l.tilt, 0.5f,
                     0, {lit(c.r), lit(c.g), lit(c.b), 1});
    if (lv <= 0.02f) continue;
    // The bulb picture is anchored at its top, so the glow centre is moved 0.55 of its height
    // along the tilt to sit inside the glass.
    const float hx = x - std::sin(l.tilt * kDeg) * 0.55f * bh, hy = y + std::cos(l.tilt * kDeg) * 0.55f * bh;
    gpu::glow(hx, hy, (0.4f * lv + 0.7f) * 0.042f * u, {c.r, c.g, c.b, lv > 1.5f ? 0.75f : 0.5f * lv}, 0.8f);
    gpu::glow(hx, hy, 0.45f * bh, {1, 1, 0.95f, 0.75f * z}, 1);
  }
  for (const Mote& m : g_motes) {
    const float a = static_cast<float>(f.t - m.born);
    float k = std::clamp(1 - a / m.life, 0.0f, 1.0f);
    // Fades in over the first third of a second. A mote not yet born has a negative age and would
    // otherwise get full strength from the clamp above.
    if (3 * a < 0) k = 0;
    else if (3 * a <= 1) k *= 3 * a;
    const float x = f.px(m.x + 0.008f * std::sin(2 * a + m.phase) + f.wob), y = f.py(m.y - 0.025f * a);
    gpu::glow(x, y, 0.01f * u, {m.color.r, m.color.g, m.color.b, 0.55f * k}, 1);
    gpu::dot(x, y, 0.0022f * u, {1, 1, 0.95f, 0.9f * k});
  }
  for (const Glint& g : g_glints) {
    const float p = static_cast<float>(f.t - g.born) / g.life, s = std::sin(kPi * p);
    // Negated so that a NaN, which a zero life gives at the moment of birth, is dropped together
    // with ages outside the life.
    if (!(p >= 0 && p <= 1)) continue;
    const int m = std::max(6, static_cast<int>(g.size * u));
    gpu::sprite_tint("sparkle", m, m, paint_sparkle, f.px(g.x + f.wob), f.py(g.y), m * s, m * s, 40 * p + g.rot, 0.5f,
                     0.5f, {1, 0.98f, 0.9f, s});
  }
}

void draw_held_and_falling(const Frame& f) {
  // start_place parks a new ornament at -1, so the height test hides it until the first drag step
  // brings it to the pointer.
  if (const Bauble* b = dragged_ornament(); b && g_drag_y > -0.5f && !g_out)
    draw_bauble_free(*b, f.px(g_drag_x + f.wob), f.py(g_drag_y), f.u, g_drag_swing, 1, 1);
  // A fallen ornament has left L.baubles and is drawn from the copy in g_falls. It is opaque down
  // to y 0.86, half faded at 0.89 and gone at 0.92.
  for (const Fall& k : g_falls)
    draw_bauble_free(k.orn, f.px(k.x), f.py(k.y), f.u, k.rot, std::clamp(1 - (k.y - 0.86f) / 0.06f, 0.0f, 1.0f), 1);
}

void draw_presents(const Frame& f) {
  if (!O.presents) return;
  std::vector<int> order(L.presents.size());
  std::iota(order.begin(), order.end(), 0);
  // A larger y stands nearer the viewer and is drawn later. Indices are sorted rather than the
  // list itself, because g_pdrag and hit codes refer to places in L.presents.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) { return L.presents[a].y < L.presents[b].y; });
  for (int i : order) {
    if (i == g_pdrag && g_out) continue;  // carried out of the window
    draw_present(f, L.presents[i]);
  }
}

}  // namespace tree
