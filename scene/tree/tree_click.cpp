// Click effects of the tree: the topper's burst, a present's shake or the teddy's squeak, the squirrel's
// escape, the shake that drops snow clumps, and the hand-over of clicks to a festival scene.
#include "scene/tree/tree.h"

#include <cmath>

#include "scene/motifs/motifs.h"
#include "scene/tree/tree_internal.h"
#include "scene/tree/tree_paint.h"

namespace tree {

namespace {

// Turns hit codes into effects by writing start times and particles into the shared state, which
// update() then moves and busy() reads. click() picks the handler, and each returns kClickNothing
// if nothing started. The squirrel, for one, can be scared just once per visit, and its escape is
// only a shortened stay that update_squirrel() ends. shake() drops the snow cover as clumps, and
// motif_click() passes clicks on when another scene is shown.
int scare_squirrel() {
  if (g_sq.t0 < 0 || g_sq.scared) return kClickNothing;
  g_sq.scared = true;
  g_sq.stay = static_cast<float>(g_t - g_sq.t0) + 0.22f;  // it leaves 0.22 s from now
  return kClickSquirrel;
}

int burst_topper() {
  const double now = g_t;
  g_star_t = g_wave_t = now;
  for (int n = 0; n < 34; ++n) {
    float angle = uniform(g_rng, 0, kTwoPi);
    float speed = uniform(g_rng, 0.1f, 0.42f);
    Spark s;
    s.x = kAxis;
    s.y = 0.093f;
    s.vx = std::cos(angle) * speed;
    // The -0.08 tilts the burst upwards, as y grows downwards.
    s.vy = std::sin(angle) * speed - 0.08f;
    s.born = now;
    s.life = uniform(g_rng, 1, 2);
    s.size = uniform(g_rng, 0.004f, 0.008f);
    s.color = n % 4 == 0 ? gpu::RGBA{1, 1, 1, 1} : spectrum(uniform(g_rng, 0.05f, 0.17f));  // golden hues
    g_sparks.push_back(s);
  }
  return kClickBurst;
}

int poke_present(Present& p) {
  const double now = g_t;
  if (p.kind == teddy) {
    if (now - p.squeak_t < 0.5) return kClickNothing;
    p.squeak_t = now;
    return kClickPresent;
  }
  // Clicks within 0.6 s of the last shake do nothing, so quick clicking cannot pile up confetti.
  if (now - p.shaken_t < 0.6) return kClickNothing;
  p.shaken_t = now;
  for (int k = 0; k < 14; ++k) {
    Spark s;
    s.x = p.x + uniform(g_rng, -0.3f * p.w, 0.3f * p.w);
    s.y = present_top(p);
    s.vx = uniform(g_rng, -0.12f, 0.12f);
    s.vy = uniform(g_rng, -0.32f, -0.14f);
    s.born = now + 0.08;  // the confetti leaves the box a moment later
    s.life = uniform(g_rng, 0.7f, 1.3f);
    s.size = uniform(g_rng, 0.003f, 0.006f);
    s.color = spectrum(uniform(g_rng, 0, 1));
    g_sparks.push_back(s);
  }
  return kClickPresent;
}

void drop_clumps(const Tier& t, int index, float level) {
  std::vector<float> snow_line;
  tier_outline(t, &snow_line, nullptr);
  // Thicker snow gives more and larger clumps: level 0.3 makes 2 per outline point, level 1 makes
  // 4.
  const int per_point = static_cast<int>(3.5f * level) + 1;
  for (std::size_t k = 0; k + 1 < snow_line.size(); k += 2) {
    float px = snow_line[k], py = snow_line[k + 1];
    for (int n = 0; n < per_point; ++n) {
      Clump c;
      c.x = px + uniform(g_rng, -0.012f, 0.012f);
      c.y = py - uniform(g_rng, 0.004f, 0.016f);
      // Clumps drift away from the trunk on average, to the left or right depending on their side.
      c.vx = (px < kAxis ? -0.02f : 0.02f) + uniform(g_rng, -0.05f, 0.05f);
      c.vy = uniform(g_rng, -0.05f, 0.02f);
      c.size = (0.6f * level + 0.6f) * uniform(g_rng, 0.0025f, 0.006f);
      // Each tier starts 0.04 s after the one before, so the snow comes loose from the top down.
      c.start = g_t + uniform(g_rng, 0, 0.25f) + 0.04 * index;
      g_clumps.push_back(c);
    }
  }
}

}  // namespace

int click(int code) {
  if (code == kHitSquirrel) return scare_squirrel();
  if (code == kHitTopper) return burst_topper();
  // The code holds the present's index; the bound keeps a code beyond the current list from
  // reaching past its end.
  if (is_present(code) && code - kHitPresent < static_cast<int>(L.presents.size()))
    return poke_present(L.presents[code - kHitPresent]);
  return kClickNothing;
}

bool shake() {
  // Set before the checks, so the shake itself counts even when no snow falls; the result tells
  // only whether clumps dropped.
  g_shake_t = g_t;
  if (O.motif != motifs::tree || !O.snow) return false;
  // The cover in whole tenths; the small addend keeps 0.3 from rounding down to 0.2.
  const float level = std::floor(g_snow_amt * 10 + 0.001f) / 10;
  if (level <= 0) return false;
  for (int i = 0; i < static_cast<int>(L.tiers.size()); ++i) drop_clumps(L.tiers[i], i, level);
  // Cleared only after all tiers have used the level; update() then builds the cover up again.
  g_snow_amt = 0;
  return true;
}

bool squirrel_rect(float w, float h, int* x, int* y, int* rw, int* rh) {
  if (g_sq.t0 < 0) return false;
  Mapping m = mapping(w, h);
  *x = static_cast<int>((g_sq.side > 0 ? g_sq.x - 0.024f : g_sq.x - 0.056f) * m.u + m.ox);
  *y = static_cast<int>(m.ha - m.u + (g_sq.y - 0.1f) * m.u);
  *rw = static_cast<int>(0.08f * m.u);
  *rh = static_cast<int>(0.128f * m.u);
  return true;
}

int motif_click(float x, float y, float w, float h) {
  if (O.motif == motifs::tree) return motifs::kClickNothing;
  Mapping m = mapping(w, h);
  // Written as a negation so that a NaN scale is turned away as well as zero or a negative one.
  if (!(m.u > 0)) return motifs::kClickNothing;
  return motifs::click(O.motif, scene_x(m, x), scene_y(m, y));
}

}  // namespace tree
