// The seeded layout: tiers, light strings, lights, bead garlands and the seed's default decoration.
#include "scene/tree/tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "scene/decor/decor.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

// One tier in scene units, with y growing downwards: y0 is its top, y1 its bottom and half_w half
// its width at the bottom.
struct TierShape {
  float y0, y1, half_w;
  int scallops;
};
// From the top down, each tier starting above the bottom of the one before, so the tree has no
// gap: the second starts at 0.225, the first ends at 0.335.
constexpr TierShape kTiers[] = {
    {0.118f, 0.335f, 0.126f, 4},
    {0.225f, 0.487f, 0.194f, 6},
    {0.345f, 0.637f, 0.254f, 8},
    {0.474f, 0.78f, 0.306f, 10},
};

constexpr int kStrings = 6;
constexpr int kStringPoints = 49;
constexpr float kLightStep = 0.039f;  // path length between neighbouring lights
constexpr int kGarlands = 4;
constexpr int kGarlandPoints = 65;
constexpr int kDefaultBaubles = 15;
constexpr int kBaubleTries = 6000;

struct PresentSlot {
  float dx, w, h, bottom;
};
constexpr PresentSlot kPresentSlots[] = {
    {-0.226f, 0.124f, 0.104f, 0.957f}, {-0.094f, 0.1f, 0.104f, 0.93f},  {0.04f, 0.128f, 0.094f, 0.978f},
    {0.18f, 0.112f, 0.104f, 0.947f},   {0.288f, 0.07f, 0.066f, 0.972f},
};
constexpr int kPapers = 7;

// A sagging wire from (xl, yl) to (xr, yr), n points as x, y pairs.
std::vector<float> sagging_line(float xl, float yl, float xr, float yr, float sag, int n) {
  // n must be at least 2, since t divides by n - 1. The sine is added to y, so the middle hangs
  // lower while the ends stay in place.
  std::vector<float> pts;
  pts.reserve(2 * n);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    pts.push_back(xl + t * (xr - xl));
    pts.push_back(yl + t * (yr - yl) + std::sin(kPi * t) * sag);
  }
  return pts;
}

void build_tiers(std::mt19937& gen) {
  for (const TierShape& s : kTiers) {
    Tier t;
    t.y0 = s.y0;
    t.y1 = s.y1;
    t.half_w = s.half_w;
    t.scallops = s.scallops;
    for (float& j : t.jitter) j = uniform(gen, -1.0f, 1.0f);
    L.tiers.push_back(t);
  }
}

// Lights every kLightStep along the wire, the first at a random distance from its start.
void hang_lights(std::mt19937& gen, const std::vector<float>& pts, std::uint32_t colour_offset) {
  // d is the distance from the current segment's start to the next light. With d = 0.025 and
  // segments of 0.01 it shrinks to 0.015, then 0.005, and the light lands halfway along the third
  // segment.
  float d = uniform(gen, 0.3f, 0.8f) * kLightStep;
  for (size_t i = 0; i + 3 < pts.size(); i += 2) {
    float x0 = pts[i], y0 = pts[i + 1];
    float dx = pts[i + 2] - x0, dy = pts[i + 3] - y0;
    float s = std::hypot(dx, dy);
    while (d <= s) {
      Light l;
      float f = d / s;
      l.x = x0 + dx * f;
      l.y = y0 + dy * f;
      l.tilt = uniform(gen, -28.0f, 28.0f);
      // The count runs over all strings, so the colours carry on from one string to the next:
      // offset 3 gives 3, 4, 0, 1, 2.
      l.color = static_cast<int>((L.lights.size() + colour_offset) % 5);
      l.phase = uniform(gen, 0.0f, kTwoPi);
      l.speed = uniform(gen, 0.7f, 1.35f);
      l.timer = uniform(gen, 0.2f, 3.0f);
      L.lights.push_back(l);
      d += kLightStep;
    }
    d -= s;
  }
}

// Needs the tiers, whose width at each end's height sets where the wire stops. Even strings fall
// to the right and odd ones rise.
void build_strings(std::mt19937& gen, std::uint32_t colour_offset) {
  for (int k = 0; k < kStrings; ++k) {
    float yl = 0.205f + 0.09f * static_cast<float>(k) + uniform(gen, -0.006f, 0.006f);
    float yr = (k & 1) ? yl - 0.022f : yl + 0.04f;
    float xl = kAxis - 0.9f * half_width(L.tiers, yl);
    float xr = kAxis + 0.9f * half_width(L.tiers, yr);
    float sag = 0.028f + 0.006f * static_cast<float>(k);
    std::vector<float> pts = sagging_line(xl, yl, xr, yr, sag, kStringPoints);
    hang_lights(gen, pts, colour_offset);
    L.strings.push_back(std::move(pts));
  }
  // frac runs from 0 to just below 1 over all strings together, so it must wait until the last
  // light is hung.
  float n = static_cast<float>(L.lights.size());
  for (size_t i = 0; i < L.lights.size(); ++i) L.lights[i].frac = static_cast<float>(i) / n;
}

