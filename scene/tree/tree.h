// The tree scene: its options, the current festival, the seeded layout and the decoration texts.
#pragma once

#include <string>
#include <vector>

#include "render/rgba.h"

namespace tree {

// --- options and festival ---

// The scene options, copied from the settings by the shell.
struct Options {
  int lights = 0;         // light colour scheme 0..10
  int blink = 0;          // a Blink mode
  int speed = 5;          // light animation speed 1..10
  bool snow = true;       // falling snow and snow cover
  bool presents = true;   // presents shown and hit-tested
  int topper = 0;         // topper picture 0..4
  bool squirrel = true;   // squirrel visits
  int squirrel_freq = 2;  // visit frequency 1..3
  int motif = 0;          // 0 the tree, 1..4 a festival scene
};

// The lights' blink modes.
enum Blink : int { kBlinkTwinkle = 0, kBlinkChase = 1, kBlinkBreathe = 2, kBlinkSteady = 3 };

// The current festival.
struct Fest {
  int kind = 0;          // a festdays::FestKind
  std::string greeting;  // empty: no greeting band
  bool fireworks = false;
  bool unwrapped = false;  // presents are drawn opened
  int night = 0;           // Hanukkah night 1..8, else 0

  bool operator==(const Fest&) const = default;
};

// --- layout records ---

enum OrnamentKind {
  bauble = 0,
  angel = 1,
  candy_cane = 2,
  bell = 3,
  straw_star = 4,
  pine_cone = 5,
  gingerbread = 6,
  icicle = 7,
  heart = 8,
  bird = 9,
  apple = 10,
  tinsel = 11,
};
constexpr int kOrnamentKinds = 12;

enum PresentKind {
  cube = 0,
  tall = 1,
  flat = 2,
  hatbox = 3,
  bag = 4,
  teddy = 5,
};
constexpr int kPresentKinds = 6;

constexpr int kTierJitter = 64;

// One tier of branches, in scene units (x 0..0.74 right, y down, ground at y = 1).
struct Tier {
  float y0 = 0;                    // top
  float y1 = 0;                    // bottom
  float half_w = 0;                // half-width at the bottom
  int scallops = 0;                // arcs along the bottom edge
  float jitter[kTierJitter] = {};  // per-tier irregularity in [-1, 1)

  bool operator==(const Tier&) const = default;
};

// One light on a string.
struct Light {
  float x = 0, y = 0;
  float frac = 0;   // index / number of lights
  float tilt = 0;   // degrees, -28..28
  int color = 0;    // 0..4, index into the colourful palette
  float phase = 0;  // radians 0..2pi
  float speed = 1;  // personal rate 0.7..1.35
  float level = 0;  // brightness
  int state = 0;    // twinkle state 0..2
  float timer = 0;  // seconds to the next twinkle change

  bool operator==(const Light&) const = default;
};

// Any ornament. Times are on the scene clock; -10 means never.
struct Bauble {
  float x = 0, y = 0;  // hang point
  float r = 0;         // radius in scene units
  int color = 0;       // colour variant below the kind's count
  int pattern = 0;     // 0..2
  float phase = 0;     // swing phase, radians 0..2pi
  float swing = 0;     // swing rate 1.5..3.5, 0 for a kind that does not swing
  double placed_t = -10;
  int kind = bauble;
  double tapped_t = -10;

  bool operator==(const Bauble&) const = default;
};

// A present under the tree; x is its centre, y its bottom.
struct Present {
  float x = 0, w = 0, h = 0, y = 0;
  int paper = 0;   // 0..6
  int ribbon = 0;  // 0..4
  int bow = 0;     // print or style 0..2
  double shaken_t = -10;
  int kind = cube;
  double squeak_t = -10;

  bool operator==(const Present&) const = default;
};

// The whole seeded layout, rebuilt as one.
struct Layout {
  std::vector<Tier> tiers;                   // top tier first
  std::vector<std::vector<float>> strings;   // light wires, x, y pairs
  std::vector<std::vector<float>> garlands;  // bead garlands, x, y pairs
  std::vector<Light> lights;                 // all lights in string order
  std::vector<Bauble> baubles;               // drawing order: later ones on top
  std::vector<Present> presents;

