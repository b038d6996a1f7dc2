// The moving side of the festival scenes: particles, glints, gold dust, shooting stars, fireworks and the
// effects of a click. Every random draw comes from the scenes' one generator, in a fixed order.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/festdays.h"
#include "scene/motifs/motifs.h"
#include "scene/motifs/motifs_geometry.h"
#include "scene/motifs/motifs_internal.h"

namespace {

using motifs::g_scene;
using motifs::pick;
using motifs::uniform;

constexpr size_t kMaxParts = 600;   // a new particle is dropped once more than this many are alive
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// draw_shoots fades a star over the same 1.4 s, so change both together.
constexpr double kShootLife_s = 1.4;
// The drawing gives each candle 0.65 s, so this is the length of nine such steps.
constexpr float kMenorahLockout_s = 5.85f;  // a new night only once the last lighting is nearly done

using motifs::geometry::kCoins;
using motifs::geometry::kRangoliX;
using motifs::geometry::kRangoliY;
using scene::kAxis;

// Positions and speeds are in scene units and units per second, with negative vy going up. The
// birth time is the scene clock, so age is 0 in the frame that creates the particle.
void spawn(int kind, float x, float y, float vx, float vy, float life, float size, gpu::RGBA color) {
  motifs::State& s = g_scene;
  // This check comes before the two draws, so a dropped particle uses no random numbers.
  if (s.parts.size() > kMaxParts) return;
  float phase = uniform(0, 6.28f);
  float spin = uniform(-3, 3);
  s.parts.push_back({x, y, vx, vy, s.t, life, size, phase, spin, color, kind});
}

// The first 30 sparks form an even ring, 12 degrees apart with a little jitter, at nearly equal
// speed. The other 22 fly at random angles and lower speeds to fill the middle. Every fifth spark
// is near white.
void firework(float x, float y) {
  gpu::RGBA c = motifs::festive(static_cast<int>(uniform(0, 5.99f)));
  for (int k = 0; k < 52; ++k) {
    bool ring = k < 30;
    float angle = ring ? kTwoPi * static_cast<float>(k) / 30 : uniform(0, kTwoPi);
    angle += uniform(-0.05f, 0.05f);
    float speed = ring ? uniform(0.17f, 0.21f) : uniform(0.04f, 0.15f);
    gpu::RGBA color = k % 5 == 0 ? gpu::RGBA{1, 1, 0.9f, 1} : c;
    // Each value is drawn in a statement of its own. C++ leaves the evaluation order of function
    // arguments open, so draws inside the call to spawn could come in a different order from one
    // compiler to another.
    float size = uniform(0.0045f, 0.0068f);
    float life = uniform(1.4f, 2.1f);
    spawn(motifs::spark, x, y, speed * std::cos(angle), speed * std::sin(angle), life, size, color);
  }
  // The flash at the centre is a large, still spark that lasts just 0.35 s.
  spawn(motifs::spark, x, y, 0, 0, 0.35f, 0.022f, {1, 0.95f, 0.8f, 1});
}

// Takes exactly one draw whichever blossom is set, and mixes two shades: white tones for 1, red
// for 2 and pink for the rest.
gpu::RGBA petal_color() {
  float u = uniform(0, 1);
  switch (g_scene.opt.blossom) {
    case 1: return u < 0.5f ? gpu::RGBA{1, 1, 1, 1} : gpu::RGBA{1, 0.93f, 0.95f, 1};
    case 2: return u < 0.6f ? gpu::RGBA{0.92f, 0.18f, 0.28f, 1} : gpu::RGBA{1, 0.5f, 0.55f, 1};
    default: return u < 0.6f ? gpu::RGBA{1, 0.78f, 0.85f, 1} : gpu::RGBA{1, 0.95f, 0.97f, 1};
  }
}

// A random point on a shiny part of the scene; false (and no draw) when the scene has nothing to pick.
bool gold_point(int motif, float* x, float* y) {
  const motifs::Options& o = g_scene.opt;
  if (motif == motifs::hanukkah) {
    // Cutting 0 to 9.99 down to a whole number gives ten nearly equal chances: six for an arm, two
    // for a cup, one for the stem (8) and one for the foot (9).
    int k = static_cast<int>(uniform(0, 9.99f));
    if (k <= 5) {  // an arm
      float r = 0.034f + 0.068f * static_cast<float>(static_cast<int>(uniform(0, 3.99f)));
      // The angle stops 0.05 radians short of both ends of the half circle, which keeps the point
      // off the arm's tips.
      float a = uniform(0.05f, 3.0915928f);
      *x = kAxis + r * std::cos(a);
      *y = 0.516f + r * std::sin(a);
    } else if (k <= 7) {  // a cup, the shamash's (-1) or a candle's
      int j = static_cast<int>(uniform(0, 8.99f)) - 1;
      *x = motifs::candle_x(j);
      *y = j < 0 ? 0.419f : 0.504f;
      *x += uniform(-0.012f, 0.012f);
    } else {  // the stem or the foot
      // One draw serves both parts: the foot uses the full 0.07 to either side, while the stem
      // uses 0.15 of it, about 0.01.
      float d = uniform(-0.07f, 0.07f);
      *x = kAxis + (k == 8 ? 0.15f * d : d);
      *y = k == 8 ? uniform(0.45f, 0.86f) : uniform(0.89f, 0.92f);
    }
    return true;
  }
  if (motif == motifs::diwali) {
    if (uniform(0, 1) < 0.5f) {  // about the star lantern's body, also when it is off
      float a = uniform(0, 6.28f);
      float r = uniform(0.02f, 0.10f);
      *x = kAxis + r * std::cos(a);
      *y = 0.265f + r * std::sin(a);
    } else {
      std::vector<motifs::Flame> lamps = motifs::diwali_diyas();
      const motifs::Flame& l = lamps[pick(static_cast<int>(lamps.size()))];
      *x = l.x + uniform(-0.03f, 0.03f);
      *y = l.y - 0.006f;
    }
    return true;
  }
  // The last draw is made only when the crescent is shown. In the other four cases out of ten the
  // point falls through to a lantern.
  if (motif == motifs::ramadan && o.crescent && uniform(0, 1) < 0.6f) {
    float a = uniform(1.2f, 5.2f);
    *x = 0.34f + 0.112f * std::cos(a);
    *y = 0.15f + 0.112f * std::sin(a);
    return true;
  }
  std::vector<motifs::Lantern> ls = motifs::lanterns(motif);
  if (ls.empty()) return false;
  const motifs::Lantern& l = ls[pick(static_cast<int>(ls.size()))];
  motifs::LanternBody b = motifs::lantern_body(l);
  // A Ramadan point lies within the body, 0.02 below its top to 0.03 above its bottom, and within
  // 0.7 of its half width.
  if (motif == motifs::ramadan) {
    *x = l.x + 0.7f * uniform(-b.half_width, b.half_width);
    *y = l.y + l.rope + 0.02f + uniform(0, 1) * (b.height - 0.05f);
  } else {  // the lantern's caps
    *x = l.x + uniform(-0.03f, 0.03f) * l.scale;
    *y = l.y + l.rope + l.scale * (uniform(0, 1) >= 0.5f ? 0.17f : 0.008f);
  }
  return true;
}

// --- per frame ---

void move_parts(float dt) {
  motifs::State& s = g_scene;
  for (motifs::Part& p : s.parts) {
    float age = static_cast<float>(s.t - p.born);
    switch (p.kind) {
      case motifs::spark:
        // The max matters on a very long frame: with dt above 1.11 s the factor would go negative
        // and throw the spark backwards.
        p.vx *= std::max(0.0f, 1 - 0.9f * dt);
        // Gravity pulls downward, since y grows that way, and drag is a little weaker than
        // sideways.
        p.vy = (p.vy + 0.16f * dt) * std::max(0.0f, 1 - 0.6f * dt);
        break;
      case motifs::blossom_petal:
      case motifs::marigold_petal:
        // The sideways speed is set afresh each frame from a sine and not built up, so a petal
        // sways about its path, and the vx given to spawn has no effect on petals, embers or
        // motes. The fall speed stays as spawned.
        p.vx = 0.012f * std::sin(2.2f * age + p.phase);
        p.phase += p.spin * dt;
        break;
      case motifs::ember:
      case motifs::mote: p.vx = 0.006f * std::sin(3 * age + p.phase); break;
      default: break;
    }
    p.x += p.vx * dt;
    p.y += p.vy * dt;
  }
  // Particles go when their life is over or they leave by the top or bottom. The sides are not
  // checked, so one that drifts out there lives on until its time ends.
  std::erase_if(s.parts, [&](const motifs::Part& p) { return s.t - p.born > p.life || p.y > 1.02f || p.y < -0.05f; });
}

void move_shoots(float dt) {
  motifs::State& s = g_scene;
  // Trail motes are left only while the count of sixtieths of a second is even, which at 60 frames
  // a second is about every other frame.
  bool trail = static_cast<long long>(60 * s.t) % 2 == 0;
  for (motifs::Shoot& sh : s.shoots) {
    sh.x += sh.vx * dt;
    sh.y += sh.vy * dt;
    // spawn adds to parts, not to shoots, so the list being walked here is not changed.
    if (trail) spawn(motifs::mote, sh.x, sh.y, 0, 0, 0.6f, 0.003f, {1, 0.95f, 0.8f, 1});
  }
  std::erase_if(s.shoots, [&](const motifs::Shoot& sh) { return s.t - sh.born > kShootLife_s; });
}

void add_glints(int motif, float dt) {
  motifs::State& s = g_scene;
  s.glint_acc += dt * (motif == motifs::hanukkah ? 7.0f : 5.0f);
  // The accumulator carries fractions over and makes up for long frames: 0.5 s at 7 a second adds
  // 3.5, which gives three glints and leaves 0.5.
  while (s.glint_acc > 1) {
    s.glint_acc -= 1;
    float x = 0, y = 0;
    // The unit has already been taken off, so a scene with no point to offer skips a glint and the
    // loop still ends.
    if (!gold_point(motif, &x, &y)) continue;
    float life = uniform(0.45f, 0.95f);
    float size = uniform(0.02f, 0.038f);
    float rot = uniform(0, 45);
    s.glints.push_back({x, y, s.t, life, size, rot});
  }
  std::erase_if(s.glints, [&](const motifs::Glint& g) { return s.t - g.born > g.life; });
}

void add_gold_dust(int motif, float dt) {
  motifs::State& s = g_scene;
  s.dust_acc += dt;
  if (s.dust_acc <= 0.3f) return;
  // The timer goes to zero instead of keeping the remainder, so a long frame yields one mote and
  // no burst.
  s.dust_acc = 0;
  float x = 0, y = 0;
  if (!gold_point(motif, &x, &y)) return;
  float size = uniform(0.0018f, 0.003f);
  float life = uniform(2, 3.5f);
  float vy = -uniform(0.012f, 0.028f);
  spawn(motifs::mote, x, y, 0, vy, life, size, {1, 0.84f, 0.42f, 1});
}

// The height is drawn before the place across; swapping them would change the sequence of random
// draws. The limits set the band of sky for the scene.
void launch_firework(float y0, float y1) {
  float y = uniform(y0, y1);
  float x = uniform(0.12f, 0.62f);
  firework(x, y);
}

void emit_hanukkah() {
  motifs::State& s = g_scene;
  // spawn is one timer shared by the scenes' emitters. With embers off it keeps growing, so the
  // first ember comes at once when they are turned on.
  if (!s.opt.embers || s.spawn <= 0.35f) return;
  s.spawn = 0;
  std::vector<motifs::Flame> flames = motifs::lit_flames(motifs::hanukkah);
  // The timer is already reset, so with no flame burning the next try is 0.35 s later and not on
  // the next frame.
  if (flames.empty()) return;
  const motifs::Flame& f = flames[pick(static_cast<int>(flames.size()))];
  float size = uniform(0.0018f, 0.003f);
  float life = uniform(1, 2);
  float vy = -uniform(0.02f, 0.045f);
  spawn(motifs::ember, f.x, f.y - 0.03f, 0, vy, life, size, {1, 0.65f, 0.25f, 1});
}

void emit_diwali() {
  motifs::State& s = g_scene;
  // Marigold petals start at y 0.07 with no push of their own sideways; move_parts adds the sway.
  if (s.opt.garland && s.spawn > 1.1f) {
    s.spawn = 0;
    gpu::RGBA c = uniform(0, 1) < 0.5f ? gpu::RGBA{1, 0.55f, 0.08f, 1} : gpu::RGBA{1, 0.8f, 0.15f, 1};
    float size = uniform(0.008f, 0.012f);
    float vy = uniform(0.03f, 0.05f);
    float x = uniform(0.04f, 0.70f);
    spawn(motifs::marigold_petal, x, 0.07f, 0, vy, 22, size, c);
  }
  if (s.opt.fw > 0 && s.t > s.next_fx) {
    // Rockets come every 1 to 2.2 s on the festival itself, every 2.5 to 5 s at level 2 or higher,
    // and otherwise every 9 to 18 s. One draw is made in each case.
    float wait = s.fest == festdays::diwali && s.fest_fw ? uniform(1, 2.2f)
                 : s.opt.fw >= 2                        ? uniform(2.5f, 5)
                                                        : uniform(9, 18);
    s.next_fx = s.t + wait;
    launch_firework(0.16f, 0.34f);
  }
}

void emit_ramadan() {
  motifs::State& s = g_scene;
  // Motes rise from the middle of a random lantern, within 0.6 of its half width, so they seem to
  // come from its light.
  if (s.spawn > 0.45f) {
    s.spawn = 0;
    std::vector<motifs::Lantern> ls = motifs::lanterns(motifs::ramadan);
    if (!ls.empty()) {
      const motifs::Lantern& l = ls[pick(static_cast<int>(ls.size()))];
      motifs::LanternBody b = motifs::lantern_body(l);
      float size = uniform(0.0022f, 0.0035f);
      float life = uniform(2, 3.5f);
      float vy = -uniform(0.015f, 0.03f);
      float x = l.x + 0.6f * uniform(-b.half_width, b.half_width);
      spawn(motifs::mote, x, l.y + l.rope + b.centre, 0, vy, life, size, {1, 0.85f, 0.5f, 1});
    }
  }
  if (s.opt.shoot && s.t > s.next_fx) {
    // The next time is counted from now, so a long pause brings one star and not all the missed
    // ones.
    s.next_fx = s.t + uniform(10, 22);
    float x = uniform(0.05f, 0.35f);
    float y = uniform(0.03f, 0.15f);
    float vx = uniform(0.3f, 0.45f);
    float vy = uniform(0.1f, 0.18f);
    s.shoots.push_back({x, y, vx, vy, s.t});
  }
}

void emit_lunar() {
  motifs::State& s = g_scene;
  if (s.opt.petals && s.spawn > 0.55f) {
    s.spawn = 0;
    float x = uniform(0.02f, 0.72f);
    gpu::RGBA c = petal_color();
    float size = uniform(0.007f, 0.01f);
    float vy = uniform(0.025f, 0.04f);
    // branch_y gives the branch's height at this x, so the petal comes loose just below the wood.
    spawn(motifs::blossom_petal, x, motifs::branch_y(x) + 0.01f, 0, vy, 30, size, c);
  }
  // Unlike Diwali, this scene has no everyday fireworks: they need both the festival and its
  // fireworks flag.
  if (s.fest == festdays::lunar && s.fest_fw && s.t > s.next_fx) {
    s.next_fx = s.t + uniform(1, 2.2f);
    launch_firework(0.14f, 0.30f);
  }
}

// --- clicks ---

// A poked lantern swings and flares and throws sparks from its body: 3, or 0 when no lantern is hit.
int click_lanterns(int motif, float x, float y) {
  motifs::State& s = g_scene;
  std::vector<motifs::Lantern> ls = motifs::lanterns(motif);
  // The first lantern in list order that contains the point wins. The bound on lpoke keeps the
  // stamps inside the state, as lbright is written with the same index.
  for (size_t i = 0; i < ls.size() && i < s.lpoke.size(); ++i) {
    const motifs::Lantern& l = ls[i];
    motifs::LanternBody b = motifs::lantern_body(l);
    float top = l.y + l.rope;
    // The test uses the lantern at rest and ignores its swing, so the target does not move under
    // the pointer.
    if (std::fabs(x - l.x) >= b.half_width || y <= top || y >= top + b.height) continue;
    s.lpoke[i] = s.lbright[i] = s.t;
    gpu::RGBA c = motif == motifs::lunar ? gpu::RGBA{1, 0.82f, 0.3f, 1} : gpu::RGBA{1, 0.88f, 0.55f, 1};
    for (int k = 0; k < 18; ++k) {
      float a = uniform(0, 6.28f);
      float speed = uniform(0.03f, 0.10f);
      float size = uniform(0.0025f, 0.004f);
      float life = uniform(0.8f, 1.4f);
      // The extra -0.03 gives the even burst a slight upward drift.
      spawn(motifs::spark, l.x, top + b.centre, speed * std::cos(a), speed * std::sin(a) - 0.03f, life, size, c);
    }
    return motifs::kClickSoftBell;
  }
  return motifs::kClickNothing;
}

// Small things are tested first: the dreidel, then the coins, then the large area of the menorah,
// which would otherwise take their clicks where they overlap.
int click_hanukkah(float x, float y) {
  motifs::State& s = g_scene;
  if (s.opt.dreidel && std::fabs(x - 0.57f) < 0.035f && y > 0.86f && y < 0.97f) {
    s.dreidel_t = s.t;  // a click during a spin restarts it
    // The factor stays below 4, so the cut gives 0 to 3, an index for the four letters, even if
    // the draw is exactly 1.
    s.dreidel_letter = static_cast<int>(uniform(0, 1) * 3.999f);
    return motifs::kClickSoftBell;
  }
  if (s.opt.coins) {
    for (size_t i = 0; i < std::size(kCoins); ++i) {
      const motifs::geometry::Coin& c = kCoins[i];
      // Doubling the vertical distance makes the target a flat ellipse, 0.03 to either side but
      // just 0.015 up and down, like the coin lying on the table.
      if (std::hypot(x - c.x, 2 * (y - c.y)) >= 0.03f) continue;
      s.coin_t[i] = s.t;
      for (int k = 0; k < 8; ++k) {
        float vy = -uniform(0.05f, 0.12f);
        float vx = uniform(-0.05f, 0.05f);
        spawn(motifs::spark, c.x, c.y - 0.01f, vx, vy, 0.8f, 0.0025f, {1, 0.85f, 0.4f, 1});
      }
      return motifs::kClickBell;
    }
  }
  if (std::fabs(x - kAxis) >= 0.27f || y <= 0.25f || y >= 0.93f) return motifs::kClickNothing;
  if (motifs::night_by_night()) {
    // A click while the candles are still being lit does nothing, so the sequence cannot be cut
    // short or a night skipped.
    if (s.t - s.seq_t < kMenorahLockout_s) return motifs::kClickNothing;
    // Nights run from 1 to 8 and start again: 3 becomes 4, and 8 becomes 1.
    s.night = s.night % 8 + 1;
    motifs::start_lighting();
  } else {
    s.pulse_t = s.t;
  }
  // The flames are asked for after the night or pulse has been updated, so the embers belong to
  // the new state.
  for (const motifs::Flame& f : motifs::lit_flames(motifs::hanukkah)) {
    for (int k = 0; k < 3; ++k) {
      float life = uniform(0.8f, 1.5f);
      float vy = -uniform(0.04f, 0.08f);
      float vx = uniform(-0.01f, 0.01f);
      spawn(motifs::ember, f.x, f.y - 0.03f, vx, vy, life, 0.0026f, {1, 0.7f, 0.3f, 1});
    }
  }
  return motifs::kClickChime;
}

// A click is tried on the lamps first, then on the floor with the rangoli, and anywhere else it
// sets off a firework at that spot.
int click_diwali(float x, float y) {
  motifs::State& s = g_scene;
  std::vector<motifs::Flame> lamps = motifs::diwali_diyas();
  for (size_t i = 0; i < lamps.size() && i < s.diya_flare.size(); ++i) {
    const motifs::Flame& l = lamps[i];
    if (std::fabs(x - l.x) >= 0.04f || std::fabs(y - l.y) >= 0.03f) continue;
    // flame_boost reads this stamp by the same index and makes the lamp's flame flare for 1.5 s.
    s.diya_flare[i] = s.t;
    for (int k = 0; k < 16; ++k) {
      float size = uniform(0.0022f, 0.0035f);
      float life = uniform(0.6f, 1.1f);
      float vy = -uniform(0.08f, 0.18f);
      float vx = uniform(-0.06f, 0.06f);
      spawn(motifs::spark, l.x + 0.03f * l.size, l.y - 0.012f * l.size - 0.02f, vx, vy, life, size,
            {1, 0.78f, 0.3f, 1});
    }
    return motifs::kClickBell;
  }
  if (y > 0.72f) {  // the rangoli throws a ring of sparks
    for (int k = 0; k < 30; ++k) {
      float a = kTwoPi * static_cast<float>(k) / 30;
      float vy = -uniform(0.04f, 0.09f);
      float life = uniform(0.8f, 1.3f);
      // The ring is an ellipse with its height at 0.3 of its width, to match a pattern seen lying
      // on the floor. The sparks get upward speed only, so the ring rises as a whole.
      spawn(motifs::spark, static_cast<float>(kRangoliX) + 0.297f * std::cos(a),
            static_cast<float>(kRangoliY) + 0.0891f * std::sin(a), 0, vy, life, 0.003f,
            motifs::festive(k));
    }
    return motifs::kClickChime;
  }
  firework(x, y);
  return motifs::kClickChime;
}

// The place does not matter for the result: motes scatter around the click and a star is sent off.
// The click does not look at the shooting star option, which governs the timed stars alone.
int click_ramadan(float x, float y) {
  for (int k = 0; k < 30; ++k) {
    float size = uniform(0.002f, 0.004f);
    float life = uniform(0.8f, 1.6f);
    float py = y + uniform(-0.1f, 0.1f);
    float px = x + uniform(-0.12f, 0.12f);
    spawn(motifs::mote, px, py, 0, -0.005f, life, size, {1, 0.95f, 0.75f, 1});
  }
  float sx = uniform(0.05f, 0.25f);
  float sy = uniform(0.03f, 0.12f);
  g_scene.shoots.push_back({sx, sy, 0.4f, 0.14f, g_scene.t});
  return motifs::kClickChime;
}

int click_lunar(float x, float y) {
  // A click near the top counts as a shake. The petals take their x from around the click but
  // their y from the branch, so they fall from the wood and not from the pointer.
  if (y < 0.22f) {  // shaking the branch
    for (int k = 0; k < 28; ++k) {
      float px = x + uniform(-0.15f, 0.15f);
      gpu::RGBA c = petal_color();
      float size = uniform(0.007f, 0.011f);
      float vy = uniform(0.02f, 0.06f);
      float vx = uniform(-0.02f, 0.02f);
      float py = motifs::branch_y(px) + uniform(0, 0.02f);
      spawn(motifs::blossom_petal, px, py, vx, vy, 30, size, c);
    }
    return motifs::kClickSoftBell;
  }
  for (int k = 0; k < 20; ++k) {
    float a = uniform(0, 6.28f);
    float speed = uniform(0.04f, 0.12f);
    float life = uniform(0.7f, 1.2f);
    spawn(motifs::spark, x, y, speed * std::cos(a), speed * std::sin(a), life, 0.003f, {1, 0.8f, 0.25f, 1});
  }
  return motifs::kClickChime;
}

// A range test, so the festival scenes must stay next to each other in the enumeration, with
// hanukkah first and lunar last.
bool festival_scene(int motif) { return motif >= motifs::hanukkah && motif <= motifs::lunar; }

}  // namespace

