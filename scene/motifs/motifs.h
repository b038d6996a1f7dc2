// The four festival scenes that can stand in place of the tree: their options with the festival of the
// day laid over them, the Hanukkah night and its candle lighting, particles, fireworks and clicks.
// Geometry is in scene units (a box 0.74 wide and 1.0 high, y downwards); time is the scenes' own clock.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/rgba.h"

struct plutovg_canvas;

namespace motifs {

enum Motif : int { tree = 0, hanukkah = 1, diwali = 2, ramadan = 3, lunar = 4 };

// The menorah modes of Options::menorah.
constexpr int kMenorahAllCandles = 0, kMenorahNightByNight = 1;

// The style options, one field per look key; the shell passes them clamped.
struct Options {
  int menorah = 0;  // kMenorahAllCandles or kMenorahNightByNight
  int candles = 0;  // 0 blue and white, 1 white, 2 colourful
  int metal = 0;    // 0 gold, 1 silver, 2 bronze
  int flick = 0;    // 0 calm, 1 lively
  bool embers = true;
  int cloth = 0;    // 0 none, 1 blue velvet, 2 white with blue stripes
  bool coins = true;
  bool dreidel = true;
  int rangoli = 0;  // 0 colourful, 1 red and gold, 2 pastel
  int diyas = 1;    // 0 four lamps, 1 eight
  bool kandil = true;
  int kcol = 0;     // star lantern: 0 orange, 1 red, 2 gold
  bool garland = true;
  int fw = 1;       // Diwali fireworks: 0 off, 1 rare, 2 often
  int rlan = 1;     // Ramadan lanterns: 0 one, 1 three, 2 five
  int glass = 0;    // 0 colourful, 1 amber, 2 blue
  bool crescent = true;
  bool string = false;
  bool shoot = true;
  int llan = 1;     // Lunar New Year lanterns: 0 one, 1 three, 2 five
  int lcol = 0;     // 0 red, 1 gold, 2 mixed
  int blossom = 0;  // 0 pink, 1 white, 2 red
  bool petals = true;
  bool oranges = true;
};

// A flame (or an oil lamp of the layout) at (x, y) with its size factor.
struct Flame {
  float x, y, size;
};

enum PartKind : int { spark = 0, blossom_petal = 1, marigold_petal = 2, ember = 3, mote = 4 };

struct Part {
  float x, y, vx, vy;
  double born;  // scene time of emission
  float life;   // seconds
  float size;   // radius
  float phase;  // radians
  float spin;   // radians per second
  gpu::RGBA color;
  int kind;     // PartKind
};

// A star-shaped twinkle on a shiny part.
struct Glint {
  float x, y;
  double born;
  float life, size;
  float rot;  // degrees
};

struct Shoot {
  float x, y, vx, vy;
  double born;
};

enum LanternKind : int { fanous = 0, red_lantern = 1, star_lantern = 2 };

// A hanging lantern: (x, y) is the hanging point, `rope` the length down to the top of its body.
struct Lantern {
  float x, y, rope;
  int kind;  // LanternKind
  float scale, phase;
  int color;  // red paper lanterns: 0 red, 1 gold, 2 pink
};

// A lantern body: half its width, its height, and its centre below the rope's end (all scaled).
struct LanternBody {
  float half_width, height, centre;
};

// The whole state of the scenes. Times are on the scene clock `t` (seconds); -10 means long ago.
struct State {
  Options user;        // as last set by the shell
  Options opt;         // in effect: `user` with the festival overlay
  int fest = 0;        // festdays::FestKind last handed in
  bool fest_fw = false;
  int fest_night = 0;      // Hanukkah night last handed in
  int fest_night_set = 0;  // the festival night last applied to the shown night
  float fest_bright = 0;   // extra lantern light at Eid
  int night = 1;           // the Hanukkah night shown, 1..8
  int prev_mode = -1;      // the menorah mode last applied; -1 before the first set_options
  std::array<double, 8> lit{};  // per candle (0 rightmost): the time it burns from; -1 unlit
  std::vector<int> seq;         // the candles of the current lighting, in lighting order
  double seq_t = -10;           // when the current lighting began
  bool oranges = true;
  double t = 0;
  double pulse_t = -10;         // last click on the menorah in all-candles mode
  double dreidel_t = -10;
  int dreidel_letter = 0;       // 0..3
  std::array<double, 4> coin_t{-10, -10, -10, -10};
  std::array<double, 5> lpoke{-10, -10, -10, -10, -10};
  std::array<double, 5> lbright{-10, -10, -10, -10, -10};
  std::array<double, 8> diya_flare{-10, -10, -10, -10, -10, -10, -10, -10};
  double next_fx = 4;           // the next firework or shooting star
  float spawn = 0, glint_acc = 0, dust_acc = 0;
  std::vector<Part> parts;      // at most 601 alive
  std::vector<Shoot> shoots;
  std::vector<Glint> glints;
};

// --- options and festival ---
void set_options(const Options& o);
// The festival of the day (festdays::FestKind, fireworks, Hanukkah night or 0).
void set_fest(int kind, bool fireworks, int night);
void apply_fest();
// Shows night n clamped to 1..8; relights in night-by-night mode.
void set_night(int n);
int night();

// --- per frame and pointer ---
void update(int motif, float dt);
// Answers of click: what a press at (x, y) did, by the sound the shell plays for it.
constexpr int kClickNothing = 0, kClickChime = 1, kClickBell = 2, kClickSoftBell = 3;
int click(int motif, float x, float y);
// True while a fast animation runs (sparks, shooting stars, a spin, a lighting, a swing, a flip).
bool busy(int motif);

// --- drawing; both only read the state ---
// One frame of scene `motif` into the current drawing context: the scene box's top-left corner at pixel
// (ox, oy), u pixels per unit. `key` (the tree's scene key with its view suffix) keeps the whole-view
// picture and the lantern pictures apart per seed and view.
void draw(int motif, float ox, float oy, float u, const std::string& key);
// The still picture of scene `motif` on a canvas that the caller has already moved to the scene box and
// scaled to pixels per unit: the static art, the lanterns at rest and the burning flames.
void paint_cpu(plutovg_canvas* canvas, int motif);

// --- read by the drawing ---
const State& state();
// The flames that burn now: Hanukkah candles then the shamash last, or the Diwali lamps' flames.
std::vector<Flame> lit_flames(int motif);
// The oil lamps {x, y, size factor}, back to front.
std::vector<Flame> diwali_diyas();
// The hanging lanterns of a scene; a lantern's index is its place in this list.
std::vector<Lantern> lanterns(int motif);
LanternBody lantern_body(const Lantern& l);
// x of menorah candle i (0 rightmost .. 7 leftmost); the shamash stands at 0.37.
float candle_x(int i);
// The Lunar New Year branch line.
float branch_y(float x);
// The six festive colours, any index taken modulo 6.
gpu::RGBA festive(int i);

}  // namespace motifs