  bool operator==(const Layout&) const = default;
};

// --- effect records, filled and emptied by the animation and editing ---

struct Spark {
  float x = 0, y = 0, vx = 0, vy = 0;
  double born = 0;  // may lie ahead: the spark appears then
  float life = 0;   // seconds
  float size = 0;   // radius
  gpu::RGBA color;
};

struct Flake {
  float x = 0, y = 0, r = 0;
  float speed = 0;  // units per second downward
  float sway = 0;   // sideways amplitude
  float phase = 0;
  bool front = false;
};

struct Shooting {
  float x = 0, y = 0, vx = 0, vy = 0;
  double born = 0;
};

struct Mote {
  float x = 0, y = 0;
  double born = 0;
  float life = 0;
  float phase = 0;
  gpu::RGBA color;
};

struct Glint {
  float x = 0, y = 0, size = 0;
  double born = 0;
  float life = 0;
  float rot = 0;  // degrees
};

struct Fall {
  Bauble orn;
  float x = 0, y = 0, vx = 0, vy = 0;
  float rot = 0;
  double born = 0;
};

struct Poof {
  float x = 0, y = 0;
  double born = 0;
};

struct Clump {
  float x = 0, y = 0, vx = 0, vy = 0;
  double start = 0;  // when it starts to fall
  float size = 0;
};

struct Squirrel {
  double t0 = -1;  // arrival; negative while hidden
  float stay = 0;  // seconds the visit lasts
  float x = 0, y = 0;
  float side = 1;   // -1 left of the axis, +1 right
  float blink = 0;  // eye timer
  bool scared = false;
  int pose = 0;  // 0 at the outer edge of its tier, 1 within the branches
};

// --- set-up ---

// Stores the seed (0 becomes 1), builds the layout from it and the stored texts, restarts the clock.
void init(unsigned seed);
// Restores every value of the scene to its value at program start (no layout until the next init).
void reset_to_start();
// Ends placement and drag and rebuilds the layout from the seed and the stored texts.
void reload();
// Forgets both stored texts and rebuilds, so the seed's default decoration returns.
void reset_decor();

void set_options(const Options& options);  // clamps the ranged fields
const Options& options();
// Stores a festival that differs from the current one.
void set_fest(const Fest& fest);
const Fest& fest();

void set_snow(float amount);  // clamped to 0..1
float snow_amount();

// --- decoration texts ("" nothing stored, ";" an empty list) ---

std::string baubles_state();
std::string presents_state();
// Take effect at the next layout build.
void set_baubles_state(const std::string& text);
void set_presents_state(const std::string& text);

std::string serialize_baubles(const std::vector<Bauble>& baubles);
std::string serialize_presents(const std::vector<Present>& presents);
// Items that do not read or lie out of range are skipped; reading stops at 80 ornaments or 40 presents.
std::vector<Bauble> read_baubles(const std::string& text);
std::vector<Present> read_presents(const std::string& text);

// --- per frame ---

// Advances the clock and every animation by dt seconds.
void update(float dt);
// True while something moves fast enough to need the full frame rate.
bool busy();
// A melody note with pitch position v (0 lowest .. 1 highest): the topper flashes and the lights beat.
void music_note(float v);

// --- window mapping and pointer targets (window pixels) ---

// Pixels per scene unit for a window of w by h pixels; the greeting band takes its height first.
float unit(float w, float h);
// Answers of hit, also the codes grab and click take: nothing (always while a festival scene is shown),
// the topper, the squirrel, kHitPresent + i for present i (i < 90), kHitOrnament + i for ornament i.
constexpr int kHitNothing = 1, kHitTopper = 2, kHitSquirrel = 3, kHitPresent = 10, kHitOrnament = 100;
int hit(float x, float y, float w, float h);
constexpr bool is_present(int code) { return code >= kHitPresent && code < kHitOrnament; }
constexpr bool is_ornament(int code) { return code >= kHitOrnament; }

// --- editing ---

// Starts dragging the ornament or present a hit code names; false for any code that names nothing.
bool grab(int code);
// Moves the grabbed item to a window point; answers the largest distance moved since the grab.
float drag(float x, float y, float w, float h);
// Answers of drop: nothing was dragged, the decoration changed, an ornament or a present was only tapped.
constexpr int kDropNothing = 0, kDropChanged = 1, kDropTappedOrnament = 2, kDropTappedPresent = 3;
int drop();
bool dragging();
bool placing();
int tapped_type();  // kind of the last dropped or tapped ornament, -1 before any
// Begins placing a new present (present != 0) or ornament of the kind; nothing at the box's limits.
void start_place(int present, int kind);
void cancel_place();
// Adds an ornament at a free spot; false at 80 ornaments or when no spot is free.
bool add_ornament(int kind);
bool add_bauble();
// Adds a present with its centre x and bottom y; false at 40 presents, the number a rebuild keeps.
bool add_present(int kind, float x, float y);
// Removes every ornament, ending a drag or placement first.
void clear_ornaments();

// --- click effects ---

// Answers of click: nothing, the topper's burst (chime), a present reacted (bell), the squirrel flees (chirp).
constexpr int kClickNothing = 0, kClickBurst = 1, kClickPresent = 2, kClickSquirrel = 3;
int click(int code);
// Shakes the tree; true when snow clumps fell.
bool shake();
// The visible squirrel's pixel rectangle; false while it is hidden.
bool squirrel_rect(float w, float h, int* x, int* y, int* rw, int* rh);
// Hands a click to the festival scene; answers a motifs::Click (nothing while the tree is shown).
int motif_click(float x, float y, float w, float h);

// --- greeting band ---

struct BandLayout {
  float band_h = 0;   // band height in pixels
  float font_px = 0;  // before the drawing context's text scale
  float pad = 0;      // ribbon's side inset
  float band_w = 0;   // ribbon width
  float curve = 0;    // sag of the ribbon in its middle
  float ink_top = 0, ink_bottom = 0;  // ink rows of the block, from the top of the first line
  std::vector<std::string> lines;     // at most 3
  bool fits = false;
  bool shortened = false;  // only the text before " · " was laid out

  bool operator==(const BandLayout&) const = default;
};

using TextWidthFn = int (*)(const std::string& text, float px);
using LineHeightFn = int (*)(float px);
using InkRowsFn = void (*)(const std::string& text, float px, int* top, int* bottom);

// Fits text into a band for a window of w by h pixels; the empty layout when nothing fits.
BandLayout band_layout(const std::string& text, float w, float h, TextWidthFn text_w, LineHeightFn line_h,
                       InkRowsFn ink);
// The current greeting's layout with the text engine's measures, cached by greeting, integer size and text
// scale. Only for a non-empty greeting.
BandLayout band_now(float w, float h);

// --- queries ---

unsigned seed();
const Layout& layout();
// Half-width of the tree at height y: the widest tier holding y, 0 outside every tier.
float half_width(const std::vector<Tier>& tiers, float y);

}  // namespace tree
