// The festival scenes' state: options with the festival laid over them, the Hanukkah night, the candle
// lighting, the lamp and lantern layouts, and the question whether a fast animation runs.
#include "scene/motifs/motifs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "scene/festdays.h"
#include "scene/paint.h"
#include "scene/motifs/motifs_geometry.h"
#include "scene/motifs/motifs_internal.h"

namespace {

using motifs::geometry::kRangoliX;
using motifs::geometry::kRangoliY;
using motifs::geometry::kShamashX;

// Keeps one global scene state and derives from it the options in effect, the menorah's lighting
// schedule and the places of lamps and lanterns. The user's options are stored as given and the
// festival's changes go onto a copy, so a rebuild after the festival brings the user's choice
// back. set_options and set_fest store their input, rebuild the effective options, and restart the
// candles only for a new menorah mode or festival night.
constexpr float kCandleStep = 0.068f;
// Eight candles take 8 * 0.65 = 5.2 s to light; the 6.3 s window in busy has to outlast that.
constexpr double kLightingStep_s = 0.65;
constexpr float kEidBrightness = 0.6f;

// One generator serves uniform and pick, so adding or reordering draws changes the values that
// later calls get.
std::mt19937 g_rng(scene::kDefaultSeed);

using paint::clamp_index;

// The user's options with the festival of the day laid over them.
motifs::Options overlay() {
  motifs::State& s = motifs::g_scene;
  motifs::Options o = s.user;
  if (s.fest == festdays::diwali) {
    o.diyas = 1;
    // Fireworks the user switched off stay off, even on a festival evening.
    if (s.fest_fw && o.fw > 0) o.fw = 2;
  }
  if (s.fest == festdays::eid) o.shoot = true;
  s.fest_bright = s.fest == festdays::eid ? kEidBrightness : 0;
  return o;
}

// Rebuilds the effective options but keeps the menorah mode in effect: only set_options changes it.
void rebuild_keeping_mode() {
  motifs::State& s = motifs::g_scene;
  // Has to be read before the next line replaces the options, since overlay takes the mode from
  // the user's copy.
  int mode = s.opt.menorah;
  s.opt = overlay();
  s.opt.menorah = mode;
}

motifs::Lantern lunar_lantern(int slot, int lcol) {
  // left, centre, right, inner left, inner right; y lies on the branch line
  static constexpr motifs::Lantern kSlots[] = {
      {0.14f, 0.136972f, 0.12f, motifs::red_lantern, 0.85f, 0.4f, 0},
      {0.37f, 0.0784447f, 0.28f, motifs::red_lantern, 1.05f, 1.9f, 0},
      {0.6f, 0.0393046f, 0.10f, motifs::red_lantern, 0.8f, 3.3f, 0},
      {0.255f, 0.1205403f, 0.36f, motifs::red_lantern, 0.62f, 2.7f, 0},
      {0.49f, 0.0418583f, 0.40f, motifs::red_lantern, 0.62f, 1.1f, 0},
  };
  static constexpr int kMixed[] = {0, 1, 2, 0, 1};
  motifs::Lantern l = kSlots[slot];
  l.color = lcol == 2 ? kMixed[slot] : lcol;
  return l;
}

}  // namespace