namespace motifs {

// The clock moves first, so this frame's ages and birth times agree. Old particles move before new
// ones are added, so those made by the emitters stay where they were born until the next frame.
void update(int motif, float dt) {
  State& s = g_scene;
  s.t += dt;
  move_parts(dt);
  move_shoots(dt);
  s.spawn += dt;
  // Particles and shooting stars above this line still move and die in other scenes; only the
  // making of new glints, dust and effects stops.
  if (!festival_scene(motif)) return;
  add_glints(motif, dt);
  add_gold_dust(motif, dt);
  switch (motif) {
    case hanukkah: emit_hanukkah(); break;
    case diwali: emit_diwali(); break;
    case ramadan: emit_ramadan(); break;
    case lunar: emit_lunar(); break;
  }
}

int click(int motif, float x, float y) {
  if (!festival_scene(motif)) return kClickNothing;
  // Lanterns hang in front and get the click first. This works because a miss returns 0, which
  // lets the click go on to the scene's own handler.
  if (int hit = click_lanterns(motif, x, y)) return hit;
  switch (motif) {
    case hanukkah: return click_hanukkah(x, y);
    case diwali: return click_diwali(x, y);
    case ramadan: return click_ramadan(x, y);
    default: return click_lunar(x, y);
  }
}

}  // namespace motifs