void build_garlands(std::mt19937& gen) {
  for (int g = 0; g < kGarlands; ++g) {
    float yl = 0.25f + 0.118f * static_cast<float>(g) + uniform(gen, -0.008f, 0.008f);
    float yr = (g & 1) ? yl + 0.03f : yl - 0.012f;
    float xl = kAxis - 0.93f * half_width(L.tiers, yl);
    float xr = kAxis + 0.93f * half_width(L.tiers, yr);
    float sag = 0.042f + 0.008f * static_cast<float>(g);
    L.garlands.push_back(sagging_line(xl, yl, xr, yr, sag, kGarlandPoints));
  }
}

// A round bauble's centre hangs 1.25 radii below its hang point.
bool too_close(float x, float c, float r) {
  // Two radii of 0.02 need centres 1.6 * 0.04 + 0.02 = 0.084 apart.
  for (const Bauble& b : L.baubles)
    if (std::hypot(x - b.x, c - (b.y + 1.25f * b.r)) < 1.6f * (r + b.r) + 0.02f) return true;
  for (const Light& l : L.lights)
    if (std::hypot(x - l.x, c - (l.y + 0.006f)) < r + 0.014f) return true;
  return false;
}

// Random spots are tried and bad ones dropped, so the lights must hang already. A crowded tree may
// get fewer than 15 when the tries run out.
void place_default_baubles(std::mt19937& gen) {
  int placed = 0;
  for (int tries = 0; placed < kDefaultBaubles && tries < kBaubleTries; ++tries) {
    float r = uniform(gen, 0.019f, 0.028f);
    float y = uniform(gen, 0.2f, 0.69f);
    float c = y + 1.25f * r;
    // For r = 0.02 and y = 0.3 the centre is at 0.325, where the tree's half width is about 0.121,
    // so x may stray about 0.077 from the axis.
    float avail = 0.8f * half_width(L.tiers, c) - r;
    if (avail <= 0.005f) continue;
    float x = kAxis + uniform(gen, -avail, avail);
    if (too_close(x, c, r)) continue;
    Bauble b;
    b.x = x;
    b.y = y;
    b.r = r;
    b.color = static_cast<int>(gen() % 6);
    b.pattern = static_cast<int>(gen() % 3);
    b.phase = uniform(gen, 0.0f, kTwoPi);
    b.swing = uniform(gen, 1.5f, 3.5f);
    b.kind = bauble;
    L.baubles.push_back(b);
    ++placed;
  }
}

// Shuffles the papers two positions per draw, the same on every standard library.
void shuffle_papers(std::mt19937& gen, int* papers) {
  // A Fisher-Yates step for two positions: for i = 1, x is below 6, x / 3 picks from 0 to 1 and x
  // % 3 from 0 to 2. The pairs need an odd kPapers; an even one would leave the last position out.
  for (int i = 1; i < kPapers - 1; i += 2) {
    std::uint32_t m = static_cast<std::uint32_t>((i + 1) * (i + 2));
    std::uint32_t x = uniform_below(gen, m);
    std::swap(papers[i], papers[x / (i + 2)]);
    std::swap(papers[i + 1], papers[x % (i + 2)]);
  }
}

// Taking the first five entries of the shuffled papers gives each present a different one.
void place_default_presents(std::mt19937& gen, const int* papers) {
  for (int k = 0; k < 5; ++k) {
    const PresentSlot& s = kPresentSlots[k];
    Present p;
    p.x = kAxis + s.dx + uniform(gen, -0.006f, 0.006f);
    p.w = s.w * uniform(gen, 0.96f, 1.03f);
    p.h = s.h * uniform(gen, 0.96f, 1.03f);
    p.y = s.bottom;
    p.paper = papers[k];
    p.ribbon = decor::ribbon_for(p.paper, static_cast<int>(gen() & 1));
    p.bow = static_cast<int>(gen() % 3);
    p.kind = cube;
    L.presents.push_back(p);
  }
}

}  // namespace

// Where tiers overlap the widest counts, and outside all of them the result is 0. The range check
// also keeps the power's base between 0 and 1.
float half_width(const std::vector<Tier>& tiers, float y) {
  float best = 0;
  for (const Tier& t : tiers) {
    if (y < t.y0 || y > t.y1) continue;
    best = std::max(best, t.half_w * std::pow((y - t.y0) / (t.y1 - t.y0), 0.92f));
  }
  return best;
}

// The steps share one generator, so a draw added, dropped or moved changes what follows for the
// same seed. Their order also matters because half_width reads L.tiers and too_close reads
// L.lights.
void build_layout(unsigned seed) {
  L = Layout{};
  std::mt19937 gen(seed);
  build_tiers(gen);
  std::uint32_t colour_offset = static_cast<std::uint32_t>(gen() % 5);
  build_strings(gen, colour_offset);
  build_garlands(gen);
  place_default_baubles(gen);
  // A stored text replaces the defaults even when none of its items is valid; the draws go on
  // regardless, so the presents do not depend on the stored ornaments.
  if (!g_bauble_state.empty()) L.baubles = read_baubles(g_bauble_state);
  int papers[kPapers] = {0, 1, 2, 3, 4, 5, 6};
  shuffle_papers(gen, papers);
  place_default_presents(gen, papers);
  if (!g_present_state.empty()) L.presents = read_presents(g_present_state);
}

}  // namespace tree