namespace motifs {

State g_scene;

float uniform(float a, float b) {
  float u = static_cast<float>(g_rng()) * (1.0f / 4294967296.0f);
  // Converting the largest 32-bit draws to float rounds them up to 2^32, which would make u
  // exactly 1.
  if (u >= 1.0f) u = std::nextafter(1.0f, 0.0f);
  return a + (b - a) * u;
}

// The 0.001 keeps the product below n: pick(6) reaches at most 5.999, hence index 5.
int pick(int n) { return static_cast<int>(uniform(0, 1) * (static_cast<float>(n) - 0.001f)); }

bool night_by_night() { return g_scene.opt.menorah != kMenorahAllCandles; }

// Needs the effective mode and the night set beforehand. Candles light from left to right, newest
// first: on night 3 candles 2, 1 and 0 get the times t + 0.65, t + 1.3 and t + 1.95, and the rest
// stay at -1.
void start_lighting() {
  State& s = g_scene;
  s.lit.fill(-1);
  s.seq.clear();
  for (int i = 7; i >= 0; --i)
    if (!night_by_night() || i < s.night) s.seq.push_back(i);
  s.seq_t = s.t;
  std::stable_sort(s.seq.begin(), s.seq.end(), [](int a, int b) { return candle_x(a) < candle_x(b); });
  for (size_t k = 0; k < s.seq.size(); ++k) s.lit[s.seq[k]] = s.t + static_cast<double>(k + 1) * kLightingStep_s;
}

// --- options and festival ---

void set_options(const Options& o) {
  State& s = g_scene;
  int mode_before = s.opt.menorah;
  s.user = o;
  s.opt = overlay();
  s.oranges = o.oranges;
  // An unchanged mode leaves the running candles alone; prev_mode is still -1 on the first call,
  // which therefore goes through even with the default mode.
  if (o.menorah == mode_before && s.prev_mode >= 0) return;
  // Marks the festival night as applied, so that set_fest does not relight for the same night
  // again.
  s.fest_night_set = s.fest_night;
  s.prev_mode = o.menorah;
  s.night = std::clamp(s.fest_night, 1, 8);
  if (night_by_night())
    start_lighting();
  else
    s.lit.fill(0);
}

void set_fest(int kind, bool fireworks, int night) {
  State& s = g_scene;
  s.fest = kind;
  s.fest_fw = fireworks;
  s.fest_night = night;
  rebuild_keeping_mode();
  // Repeated calls with the same night change nothing here, so a night chosen through set_night
  // survives them: after festival night 3 and set_night(5), another 3 keeps 5.
  if (night > 0 && night != s.fest_night_set) {
    s.fest_night_set = night;
    s.night = std::min(night, 8);
    if (night_by_night()) start_lighting();
  } else if (night == 0) {
    // Forgets the applied night, so the same number counts as new at the next Hanukkah.
    s.fest_night_set = 0;
  }
}

void apply_fest() { rebuild_keeping_mode(); }

void set_night(int n) {
  g_scene.night = std::clamp(n, 1, 8);
  if (night_by_night()) start_lighting();
}

int night() { return g_scene.night; }

// The scene number is ignored: activity in any scene's state counts. Start times of -10 lie
// outside every window even at t = 0, so a fresh state is idle.
bool busy(int) {
  const State& s = g_scene;
  auto recent = [&](double at, double span) { return s.t - at < span; };
  if (std::any_of(s.parts.begin(), s.parts.end(), [](const Part& p) { return p.kind == spark; })) return true;
  if (!s.shoots.empty() || recent(s.dreidel_t, 3.4) || recent(s.seq_t, 6.3)) return true;
  for (double at : s.lpoke)
    if (recent(at, 4)) return true;
  for (double at : s.coin_t)
    if (recent(at, 1)) return true;
  return false;
}

// --- layouts ---

const State& state() { return g_scene; }

float candle_x(int i) {
  if (i < 0) return kShamashX;
  if (i <= 3) return kShamashX + (0.034f + static_cast<float>(3 - i) * kCandleStep);
  return kShamashX - (0.034f + static_cast<float>(i - 4) * kCandleStep);
}

std::vector<Flame> lit_flames(int motif) {
  const State& s = g_scene;
  std::vector<Flame> out;
  if (motif == hanukkah) {
    for (int i = 0; i < 8; ++i) {
      if (night_by_night() && i >= s.night) continue;
      // A start time still ahead of the clock means the candle is waiting its turn in the
      // lighting.
      if (s.lit[i] >= 0 && s.lit[i] <= s.t) out.push_back({candle_x(i), 0.381f, 1.15f});
    }
    out.push_back({kShamashX, 0.296f, 1.2f});
  } else if (motif == diwali) {
    for (const Flame& d : diwali_diyas()) out.push_back({d.x + 0.03f * d.size, d.y - 0.012f * d.size, 0.85f * d.size});
  }
  return out;
}

// Places the lamps on a flattened ellipse around the rangoli; y grows downwards, so 90 degrees is
// the front. The lamp added at the centre makes three spots four lamps and seven spots eight.
std::vector<Flame> diwali_diyas() {
  struct Spot {
    double angle_deg;
    float size;
  };
  static constexpr Spot kFour[] = {{30, 1.1f}, {90, 1.1f}, {150, 1.1f}};
  static constexpr Spot kEight[] = {{200, 1.0f}, {245, 1.0f}, {295, 1.0f}, {340, 1.0f},
                                    {20, 1.1f},  {90, 1.1f},  {160, 1.1f}};
  std::vector<Flame> out;
  auto place = [&](const Spot& sp) {
    double a = sp.angle_deg * std::numbers::pi / 180.0;
    out.push_back({static_cast<float>(kRangoliX + 0.264 * std::cos(a)), static_cast<float>(kRangoliY + 0.0792 * std::sin(a)),
                   sp.size});
  };
  if (g_scene.opt.diyas == 0)
    for (const Spot& sp : kFour) place(sp);
  else
    for (const Spot& sp : kEight) place(sp);
  out.push_back({static_cast<float>(kRangoliX), static_cast<float>(kRangoliY), 1.15f});
  // Sorting by y lets nearer lamps be painted over those behind them.
  std::stable_sort(out.begin(), out.end(), [](const Flame& a, const Flame& b) { return a.y < b.y; });
  return out;
}

std::vector<Lantern> lanterns(int motif) {
  const Options& o = g_scene.opt;
  std::vector<Lantern> out;
  if (motif == diwali && o.kandil) out.push_back({scene::kAxis, 0.085f, 0.07f, star_lantern, 1.0f, 0.3f, 0});
  if (motif == ramadan) {
    // Either way the body's top hangs at 0.31: from the moon 0.26 + 0.05, from the upper edge 0 +
    // 0.31.
    if (o.crescent)  // it hangs from the moon
      out.push_back({0.34f, 0.26f, 0.05f, fanous, 1.25f, 0, 0});
    else
      out.push_back({0.34f, 0, 0.31f, fanous, 1.25f, 0, 0});
    if (o.rlan >= 1) {
      out.push_back({0.12f, 0, 0.36f, fanous, 0.8f, 1.7f, 0});
      out.push_back({0.62f, 0, 0.48f, fanous, 0.72f, 3.1f, 0});
    }
    if (o.rlan >= 2) {
      out.push_back({0.225f, 0, 0.55f, fanous, 0.58f, 2.4f, 0});
      out.push_back({0.5f, 0, 0.6f, fanous, 0.6f, 0.9f, 0});
    }
  }
  if (motif == lunar) {
    // Short rows are padded with zeros, so kCounts must bound the loop. A single lantern uses the
    // centre slot 1 but has list index 0.
    static constexpr int kSlotsByCount[3][5] = {{1}, {0, 1, 2}, {0, 1, 2, 3, 4}};
    static constexpr int kCounts[] = {1, 3, 5};
    int n = clamp_index(o.llan, 2);
    for (int k = 0; k < kCounts[n]; ++k) out.push_back(lunar_lantern(kSlotsByCount[n][k], clamp_index(o.lcol, 2)));
  }
  return out;
}

LanternBody lantern_body(const Lantern& l) {
  // The rows follow the order of LanternKind. A fanous at scale 1.25 gets half width 0.0625,
  // height 0.375 and centre 0.1875.
  static constexpr LanternBody kBodies[] = {{0.05f, 0.3f, 0.15f}, {0.095f, 0.24f, 0.09f}, {0.105f, 0.3f, 0.11f}};
  LanternBody b = kBodies[clamp_index(l.kind, 2)];
  return {b.half_width * l.scale, b.height * l.scale, b.centre * l.scale};
}

// Held level beyond the box, where the lanterns' strings would otherwise climb the painted branch.
float branch_y(float x) { return geometry::branch_y(std::clamp(x, 0.0f, scene::kWidth)); }

gpu::RGBA festive(int i) {
  static constexpr gpu::RGBA kFestive[] = {{1, 0.35f, 0.25f, 1}, {1, 0.8f, 0.25f, 1},  {0.45f, 0.85f, 0.4f, 1},
                                           {0.35f, 0.65f, 1, 1}, {1, 0.45f, 0.75f, 1}, {1, 1, 0.85f, 1}};
  // The remainder of a negative index is negative, so 6 is added before the second modulo: -1
  // gives 5.
  return kFestive[((i % 6) + 6) % 6];
}

}  // namespace motifs
