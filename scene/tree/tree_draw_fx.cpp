// The light effects of a frame: shooting stars, the topper with its halo and rays, poofs, front snow,
// falling snow clumps and sparks.
#include "scene/tree/tree_draw.h"

#include <algorithm>
#include <cmath>

#include <plutovg.h>

#include "render/gpu.h"
#include "scene/decor/decor.h"
#include "scene/festdays.h"
#include "scene/tree/tree_draw_internal.h"
#include "scene/tree/tree_internal.h"
#include "scene/tree/tree_paint.h"

namespace tree {

namespace {

constexpr int kTopperMargin = 2;  // pixels around the topper's 0.132 so its edge is not cut

// The topper's flash after a click or a melody beat: 1 at the beat, fading over 1.5 s.
float beat_flash(double t, double* since) {
  *since = t - g_star_t;
  // At 1.5 s the flash is down to about 0.02, so the cut does not show. since is set in either
  // case, and a beat still ahead of the clock gives 0.
  return *since >= 0 && *since < 1.5 ? static_cast<float>(std::exp(-2.5 * *since)) : 0;
}

// These toppers get the bluish white tones, both in the halo and rays behind and in the glow on
// top.
bool cold_topper() { return O.topper == 1 || O.topper == 4; }

void shooting_stars(const Frame& f) {
  for (const Shooting& s : g_shooting) {
    const float a = static_cast<float>(f.t - s.born);
    // Fades out over 1.2 s, while the lines below ramp it up during the first eighth of a second;
    // a star not yet born gets 0.
    float k = std::clamp(1 - a / 1.2f, 0.0f, 1.0f);
    if (8 * a < 0) k = 0;
    else if (8 * a <= 1) k *= 8 * a;
    for (int i = 0; i < 10; ++i) {
      const float fi = static_cast<float>(i);
      // The trail is worked out from the velocity rather than stored: ten dots at steps of 0.012 s
      // back along the path, shrinking from 0.007 to 0.0025 units and fading on the way.
      gpu::dot(f.px(s.x - 0.012f * fi * s.vx), f.py(s.y - 0.012f * fi * s.vy), (0.007f - 0.0005f * fi) * f.u,
               {1, 0.97f, 0.85f, 0.8f * (1 - fi / 10) * k});
    }
    gpu::glow(f.px(s.x), f.py(s.y), 0.022f * f.u, {1, 0.95f, 0.8f, k}, 1);
  }
}

}  // namespace

void draw_sky(const Frame& f) {
  shooting_stars(f);
  double st;
  const float e = beat_flash(f.t, &st);
  const float x = f.px(kAxis + f.wob), y = f.py(kTopperY);
  const gpu::RGBA tone = cold_topper() ? gpu::RGBA{0.8f, 0.88f, 1, 0} : O.topper == 2 ? gpu::RGBA{1, 0.55f, 0.5f, 0}
                                                                                      : gpu::RGBA{1, 0.8f, 0.35f, 0};
  const bool christmas = g_fest.kind == festdays::christmas;
  const float r0 = christmas ? 2.9f : 2.3f, bonus = christmas ? 0.15f : 0;
  // The cap matters during a flash. At rest the Christmas halo reaches at most 0.06 * 3.05 = 0.183
  // units, while a full flash would ask for up to 0.255.
  gpu::glow(x, y, std::min(0.18721f, 0.06f * (0.15f * wave(f.t, 1.7) + r0 + 1.2f * e)) * f.u,
            {tone.r, tone.g, tone.b, (O.topper == 2 ? 0.25f : 0.42f) + bonus + 0.3f * e}, 0.85f);
  if (O.topper == 2) return;
  const int rw = std::max(3, static_cast<int>(0.01f * f.u)), rh = std::max(8, static_cast<int>(0.174f * f.u));
  const gpu::RGBA ray = cold_topper() ? gpu::RGBA{0.88f, 0.94f, 1, 0} : gpu::RGBA{1, 0.92f, 0.65f, 0};
  // Each ray picture is centred on the topper and reaches out both ways, so eight of them at 22.5
  // degree steps fill the circle with sixteen arms. Odd ones are shorter.
  for (int i = 0; i < 8; ++i) {
    float length = (i % 2 == 0 ? 1 : 0.72f) * (1 + 0.25f * e) * (O.topper == 3 ? 1.3f : 1);
    // The turn of 7 degrees a second is wrapped in double before it becomes a float, so it stays
    // smooth after a long run.
    gpu::sprite_tint("ray", rw, rh, paint_ray, x, y, static_cast<float>(rw), rh * length, 22.5f * i + static_cast<float>(std::fmod(7 * f.t, 360.0)), 0.5f,
                     0.5f, {ray.r, ray.g, ray.b, 0.22f + 0.1f * wave(f.t, 1.3, static_cast<float>(i)) + 0.3f * e});
  }
}

void draw_topper(const Frame& f) {
  double st;
  const float e = beat_flash(f.t, &st);
  // The flash strength also damps the pulse, so the topper swells and shrinks by at most 14% and
  // comes to rest with the flash.
  const float pulse = e > 0 ? 1 + 0.14f * e * static_cast<float>(std::sin(18 * st)) : 1;
  const int inner = std::max(8, static_cast<int>(std::ceil(0.132f * f.u)));
  const int ts = inner + 2 * kTopperMargin;
  const int topper = O.topper;
  auto painter = [inner, topper](plutovg_canvas_t* c, int, int) {
    plutovg_canvas_translate(c, kTopperMargin, kTopperMargin);
    // Scales so that the topper's 0.132 units fill the inner square, which leaves the margin free
    // all round. The centre at 0.066 is then also the sprite's centre, about which it turns and
    // pulses.
    plutovg_canvas_scale(c, inner / 0.132f, inner / 0.132f);
    decor::paint_topper(c, topper, 0.066f, 0.066f);
  };
  const float x = f.px(kAxis + f.wob), y = f.py(kTopperY);
  gpu::sprite(key("top", topper), ts, ts, painter, x, y, ts * pulse, ts * pulse,
              topper == 2 ? 0 : 2 * wave(f.t, 0.8), 0.5f, 0.5f, 1);
  const gpu::RGBA glow = cold_topper() ? gpu::RGBA{0.92f, 0.96f, 1, 0}
                         : topper == 2 ? gpu::RGBA{1, 0.8f, 0.8f, 0}
                                       : gpu::RGBA{1, 0.98f, 0.85f, 0};
  gpu::glow(x, y, 0.033f * f.u, {glow.r, glow.g, glow.b, 0.45f + 0.25f * wave(f.t, 2.3)}, 1);
}

void draw_effects(const Frame& f) {
  const float u = f.u;
  for (const Poof& p : g_poofs) {
    // A poof lasts 0.6 s. As k falls from 1 to 0, its ring of eight dots widens to 0.05 units and
    // fades.
    const float k = 1 - static_cast<float>(f.t - p.born) / 0.6f;
    if (k <= 0) continue;
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4;
      gpu::dot(f.px(p.x + std::cos(a) * 0.05f * (1 - k)), f.py(p.y + std::sin(a) * 0.05f * (1 - k)), 0.012f * u,
               {1, 1, 1, 0.7f * k});
    }
  }
  draw_flakes(f, true);
  for (const Clump& c : g_clumps) {
    // A clump waits in the list until its start time. Once falling, it fades between y 0.86 and
    // 0.92 like a falling ornament.
    if (f.t < c.start) continue;
    const float k = std::clamp(1 - (c.y - 0.86f) / 0.06f, 0.0f, 1.0f);
    gpu::dot(f.px(c.x), f.py(c.y), 2 * c.size * u, {0.95f, 0.97f, 1, 0.45f * k});
    gpu::dot(f.px(c.x), f.py(c.y), c.size * u, {1, 1, 1, 0.95f * k});
  }
  for (const Spark& s : g_sparks) {
    const float k = 1 - static_cast<float>(f.t - s.born) / s.life;
    // The birth test is needed on its own, because a spark not yet born has k above 1 and would be
    // drawn too bright.
    if (f.t < s.born || k <= 0) continue;  // not out yet, or burnt out
    const float x = f.px(s.x + f.wob), y = f.py(s.y);
    gpu::glow(x, y, 2.2f * s.size * u, {s.color.r, s.color.g, s.color.b, 0.6f * k}, 0.8f);
    gpu::dot(x, y, 0.7f * s.size * u, {1, 1, 0.95f, k});
  }
}

}  // namespace tree
