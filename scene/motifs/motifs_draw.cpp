// One frame of a festival scene in the window: the whole-view static art blitted from the cache, and over
// it candles, cups, dreidel, coins, lanterns, flames, sparkles and particles from small cached pictures,
// soft dots and glows. Reads the scenes' state only; draws no random number.
#include "scene/motifs/motifs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include <plutovg.h>

#include "render/gpu.h"
#include "scene/motifs/motifs_geometry.h"
#include "scene/motifs/motifs_internal.h"
#include "scene/motifs/motifs_paint.h"
#include "scene/paint.h"

namespace {

using motifs::State;
using paint::with_alpha;

constexpr double kPi = std::numbers::pi;
// Sprite angles here are in degrees, while std::sin and std::cos want radians, so an angle used
// for both is multiplied by this for the trigonometry.
constexpr double kDeg = kPi / 180;
using motifs::geometry::kCoins;
using motifs::geometry::kShamashX;
// The shamash is not counted: loops that need it too start at index -1.
constexpr int kCandleCount = 8;

// The dreidel's faces: nun, gimel, he, shin.
constexpr const char* kLetters[] = {"נ", "ג", "ה", "ש"};


using paint::clamp_index;
float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Where the scene lies in the window and the values every step of a frame shares.
struct Frame {
  float ox, oy, u;
  double t;
  const State& s;
  float flicker;  // of the menorah's glow
  float pulse;    // the glow after a click in all-candles mode
  float px(double x) const { return static_cast<float>(ox + x * u); }
  float py(double y) const { return static_cast<float>(oy + y * u); }
  float len(double l) const { return static_cast<float>(l * u); }
  // How long ago `at` was; effects run only for ages from 0 up to their duration.
  double age(double at) const { return t - at; }
  void glow(double x, double y, double r, gpu::RGBA c, float add) const { gpu::glow(px(x), py(y), len(r), c, add); }
  void dot(double x, double y, double r, gpu::RGBA c) const { gpu::dot(px(x), py(y), len(r), c); }
};

// The span is half open, and a negative age counts as not running, so an effect stamped with a
// future time stays off until that time comes.
bool running(double age, double span) { return age >= 0 && age < span; }

// --- Hanukkah table ---

bool candle_shown(const State& s, int i) { return !motifs::night_by_night() || i < s.night; }

void draw_candles(const Frame& f) {
  const State& s = f.s;
  // The lower bounds keep a candle at least 3 by 6 pixels in a very small window, where the
  // truncated size could reach zero.
  int w = std::max(3, static_cast<int>(0.02f * f.u)), h = std::max(6, static_cast<int>(0.115f * f.u));
  for (int i = -1; i < kCandleCount; ++i) {
    if (i >= 0 && !candle_shown(s, i)) continue;
    int digit = 0;
    gpu::RGBA colour{1, 1, 1, 1};
    // Only candle style 2 gives candles their own colours, and there the shamash borrows the
    // colour of index 7. In the other styles digit stays 0, so the whole row shares one cached
    // picture.
    if (s.opt.candles == 2) {
      digit = i < 0 ? 7 : i;
      colour = motifs::candle_color(digit);
    }
    float alpha = 1;
    double e = f.age(s.seq_t);
    // The newest candle fades in over half a second from seq_t: at 0.25 s its alpha is 0.5. Before
    // seq_t it is fully transparent.
    if (motifs::night_by_night() && i == s.night - 1 && e < 0.5) alpha = e < 0 ? 0 : static_cast<float>(2 * e);
    // These are the candles' top ends. Adding the height 0.115 gives feet at 0.415 for the shamash
    // and 0.5 for the rest, the heights at which draw_cups puts the cups, so the two sets of
    // numbers must change together.
    float x = i < 0 ? kShamashX : motifs::candle_x(i), y = i < 0 ? 0.3f : 0.385f;
    int candles = s.opt.candles;
    gpu::sprite("candle|" + std::to_string(candles) + "|" + std::to_string(digit), w, h,
                [candles, colour](plutovg_canvas_t* c, int cw, int ch) { motifs::paint_candle(c, cw, ch, candles, colour); },
                f.px(x), f.py(y), w, h, 0, 0.5f, 0, alpha);
  }
}

void draw_cups(const Frame& f) {
  const State& s = f.s;
  int w = static_cast<int>(0.036f * f.u), h = std::max(3, static_cast<int>(0.022f * f.u));
  int metal = s.opt.metal;
  for (int i = -1; i < kCandleCount; ++i) {
    float cx = i < 0 ? kShamashX : motifs::candle_x(i), cy = i < 0 ? 0.415f : 0.5f;
    // The shape is placed by its top left corner, hence the shift by half the width. The picture
    // depends on the metal alone, so one cached cup serves all nine places.
    gpu::shape("cup" + std::to_string(metal), w, h,
               [metal](plutovg_canvas_t* c, int cw, int ch) { motifs::paint_cup(c, cw, ch, metal); },
               f.px(cx) - 0.5f * w, f.py(cy) - 0.15f * h, 1, 0);
    // A negative lit time means unlit, and one later than now means the travelling flame has yet
    // to arrive. The shamash has no lit time and counts as burning.
    bool burning = i < 0 || (candle_shown(s, i) && s.lit[i] >= 0 && s.lit[i] <= f.t);
    if (burning) f.glow(cx, cy + 0.006, 0.028, {1, 0.8f, 0.45f, 0.4f * f.flicker}, 1);
  }
}

// A small flame travels in an arc from above the shamash to each new wick in turn.
void draw_lighting_flame(const Frame& f) {
  const State& s = f.s;
  if (!motifs::night_by_night()) return;
  for (size_t k = 0; k < s.seq.size(); ++k) {
    double start = s.seq_t + 0.65 * static_cast<double>(k);
    // Step k owns the 0.65 s from seq_t + 0.65k, so at most one travelling flame is seen at a
    // time.
    if (f.t < start || f.t >= start + 0.65) continue;
    double p = (f.t - start) / 0.65;
    double x = kShamashX + (motifs::candle_x(s.seq[k]) - kShamashX) * p;
    // The path goes from y 0.28 to 0.375, just above a candle's top at 0.385. The sine term lifts
    // it by 0.05 halfway, where y is 0.2775, and is zero at both ends.
    double y = 0.28 + 0.095 * p - 0.05 * std::sin(kPi * p);
    f.glow(x, y, 0.03, {1, 0.8f, 0.4f, 0.9f}, 1);
    f.dot(x, y, 0.006, {1, 1, 0.9f, 1});
  }
}

void draw_dreidel(const Frame& f) {
  const State& s = f.s;
  double a = f.age(s.dreidel_t);
  double tilt = 9, sx = 1, foot = 0.955;
  int face = s.dreidel_letter;
  if (running(a, 3.4)) {
    // The turn angle runs quickly at first and levels off towards 30 radians, reaching about 28.6
    // at 3.4 s, so the spin slows down without a separate braking phase.
    double theta = 30 * (1 - std::exp(-0.9 * a));
    face = (static_cast<int>(theta / kPi) + s.dreidel_letter) % 4;
    // The flat picture is squeezed to suggest turning: full width when a face looks at the viewer,
    // a quarter when it is edge on. The floor of 0.25 keeps the body from vanishing.
    sx = 0.25 + 0.75 * std::fabs(std::cos(theta));
    // A spin starts upright and sinks back towards the resting lean of 9 degrees, while the foot
    // makes one small hop in the first 0.3 s.
    tilt = 9 * (1 - std::exp(-0.7 * a));
    if (a < 0.3) foot = 0.955 - 0.012 * std::sin(kPi * a / 0.3);
  }
  int w = static_cast<int>(0.055f * f.u), h = static_cast<int>(0.085f * f.u);
  float x = f.px(0.57), y = f.py(foot);
  gpu::sprite("dreidel", w, h, motifs::dreidel_body, x, y, static_cast<float>(w * sx), h, static_cast<float>(tilt),
              0.5f, 1, 1);
  // The letter is drawn only while a face is turned far enough to the viewer. Its alpha grows from
  // 0 at sx 0.55 to 1 at sx 0.8, so it does not pop in or out as the dreidel turns.
  if (sx <= 0.55) return;
  float size = 0.028f * f.u;
  double lean = tilt * kDeg;
  // The sprite leans about its foot, so the letter's centre is moved along the same lean, 0.45 of
  // the height up from the foot. The text itself is not rotated; half its height is taken off to
  // centre it on that point.
  gpu::text(kLetters[clamp_index(face, 3)], size, true, static_cast<float>(x + 0.45 * h * std::sin(lean)),
            static_cast<float>(y - 0.45 * h * std::cos(lean) - 0.5 * gpu::text_h(size)),
            {1, 0.9f, 0.55f, static_cast<float>(std::min(1.0, 4 * (sx - 0.55)))}, gpu::kAlignCentre);
}

void draw_coins(const Frame& f) {
  for (int i = 0; i < 4; ++i) {
    const motifs::geometry::Coin& c = kCoins[i];
    int w = static_cast<int>(2 * c.r * f.u);
    double age = f.age(f.s.coin_t[i]);
    double hop = 0, dw = w, dh = 0.45 * w;  // at rest it lies flat on the table
    if (running(age, 0.9)) {
      hop = -0.04 * std::sin(kPi * age / 0.9);
      // Over the 0.9 s flight the cosine covers 6 pi, which is three full turns. The width never
      // falls below 8 percent, so an edge-on coin is still a thin line.
      dw = w * std::max(0.08, std::fabs(std::cos(6 * kPi * age / 0.9)));
      // In the air the coin is seen almost face on, at 0.9 of its width in height, and it goes
      // back to the flat 0.45 on landing.
      dh = hop < 0 ? 0.9 * w : 0.45 * w;
    }
    gpu::sprite("coin", w, w, motifs::paint_coin_px, f.px(c.x), f.py(c.y + hop), static_cast<float>(dw),
                static_cast<float>(dh), 0, 0.5f, 0.5f, 1);
  }
}

// The order gives the overlap: cups cover the candles' feet, the travelling flame passes over
// both, and the dreidel and coins lie in front. The real flames come later, from draw.
void draw_hanukkah_table(const Frame& f) {
  draw_candles(f);
  draw_cups(f);
  f.glow(kShamashX, 0.905, 0.1, {1, 0.78f, 0.4f, (0.18f + 0.2f * f.pulse) * f.flicker}, 1);
  draw_lighting_flame(f);
  if (f.s.opt.dreidel) draw_dreidel(f);
  if (f.s.opt.coins) draw_coins(f);
}

void draw_diwali_pools(const Frame& f) {
  std::vector<motifs::Flame> lamps = motifs::diwali_diyas();
  int w = static_cast<int>(0.13f * f.u), h = static_cast<int>(0.045f * f.u);
  for (size_t i = 0; i < lamps.size(); ++i) {
    // Each pool breathes between 0.27 and 0.38 alpha, and the 1.7 per lamp shifts the phase so
    // that neighbouring lamps do not pulse together.
    float a = static_cast<float>(0.38 * (0.85 + 0.15 * std::sin(8.1 * f.t + 1.7 * static_cast<double>(i))));
    gpu::sprite_tint("pool", w, h, motifs::paint_pool, f.px(lamps[i].x), f.py(lamps[i].y + 0.012), w, h, 0, 0.5f,
                     0.5f, {1, 0.72f, 0.32f, a});
  }
}

// --- lanterns ---

// The lantern's picture key: the caller's key, the scene and the lantern's place, then its look.
std::string lantern_key(const std::string& key, int motif, int index, const motifs::Lantern& l, int glass, int kcol) {
  char look[32];
  std::snprintf(look, sizeof look, "|%d%d%d%d", clamp_index(l.kind, 2), clamp_index(l.color, 2), glass, kcol);
  return key + "|lan" + std::to_string(motif) + "|" + std::to_string(index) + look;
}

void draw_lantern(const Frame& f, const std::string& key, int motif, int i, const motifs::Lantern& l) {
  const State& s = f.s;
  int glass = clamp_index(s.opt.glass, 2), kcol = clamp_index(s.opt.kcol, 2);
  double dp = f.age(s.lpoke[i]), db = f.age(s.lbright[i]);
  // Both effects decay and are cut off once too small to notice: after 4 s the swing is 16 *
  // exp(-4.4), about 0.2 degrees, and after 2 s the extra light is about 5 percent.
  double amp = running(dp, 4) ? std::exp(-1.1 * dp) : 0;
  double b = running(db, 2) ? std::exp(-1.5 * db) : 0;
  double angle = 2.5 * std::sin(0.9 * f.t + l.phase) + 16 * amp * std::sin(3.2 * dp + l.phase);

  motifs::PictureSize size = motifs::lantern_picture(l, f.u);
  float u = f.u;
  // The lantern turns about a point two pixels below the picture's top, where its rope hangs,
  // rather than about its middle.
  gpu::sprite(lantern_key(key, motif, i, l, glass, kcol), size.w, size.h,
              [l, u, glass, kcol](plutovg_canvas_t* c, int w, int) { motifs::paint_lantern_px(c, w, l, u, glass, kcol); },
              f.px(l.x), f.py(l.y), size.w, size.h, static_cast<float>(angle), 0.5f, 2.0f / size.h, 1);

  double a = angle * kDeg;
  double centre = l.rope + motifs::lantern_body(l).centre;
  // The lights are not part of the rotated picture, so the body's centre is rotated by hand about
  // the hanging point. A positive angle moves it left, in step with the sprite.
  float cx = static_cast<float>(f.px(l.x) - std::sin(a) * centre * u);
  float cy = static_cast<float>(f.py(l.y) + std::cos(a) * centre * u);
  double fl = 0.85 + 0.15 * std::sin(7.1 * f.t + l.phase) * std::sin(3.3 * f.t + i);
  double e = b + s.fest_bright;
  gpu::RGBA light = motifs::lantern_light(l, glass, kcol);
  // The light widens and brightens with e, the sum of the poke and the festival brightness. The
  // 0.95 cap is needed because that sum can go past 1. The flicker fl stays between 0.7 and 1.
  gpu::glow(cx, cy, static_cast<float>(0.14 * l.scale * u * fl * (1 + 0.4 * e)),
            with_alpha(light, static_cast<float>(std::min(0.95, (0.4 + 0.4 * e) * fl))), 0.9f);
  if (l.kind == motifs::fanous) {
    // Three coloured spots, one for each pane, lie along the lantern's tilted cross axis, so they
    // swing with the body.
    for (int j = -1; j <= 1; ++j) {
      gpu::RGBA lit = with_alpha(paint::lift(motifs::glass_colors(glass)[j + 1], 0.25f), static_cast<float>(0.22 * fl));
      gpu::glow(static_cast<float>(cx + j * 0.06 * l.scale * std::cos(a) * u),
                static_cast<float>(cy + j * 0.06 * l.scale * std::sin(a) * u), 0.09f * l.scale * u, lit, 0.85f);
    }
    int w = std::max(3, static_cast<int>(0.012f * l.scale * u)), h = std::max(5, static_cast<int>(0.028f * l.scale * u));
    gpu::sprite_tint("flame", w, h, motifs::paint_flame_mask, cx, cy + 0.012f * l.scale * u, w,
                     static_cast<float>(h * fl), static_cast<float>(angle), 0.5f, 1, {1, 0.85f, 0.45f, 1});
  }
  gpu::glow(cx, cy, 0.035f * l.scale * u, {1, 0.95f, 0.8f, static_cast<float>((0.6 + 0.3 * b) * fl)}, 1);
}

void draw_lanterns(const Frame& f, int motif, const std::string& key) {
  std::vector<motifs::Lantern> list = motifs::lanterns(motif);
  // State slots limit how many lanterns are drawn. The same index also reads lbright, so that list
  // must be at least as long as lpoke.
  int n = std::min(static_cast<int>(list.size()), static_cast<int>(f.s.lpoke.size()));
  for (int i = 0; i < n; ++i) draw_lantern(f, key, motif, i, list[i]);
}

// --- flames ---

// Extra height and light of flame k: a lamp flares after a click, a candle as it catches.
double flame_boost(const Frame& f, int motif, int k, const motifs::Flame& flame) {
  const State& s = f.s;
  double boost = 0.4 * f.pulse;
  // Here k is the place in the lit flames, while click_diwali stamps diya_flare by the place in
  // diwali_diyas, so both lists must keep the same order. The size check protects lamps without a
  // slot.
  if (motif == motifs::diwali && k < static_cast<int>(s.diya_flare.size())) {
    double age = f.age(s.diya_flare[k]);
    if (running(age, 1.5)) boost = 0.7 * std::exp(-2 * age) + 0.4 * f.pulse;
  } else if (motif == motifs::hanukkah) {
    for (int i = 0; i < kCandleCount; ++i) {
      // The flame is matched to its candle by position, because its place in the list need not be
      // the candle's number. A flame that matches no candle, as the shamash's should not, gets
      // just the click pulse.
      if (std::fabs(motifs::candle_x(i) - flame.x) > 0.0001f) continue;
      double age = f.age(s.lit[i]);
      // A lit time of exactly 0 still counts as burning in draw_cups but gives no flare here; the
      // flare is for candles that catch while the scene runs.
      if (s.lit[i] > 0 && running(age, 0.8)) boost = 0.4 * f.pulse + 0.6 * std::exp(-4 * age);
      break;
    }
  }
  return boost;
}

void draw_flame(const Frame& f, int motif, int k, const motifs::Flame& flame) {
  double ph = 1.7 * k + 0.3;
  double boost = flame_boost(f, motif, k, flame);
  // The power of 24 turns a slow sine into rare, short gusts: at 0.9 it leaves only 0.08. The sine
  // repeats about every 17 s, and ph makes the flames duck at different moments.
  double gust = std::pow(std::max(0.0, std::sin(0.37 * f.t + 2.1 * ph)), 24);
  bool lively = f.s.opt.flick == 1;
  double amp = lively ? 1.9 : 1, depth = lively ? 0.342 : 0.18;
  double s1 = std::sin(9 * f.t + ph), s2 = std::sin(15.7 * f.t + 1.9 * ph), s3 = std::sin(31 * f.t + 3.1 * ph);
  // The three waves add at most 0.15, times amp. In the lively mode the lowest height is 1 - 0.285
  // - 0.342 = 0.373, so a flame shrinks but does not turn over. Larger factors could make the
  // height negative.
  double height = (0.07 * s1 + 0.05 * s2 + 0.03 * s3) * amp + 1 - depth * gust + boost;
  double fs = flame.size;
  double sway = (0.0035 * gust * s1 + 0.0016 * std::sin(ph + 4.1 * f.t)) * fs;
  // A flame at its normal height has alpha 0.75; a taller or boosted one gets brighter, up to 1.
  float alpha = clamp01((height - 1) * 0.35 + 0.75 + 0.25 * boost);

  int pw = static_cast<int>(0.2 * fs * f.u), ph_px = static_cast<int>(0.26 * fs * f.u);
  float px = f.px(flame.x + 0.4 * sway), py = f.py(flame.y - 0.018 * fs);
  // The halo's size and opacity both follow alpha, so a flame that ducks also lights less of its
  // surroundings.
  gpu::sprite_tint("pool", pw, ph_px, motifs::paint_pool, px, static_cast<float>(py - 0.01 * fs * f.u), pw * alpha,
                   ph_px * alpha, 0, 0.5f, 0.55f, {1, 0.55f, 0.18f, 0.2f * alpha});

  gpu::glow(px, py, static_cast<float>(0.065 * fs * f.u * height), {1, 0.66f, 0.26f, 0.38f * alpha}, 0.95f);
  gpu::glow(px, static_cast<float>(py + 0.004 * fs * f.u), static_cast<float>(0.026 * fs * f.u * height),
            {1, 0.86f, 0.55f, 0.55f * alpha}, 1);
  f.glow(flame.x, flame.y + 0.006 * fs, 0.016 * fs, {1, 0.75f, 0.4f, 0.45f * alpha}, 1);

  int w = std::max(3, static_cast<int>(0.019 * fs * f.u)), h = std::max(5, static_cast<int>(0.044 * fs * f.u));
  struct Layer {
    double sway, width, height, turn;
    gpu::RGBA tint;
  };
  // From back to front: orange, yellow and a near-white core, each narrower and shorter on the
  // same foot. Inner layers also shift and turn less. For a size 1 flame the sway is at most
  // 0.0051, which turns the outer layer by about 13 degrees.
  const Layer layers[] = {{1, 1.05, 1, 2500, {1, 0.42f, 0.08f, 0.85f}},
                          {0.7, 0.78, 0.8, 2000, {1, 0.78f, 0.25f, 1}},
                          {0.4, 0.46, 0.5, 1250, {1, 0.98f, 0.86f, 1}}};
  for (const Layer& l : layers)
    gpu::sprite_tint("flame", w, h, motifs::paint_flame_mask, f.px(flame.x + l.sway * sway), f.py(flame.y),
                     static_cast<float>(l.width * w), static_cast<float>(l.height * h * height),
                     static_cast<float>(l.turn * sway), 0.5f, 1, l.tint);
  // The small blue glow sits at the wick and comes last, so the bright core does not hide it.
  f.glow(flame.x, flame.y - 0.003 * fs, 0.006 * fs, {0.35f, 0.55f, 1, 0.55f}, 1);
}

// --- sparkle of the scenes ---

void draw_ramadan_sky(const Frame& f) {
  const motifs::Options& o = f.s.opt;
  for (int i = 0; i < 9; ++i) {
    // The star places come from the index alone, so they stay the same in each frame without a
    // random draw. For i = 4 the remainders 0.122 and 0.104 give x 0.182 and y 0.154.
    double x = 0.06 + std::fmod(0.05 + 0.173 * i, 0.62), y = 0.05 + std::fmod(0.131 * i, 0.42);
    double k = 0.5 + 0.5 * std::sin((1.3 + 0.21 * i) * f.t + i);
    f.glow(x, y, 0.014 * (0.6 + k), {1, 0.95f, 0.75f, static_cast<float>(0.5 * k)}, 1);
  }
  if (o.string) {
    for (int i = 0; i < 25; ++i) {
      // The half step centres each bulb in its own 25th of the scene's width, and cord_y hangs it
      // just below the cord.
      float x = (i + 0.5f) * scene::kWidth / 25, y = motifs::geometry::cord_y(x) + 0.006f;
      double k = 0.75 + 0.25 * std::sin(2.3 * f.t + 1.3 * i);
      f.glow(x, y, 0.02 * k, {1, 0.8f, 0.45f, static_cast<float>(0.55 * k)}, 0.95f);
      f.dot(x, y, 0.0045, {1, 0.95f, 0.8f, 1});
    }
  }
  if (o.crescent) {
    // One round takes 1.4 / 0.22, about 6.4 s: the light runs for 4.5 s while p is below 1 and
    // then rests. The sine makes it fade in and out at the ends of its path.
    double p = std::fmod(0.22 * f.t, 1.4);
    if (p < 1) {  // a light runs along the moon's edge
      double beta = 1.2 + 4 * p, q = std::sin(kPi * p);
      double x = 0.34 + 0.11 * std::cos(beta), y = 0.15 + 0.11 * std::sin(beta);
      f.glow(x, y, 0.05, {1, 0.92f, 0.6f, static_cast<float>(0.6 * q)}, 1);
      f.dot(x, y, 0.007, {1, 1, 0.92f, static_cast<float>(q)});
    }
    f.glow(0.49, 0.1, 0.06, {1, 0.9f, 0.55f, static_cast<float>(0.35 + 0.2 * std::sin(2.1 * f.t))}, 1);
  }
}

// Lights run along the menorah's arms from left to right, and now and then across its foot.
void draw_menorah_glints(const Frame& f) {
  for (int j = 0; j < 4; ++j) {
    double p = std::fmod(0.27 * j + 0.35 * f.t, 1.6);
    if (p > 1) continue;
    // As p goes from 0 to 1 the angle falls from pi to 0, so the light moves left to right, and
    // since y grows downward it follows the lower half circle. The radii 0.034 to 0.238 are the
    // ones gold_point uses for the arms.
    double theta = (1 - p) * kPi, r = 0.034 + 0.068 * j, q = std::sin(kPi * p);
    double x = kShamashX + r * std::cos(theta), y = 0.516 + r * std::sin(theta);
    f.glow(x, y, 0.035, {1, 0.92f, 0.62f, static_cast<float>(0.55 * q)}, 1);
    f.dot(x, y, 0.006, {1, 1, 0.92f, static_cast<float>(0.9 * q)});
  }
  double p = std::fmod(0.25 * f.t, 1.3);
  if (p < 1) f.glow(0.28 + 0.18 * p, 0.91, 0.04, {1, 0.92f, 0.6f, static_cast<float>(0.5 * std::sin(kPi * p))}, 1);
}

// --- effects ---

void draw_glints(const Frame& f) {
  for (const motifs::Glint& g : f.s.glints) {
    double a = f.age(g.born);
    // The glint swells and shrinks as half a sine wave. This relies on add_glints removing glints
    // older than their life, since q would turn negative after that.
    float q = static_cast<float>(std::sin(kPi * a / g.life));
    int w = std::max(6, static_cast<int>(g.size * f.u));
    f.glow(g.x, g.y, 0.6 * g.size, {1, 0.85f, 0.45f, 0.35f * q}, 1);
    gpu::sprite_tint("msparkle", w, w, motifs::paint_sparkle_mask, f.px(g.x), f.py(g.y), w * q, w * q,
                     static_cast<float>(g.rot + 60 * a), 0.5f, 0.5f, {1, 0.97f, 0.85f, q});
  }
}

void draw_shoots(const Frame& f) {
  for (const motifs::Shoot& s : f.s.shoots) {
    // The 1.4 must equal kShootLife_s in motifs_fx.cpp: a shooting star then reaches zero
    // brightness just as it is removed.
    float v = static_cast<float>(1 - f.age(s.born) / 1.4);
    f.glow(s.x, s.y, 0.02, {1, 0.97f, 0.85f, v}, 1);
    f.dot(s.x, s.y, 0.004, {1, 1, 1, v});
  }
}

void draw_parts(const Frame& f) {
  for (const motifs::Part& p : f.s.parts) {
    double age = f.age(p.born);
    // A particle fades in over its first sixth of a second and then out in a straight line over
    // its life. Petals do not use this value.
    float fade = clamp01(1 - age / p.life) * clamp01(6 * age);
    switch (p.kind) {
      case motifs::spark:
        f.glow(p.x, p.y, 3 * p.size, with_alpha(p.color, 0.55f * fade), 0.9f);
        f.dot(p.x, p.y, p.size, {1, 1, 0.95f, fade});
        break;
      case motifs::blossom_petal:
      case motifs::marigold_petal: {
        // It turns and tumbles, and fades out just above the scene's bottom edge.
        int w = std::max(3, static_cast<int>(1.6f * p.size * f.u)), h = std::max(4, static_cast<int>(2.2f * p.size * f.u));
        // The width swings between half and full with the phase, which looks like tumbling, and
        // 57.3 turns the phase from radians into degrees. The opacity depends on height instead of
        // age: at y = 0.96 it is 0.5.
        gpu::sprite_tint("petal", w, h, motifs::paint_petal, f.px(p.x), f.py(p.y),
                         w * (0.5f + 0.5f * std::fabs(std::sin(p.phase))), h, 57.3f * p.phase, 0.5f, 0.5f,
                         with_alpha(p.color, clamp01((1 - p.y) / 0.08)));
        break;
      }
      case motifs::ember:
      case motifs::mote: f.glow(p.x, p.y, 3.5 * p.size, with_alpha(p.color, 0.6f * fade), 1); break;
      default: break;
    }
  }
}

// --- the frame ---

void draw_background_light(const Frame& f, int motif, float flames) {
  if (motif == motifs::hanukkah) {
    // Nine flames, eight candles and the shamash, give full strength, so the room grows brighter
    // night by night: two flames give 2/9 of it.
    f.glow(kShamashX, 0.4, 0.38, {1, 0.72f, 0.3f, (0.24f + 0.25f * f.pulse) * (flames / 9) * f.flicker}, 0.9f);
    f.glow(kShamashX, 0.7, 0.3, {1, 0.8f, 0.4f, 0.1f * f.flicker}, 1);
  } else if (motif == motifs::ramadan && f.s.opt.crescent) {
    f.glow(0.34, 0.15, 0.24, {1, 0.85f, 0.45f, static_cast<float>(0.24 + 0.05 * std::sin(0.8 * f.t))}, 0.9f);
  }
}

void draw_static(const Frame& f, int motif, const std::string& key) {
  const State& s = f.s;
  const motifs::Options& o = s.opt;
  char digits[64];
  // Each option that changes the still picture must appear in this key, or the cache would go on
  // showing the old one. The placement ox, oy and u is painted in as well but is not in these
  // digits, so the caller's key has to tell placements apart.
  std::snprintf(digits, sizeof digits, "|mot%d|%d%d%d%d%d%d%d%d%d", motif, o.metal, o.cloth, o.rangoli, o.diyas,
                o.garland ? 1 : 0, o.crescent ? 1 : 0, o.string ? 1 : 0, o.blossom, s.oranges ? 1 : 0);
  // The picture covers the whole view: the scene plus an equal margin of ox on both sides, and the
  // space oy above it.
  int w = static_cast<int>(std::lround(2 * f.ox + scene::kWidth * f.u)), h = static_cast<int>(std::lround(f.oy + f.u));
  motifs::Options shown = o;
  // Whether oranges are shown comes from the state and not from the options, so the copy handed to
  // the painter is corrected first.
  shown.oranges = s.oranges;
  std::vector<motifs::Flame> lamps = motifs::diwali_diyas();
  float ox = f.ox, oy = f.oy, u = f.u;
  gpu::shape(key + digits, w, h,
             [motif, ox, oy, u, shown, lamps](plutovg_canvas_t* c, int, int) {
               motifs::paint_still(c, motif, ox, oy, u, shown, lamps);
             },
             0, 0, 1, 0);
}

}  // namespace

namespace motifs {

void draw(int motif, float ox, float oy, float u, const std::string& key) {
  const State& s = state();
  double t = s.t;
  double since_click = t - s.pulse_t;
  Frame f{ox,
          oy,
          u,
          t,
          s,
          static_cast<float>(0.88 + 0.08 * std::sin(9.3 * t) + 0.04 * std::sin(23 * t)),
          static_cast<float>(running(since_click, 2.5) ? std::exp(-1.6 * since_click) : 0)};
  std::vector<Flame> flames = lit_flames(motif);

  draw_background_light(f, motif, static_cast<float>(flames.size()));
  draw_static(f, motif, key);
  if (motif == hanukkah) draw_hanukkah_table(f);
  if (motif == diwali) draw_diwali_pools(f);
  draw_lanterns(f, motif, key);
  for (size_t k = 0; k < flames.size(); ++k) draw_flame(f, motif, static_cast<int>(k), flames[k]);
  if (motif == ramadan) draw_ramadan_sky(f);
  if (motif == hanukkah) draw_menorah_glints(f);
  draw_glints(f);
  draw_shoots(f);
  draw_parts(f);
}

}  // namespace motifs
