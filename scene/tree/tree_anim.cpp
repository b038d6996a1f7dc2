// Per-frame animation of the tree: lights, snow, the squirrel's visits, fireworks, shooting stars, motes,
// glints, falling ornaments and clumps, sparks, and the busy signal that sets the frame rate.
#include "scene/tree/tree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "scene/festdays.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree_internal.h"

namespace tree {

// Advances the scene clock and whatever moves with it. update() adds the frame time to g_t first,
// so every later step of that frame sees the same time, and an effect's age is g_t minus its
// stored start. Running effects live in the shared vectors below, which clicks fill too. Expired
// entries are erased by their own step, except poofs, which busy() drops. reset_effects() puts
// this state back to its starting values, and init_flakes() must run afterwards for snow to fall
// again.
std::vector<Spark> g_sparks;
std::vector<Flake> g_flakes;
std::vector<Shooting> g_shooting;
std::vector<Mote> g_motes;
std::vector<Glint> g_glints;
std::vector<Fall> g_falls;
std::vector<Poof> g_poofs;
std::vector<Clump> g_clumps;
namespace {

constexpr double kFirstVisit_s = 14, kFirstShoot_s = 9;  // scene clock of the first squirrel and shooting star
constexpr double kNever = -10;                             // an effect time that lies long past
constexpr float kStartBeatY = 0.5f;

}  // namespace

Squirrel g_sq;
double g_sq_next = kFirstVisit_s, g_next_shoot = kFirstShoot_s, g_next_fw = 0;
// Start times on the scene clock. With kNever, the effects are already 10 s old at clock 0, so no
// beat or wave lights up and busy() sees no recent star or shake.
double g_shake_t = kNever, g_star_t = kNever, g_beat_t = kNever, g_wave_t = kNever;
float g_beat_y = kStartBeatY;
float g_beat_dir = 1;

namespace {

constexpr gpu::RGBA kBunt[5] = {
    {1, 0.16f, 0.13f, 1}, {1, 0.55f, 0.1f, 1}, {1, 0.86f, 0.3f, 1}, {0.22f, 0.46f, 1, 1}, {1, 0.38f, 0.6f, 1},
};

// Carry-over between frames: the first holds seconds since the last mote, the second the number of
// glints due.
float g_mote_acc = 0, g_glint_acc = 0;

// Maps the speed option to a factor from 0.48 at 1 to 1.65 at 10; 5 gives exactly 1. Values
// outside 1 to 10 are clamped.
float speed_factor() { return static_cast<float>(std::clamp(O.speed, 1, 10)) * 0.13f + 0.35f; }

// Half-width of one tier at height y, ignoring the tiers around it.
float tier_half_width(const Tier& t, float y) {
  // The max keeps the base of pow from going negative, which would give NaN with this exponent.
  // Above y0 the width is therefore 0; halfway down it is about 0.53 of half_w.
  return t.half_w * std::pow(std::max((y - t.y0) / (t.y1 - t.y0), 0.0f), 0.92f);
}

// A small state machine per light. A lit light waits 1 to 5 timer units, then flashes with a
// chance of one in four or else dims; both states lead back to lit. The timer runs faster with the
// speed option and with the light's own speed. Levels rise at rate 10 but fall at 3.2, so lights
// come on quickly and fade slowly.
void twinkle(Light& l, float c, float dt, float* target, float* rate) {
  l.timer -= c * dt * l.speed;
  if (l.timer <= 0) {
    if (l.state != 0) {
      l.state = 0;
      l.timer = uniform(g_rng, 1, 5);
    } else if (uniform(g_rng, 0, 1) < 0.25f) {
      l.state = 2;  // a flash
      l.timer = uniform(g_rng, 0.1f, 0.18f);
    } else {
      l.state = 1;  // dimmed
      l.timer = uniform(g_rng, 0.15f, 1.1f);
    }
  }
  static constexpr float kTargets[3] = {1.0f, 0.06f, 1.7f};
  *target = kTargets[std::clamp(l.state, 0, 2)];
  *rate = (l.level < *target ? 10.0f : 3.2f) * dt * c;
}

void update_lights(float dt) {
  const double now = g_t;
  const float c = speed_factor();
  for (Light& l : L.lights) {
    float target, rate;
    if (O.blink == kBlinkChase) {
      // Six crests per unit of frac travel towards larger frac; at c = 1 one passes a given light
      // about every 2.4 s. Cubing d narrows the crests, and the target stays between 0.1 and 1.
      float d = static_cast<float>(0.5 * std::cos((6.0 * l.frac - 0.42 * c * now) * 2 * kPi) + 0.5);
      target = 0.9f * d * d * d + 0.1f;
      rate = 14 * dt;
    } else if (O.blink == kBlinkBreathe) {
      target = 0.3f + 0.7f * static_cast<float>(0.5 * std::sin(1.2 * c * now * l.speed + l.phase) + 0.5);
      rate = 8 * dt;
    } else if (O.blink == kBlinkTwinkle) {
      twinkle(l, c, dt, &target, &rate);
    } else {
      target = 0.94f + 0.06f * static_cast<float>(std::sin(6 * now * l.speed + l.phase));
      rate = 6 * dt;
    }
    // Eases towards the target. The cap prevents overshoot on long frames: 14 * 0.1 s would give a
    // step of 1.4 times the distance, but the light just lands on the target.
    l.level += std::min(rate, 1.0f) * (target - l.level);

    double beat = now - g_beat_t;
    // Beat and wave only raise a level, after the easing, so they show at once and then fade
    // through the normal pattern. A light right at g_beat_y gets at least 1.9 at the start and
    // about 1.2 after 0.3 s.
    if (beat >= 0 && beat < 0.6) {
      float q = static_cast<float>(std::exp(-5 * beat));
      float e = std::fabs(l.y - g_beat_y);
      if (e < 0.11f) l.level = std::max(l.level, 0.9f * q * (1 - e / 0.11f) + 1);
    }
    double wave = now - g_wave_t;
    if (wave >= 0 && wave < 1.6) {
      // The wave starts at the height of the topper's burst and runs down to about 1.09 within its
      // 1.6 s.
      float wy = 0.093f + 0.62f * static_cast<float>(wave);
      float e = std::fabs(l.y - wy);
      if (e < 0.06f) l.level = std::max(l.level, 1.8f * (1 - e / 0.06f));
    }
  }
}

// Whether ZORV_SQ brings the first visit forward, looked up once per run.
bool squirrel_env() {
  static const bool set = std::getenv("ZORV_SQ") != nullptr;
  return set;
}

float visit_gap() {
  if (O.squirrel_freq == 1) return uniform(g_rng, 150, 320);
  if (O.squirrel_freq == 3) return uniform(g_rng, 10, 30);
  return uniform(g_rng, 35, 110);
}

void start_visit() {
  const double now = g_t;
  // Picks index 1, 2 or 3, never the top tier 0, so the caller must make sure there are at least
  // four tiers.
  const Tier& t = L.tiers[1 + static_cast<int>(uniform(g_rng, 0, 2.999f))];
  const float d = t.y1 - t.y0;
  g_sq.side = uniform(g_rng, 0, 1) < 0.5f ? -1.0f : 1.0f;
  g_sq.y = t.y0 + uniform(g_rng, 0.5f, 0.85f) * d;
  g_sq.x = kAxis + 0.98f * g_sq.side * tier_half_width(t, g_sq.y);
  g_sq.pose = uniform(g_rng, 0, 1) >= 0.5f ? 1 : 0;
  if (const char* forced = std::getenv("ZORV_SQ"))
    g_sq.pose = static_cast<int>(std::clamp(std::strtol(forced, nullptr, 10), 0L, 1L));
  // Pose 1 sits within the tier instead of at its edge, so both coordinates are drawn again. The
  // side stays set, as squirrel_rect() uses it for either pose.
  if (g_sq.pose == 1) {
    g_sq.y = t.y0 + uniform(g_rng, 0.45f, 0.8f) * d;
    g_sq.x = kAxis + tier_half_width(t, g_sq.y) * uniform(g_rng, -0.55f, 0.55f);
  }
  g_sq.t0 = now;
  g_sq.stay = uniform(g_rng, 5, 8);
  g_sq.scared = false;
  g_sq.blink = -1;
}

void update_squirrel(float dt) {
  const double now = g_t;
  // A negative t0 means that no visit is running; start_visit() sets it to the current clock.
  if (g_sq.t0 < 0) {
    if (squirrel_env() && g_sq_next > 2.5 && now < 3) g_sq_next = 2.5;
    // The visit needs the tiers below the top one; before the first layout build there are none.
    if (now >= g_sq_next && L.tiers.size() >= 4) start_visit();
    return;
  }
  g_sq.blink -= dt;
  // Each blink counts down from 0.14 through zero. The limit is drawn anew every frame, so the
  // next one starts at an irregular moment, 1.5 to 3.5 s past zero.
  if (g_sq.blink < -uniform(g_rng, 1.5f, 3.5f)) g_sq.blink = 0.14f;
  // An escape ends here too: scare_squirrel() just shortens the stay. The gap to the next visit
  // counts from the moment this one ends.
  if (now - g_sq.t0 > g_sq.stay) {
    g_sq.t0 = -1;
    g_sq_next = now + visit_gap();
  }
}

void burst_firework() {
  static constexpr gpu::RGBA kFw[6] = {
      {1, 0.82f, 0.3f, 1}, {1, 0.35f, 0.3f, 1}, {0.45f, 0.75f, 1, 1},
      {0.55f, 1, 0.55f, 1}, {1, 0.55f, 0.85f, 1}, {1, 1, 1, 1},
  };
  const double now = g_t;
  g_next_fw = now + uniform(g_rng, 0.6f, 1.5f);
  gpu::RGBA colour = kFw[static_cast<int>(uniform(g_rng, 0, 5.99f))];
  float cx = uniform(g_rng, 0.1f, 0.64f);
  float cy = uniform(g_rng, 0.08f, 0.32f);
  for (int i = 0; i < 52; ++i) {
    // The first 30 sparks form an even ring, 12 degrees apart with nearly equal speeds; the other
    // 22 fill the inside at random, slower speeds.
    bool ring = i < 30;
    float angle = ring ? kTwoPi * static_cast<float>(i) / 30.0f : uniform(g_rng, 0, kTwoPi);
    angle += uniform(g_rng, -0.05f, 0.05f);
    float speed = ring ? uniform(g_rng, 0.19f, 0.23f) : uniform(g_rng, 0.04f, 0.17f);
    Spark s;
    s.x = cx;
    s.y = cy;
    s.vx = std::cos(angle) * speed;
    s.vy = std::sin(angle) * speed;
    s.born = now;
    s.life = uniform(g_rng, 1.5f, 2.3f);
    s.size = uniform(g_rng, 0.0045f, 0.007f);
    s.color = i % 5 == 0 ? gpu::RGBA{1, 1, 0.9f, 1} : colour;
    g_sparks.push_back(s);
  }
  // One large spark without starting speed lasts 0.35 s and makes the flash at the centre.
  g_sparks.push_back({cx, cy, 0, 0, now, 0.35f, 0.025f, {1, 0.95f, 0.8f, 1}});
}

void update_shooting(float dt) {
  const double now = g_t;
  if (now > g_next_shoot) {
    g_next_shoot = now + uniform(g_rng, 14, 32);
    Shooting s;
    // The star starts on one side and flies towards the other, covering 0.66 across and about 0.19
    // down in its 1.2 s.
    if (uniform(g_rng, 0, 1) < 0.5f) {
      s.x = uniform(g_rng, -0.05f, 0.2f);
      s.vx = 0.55f;
    } else {
      s.x = uniform(g_rng, 0.55f, 0.8f);
      s.vx = -0.55f;
    }
    s.y = uniform(g_rng, 0.02f, 0.14f);
    s.vy = 0.16f;
    s.born = now;
    g_shooting.push_back(s);
  }
  for (Shooting& s : g_shooting) {
    s.x += s.vx * dt;
    s.y += s.vy * dt;
  }
  std::erase_if(g_shooting, [now](const Shooting& s) { return now - s.born > 1.2; });
}

void update_motes(float dt) {
  const double now = g_t;
  g_mote_acc += dt;
  // At most one mote per frame, a little over 0.5 s apart. The check for lights must come before
  // the index is drawn.
  if (g_mote_acc > 0.5f && !L.lights.empty()) {
    g_mote_acc = 0;
    float n = static_cast<float>(L.lights.size());
    // Subtracting 0.001 keeps the index in range: with 80 lights the largest draw is 79.999, which
    // becomes 79.
    const Light& l = L.lights[static_cast<int>(uniform(g_rng, 0, n - 0.001f))];
    Mote m;
    m.x = l.x;
    m.y = l.y;
    m.born = now;
    m.life = uniform(g_rng, 2, 3.5f);
    m.phase = uniform(g_rng, 0, 6.28f);
    m.color = light_color(l);
    g_motes.push_back(m);
  }
  std::erase_if(g_motes, [now](const Mote& m) { return now - m.born > m.life; });
}

void update_falls_and_clumps(float dt) {
  for (Fall& f : g_falls) {
    f.vy += 1.2f * dt;
    f.x += f.vx * dt;
    f.y += f.vy * dt;
    f.rot += 900 * f.vx * dt;
  }
  std::erase_if(g_falls, [](const Fall& f) { return f.y > 0.93f; });
  for (Clump& c : g_clumps) {
    // A clump hangs still until its own start time, which drop_clumps() staggers.
    if (g_t < c.start) continue;
    c.vy += 0.9f * dt;
    c.x += c.vx * dt;
    c.y += c.vy * dt;
  }
  std::erase_if(g_clumps, [](const Clump& c) { return c.y > 0.93f; });
}

void update_flakes(float dt) {
  for (Flake& f : g_flakes) {
    f.y += f.speed * dt;
    // Flakes are reused rather than erased, so their number stays as init_flakes() made it. The
    // margin of 0.02 is wider than the largest radius, 0.0105, so a flake has wholly passed 1
    // before it jumps back up.
    if (f.y > 1.02f) {
      f.y = -0.02f;
      f.x = uniform(g_rng, 0, scene::kWidth);
    }
  }
}

// One glint on an ornament or a garland bead; false when the chosen ornament has no shiny spot.
bool place_glint(Glint* g) {
  const auto& orns = L.baubles;
  if (!orns.empty() && uniform(g_rng, 0, 1) < 0.55f) {
    float n = static_cast<float>(orns.size());
    const Bauble& b = orns[static_cast<std::size_t>(uniform(g_rng, 0, 0.999f) * n)];
    if (b.kind == tinsel) {
      g->x = b.x + uniform(g_rng, -1.1f, 1.1f) * b.r;
      g->y = b.y + uniform(g_rng, 0.4f, 3.2f) * b.r;
      g->size = 1.1f * b.r;
      return true;
    }
    if (b.kind == bauble || b.kind == angel || b.kind == bell || b.kind == icicle) {
      g->x = b.x - 0.38f * b.r;
      g->y = b.y + centre_offset(b) - 0.42f * b.r;
      g->size = 1.5f * b.r;
      return true;
    }
    return false;
  }
  if (L.garlands.empty()) return false;
  const auto& gar = L.garlands[static_cast<int>(uniform(g_rng, 0, 0.999f) * static_cast<float>(L.garlands.size()))];
  // A garland is a flat list of x, y pairs, so point i lies at 2 * i and 2 * i + 1.
  std::size_t points = gar.size() / 2;
  if (points == 0) return false;
  std::size_t i = static_cast<std::size_t>(uniform(g_rng, 0, 0.999f) * static_cast<float>(points));
  g->x = gar[2 * i];
  g->y = gar[2 * i + 1];
  g->size = uniform(g_rng, 0.016f, 0.026f);
  return true;
}

void update_glints(float dt) {
  const double now = g_t;
  float rate = 3.2f;
  if (!L.baubles.empty()) {
    int tinsels = static_cast<int>(std::count_if(L.baubles.begin(), L.baubles.end(),
                                                 [](const Bauble& b) { return b.kind == tinsel; }));
    // Each tinsel adds 1.6 glints per second to the base of 3.2; from five on, the rate stays at
    // 11.2.
    rate = std::min(3.2f + 1.6f * static_cast<float>(tinsels), 11.2f);
  }
  // The fraction carries over: 2.8 glints due give two now and leave 0.8. A try that finds no
  // shiny spot uses up its turn, so the real rate can be lower.
  g_glint_acc += rate * dt;
  while (g_glint_acc > 1) {
    g_glint_acc -= 1;
    Glint g;
    g.life = uniform(g_rng, 0.45f, 0.9f);
    g.rot = uniform(g_rng, 0, 45);
    g.born = now;
    if (place_glint(&g)) g_glints.push_back(g);
  }
  std::erase_if(g_glints, [now](const Glint& g) { return now - g.born > g.life; });
}

void update_sparks(float dt) {
  const double now = g_t;
  for (Spark& s : g_sparks) {
    s.vy += 0.3f * dt;
    s.x += s.vx * dt;
    s.y += s.vy * dt;
    // Drag slows only the sideways motion. The cap keeps the factor from going below 0, so a long
    // frame cannot reverse a spark.
    s.vx *= 1 - std::min(0.8f * dt, 1.0f);
  }
  std::erase_if(g_sparks, [now](const Spark& s) { return now - s.born > s.life; });
}

}  // namespace

// Turns a hue into a bright colour whose channels stay between 0.2 and 1. Whole turns drop out, so
// 0.25 and -0.75 are the same: f6 = 1.5, sector 1, f = 0.5, giving {0.6, 1, 0.2}. The % 6 covers a
// fraction that rounds up to 1, which would otherwise give sector 6.
gpu::RGBA spectrum(float h) {
  float f6 = (h - std::floor(h)) * 6;
  int sector = static_cast<int>(f6) % 6;
  float f = f6 - std::floor(f6);
  float up = 1 - 0.8f * (1 - f), down = 1 - 0.8f * f;
  switch (sector) {
    case 0: return {1, up, 0.2f, 1};
    case 1: return {down, 1, 0.2f, 1};
    case 2: return {0.2f, 1, up, 1};
    case 3: return {0.2f, down, 1, 1};
    case 4: return {up, 0.2f, 1, 1};
    default: return {1, 0.2f, down, 1};
  }
}

gpu::RGBA light_color(const Light& l) {
  // The phase gives each light a fixed shade within its palette; only case 2 changes with the
  // clock.
  float s = 0.5f + 0.5f * std::sin(l.phase);
  switch (O.lights) {
    case 1: return {1, 0.8f + 0.08f * s, 0.46f + 0.16f * s, 1};
    case 2: {
      // The hue moves with the clock; only its fraction matters, so the sum is taken in double.
      double h = 2.0 * l.frac + speed_factor() * 0.06 * g_t;
      return spectrum(static_cast<float>(h - std::floor(h)));
    }
    case 3: return {1, 0.66f + 0.14f * s, 0.18f + 0.18f * s, 1};
    case 4: return {0.8f + 0.12f * s, 0.9f + 0.06f * s, 1, 1};
    case 5: return {1, 0.1f + 0.12f * s, 0.1f + 0.06f * s, 1};
    case 6: return {1, 0.45f + 0.11f * s, 0.06f + 0.06f * s, 1};
    case 7: return {0.25f + 0.2f * s, 1, 0.3f + 0.1f * s, 1};
    case 8: return {0.18f + 0.12f * s, 0.38f + 0.14f * s, 1, 1};
    case 9: return {1, 0.3f + 0.15f * s, 0.6f + 0.1f * s, 1};
    case 10: return {0.66f + 0.1f * s, 0.3f + 0.12f * s, 1, 1};
    default: return kBunt[std::clamp(l.color, 0, 4)];
  }
}

void init_flakes() {
  g_flakes.clear();
  int count = g_fest.kind == festdays::christmas ? 150 : 90;  // more at Christmas
  for (int i = 0; i < count; ++i) {
    Flake f;
    f.front = i % 3 == 0;
    f.r = f.front ? uniform(g_rng, 0.0055f, 0.0105f) : uniform(g_rng, 0.003f, 0.0065f);
    f.x = uniform(g_rng, 0, scene::kWidth);
    f.y = uniform(g_rng, 0, 1);
    f.sway = uniform(g_rng, 0.004f, 0.014f);
    f.phase = uniform(g_rng, 0, kTwoPi);
    // Larger flakes fall faster, which gives depth: radius 0.01 gives 0.072 per second, radius
    // 0.003 only 0.037.
    f.speed = 5 * f.r + 0.022f;
    g_flakes.push_back(f);
  }
}

void update(float dt) {
  g_t += dt;
  const bool tree_shown = O.motif == 0;
  if (!tree_shown) motifs::update(O.motif, dt);
  update_lights(dt);
  // Snow cover grows from nothing to full in 300 s; shake() sets it back to 0.
  if (O.snow) g_snow_amt = std::min(g_snow_amt + dt / 300, 1.0f);
  if (!O.squirrel || !tree_shown)
    g_sq.t0 = -1;
  else
    update_squirrel(dt);
  if (tree_shown) {
    if (g_fest.fireworks && g_t > g_next_fw) burst_firework();
    update_shooting(dt);
    update_motes(dt);
  }
  // The swing follows the drag speed, against its direction. As that speed dies away on the next
  // line, the swing settles back to 0.
  g_drag_swing += std::min(6 * dt, 1.0f) * (-900 * g_drag_vx - g_drag_swing);
  g_drag_vx *= std::max(1 - 8 * dt, 0.0f);
  update_falls_and_clumps(dt);
  if (O.snow) update_flakes(dt);
  update_glints(dt);
  update_sparks(dt);
}

// Besides reporting motion, this is where old poofs are erased, so it has side effects. The
// squirrel counts only in the first and last 0.8 s of its stay; sitting still does not make the
// scene busy.
bool busy() {
  const double now = g_t;
  std::erase_if(g_poofs, [now](const Poof& p) { return now - p.born > 0.6; });
  if (!g_sparks.empty() || !g_clumps.empty() || !g_falls.empty() || dragging() || !g_poofs.empty() ||
      !g_shooting.empty() || now - g_star_t < 1.5 || now - g_shake_t < 3 || now < 3.5)
    return true;
  if (O.motif != 0) return motifs::busy(O.motif);
  if (g_sq.t0 >= 0 && (now - g_sq.t0 < 0.8 || now - g_sq.t0 > g_sq.stay - 0.8)) return true;
  for (const Present& p : L.presents)
    if (now - p.shaken_t < 0.9 || now - p.squeak_t < 1.4) return true;
  return false;
}

void music_note(float v) {
  g_star_t = g_t;
  g_beat_t = g_t;
  g_beat_dir = -g_beat_dir;
  // Higher values light a higher band, since y grows downwards: 0 gives 0.74, 0.5 gives 0.48, 1
  // gives 0.22. Values outside 0 to 1 take the nearer end.
  g_beat_y = v < 0 ? 0.74f : v > 1 ? 0.22f : 0.74f - 0.52f * v;
}

void reset_effects() {
  g_sparks.clear();
  g_flakes.clear();
  g_shooting.clear();
  g_motes.clear();
  g_glints.clear();
  g_falls.clear();
  g_poofs.clear();
  g_clumps.clear();
  g_sq = Squirrel{};
  // These are absolute clock times and g_t is not reset here, so the opening delays hold only if
  // the clock starts again from 0 as well.
  g_sq_next = kFirstVisit_s;
  g_next_shoot = kFirstShoot_s;
  g_next_fw = 0;
  g_shake_t = g_star_t = g_beat_t = g_wave_t = kNever;
  g_beat_y = kStartBeatY;
  g_beat_dir = 1;
  g_mote_acc = g_glint_acc = 0;
}

}  // namespace tree
