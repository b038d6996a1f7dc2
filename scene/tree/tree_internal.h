// State of the tree scene shared by its files, the draw rules of its generators and the layout build.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/draws.h"
#include "scene/paint.h"
#include "scene/tree/tree.h"
#include "scene/units.h"

namespace tree {

using scene::kAxis;
using paint::kPi;
constexpr float kTwoPi = 2 * kPi;

// --- the scene's state, one scene per process ---

extern Layout L;
extern Options O;
extern Fest g_fest;
extern unsigned g_seed;     // layout seed, never 0
extern double g_t;          // scene clock in seconds
extern std::mt19937 g_rng;  // run-time effects only; the layout has a generator of its own
extern std::string g_bauble_state;
extern std::string g_present_state;
extern float g_snow_amt;

extern int g_drag, g_pdrag;  // dragged ornament or present, -1 for none
extern bool g_placing;       // a new item follows the pointer

// --- effects and their schedules ---

extern std::vector<Spark> g_sparks;
extern std::vector<Flake> g_flakes;
extern std::vector<Shooting> g_shooting;
extern std::vector<Mote> g_motes;
extern std::vector<Glint> g_glints;
extern std::vector<Fall> g_falls;
extern std::vector<Poof> g_poofs;
extern std::vector<Clump> g_clumps;
extern Squirrel g_sq;
extern double g_sq_next, g_next_shoot, g_next_fw;
extern double g_shake_t, g_star_t, g_beat_t, g_wave_t;
extern float g_beat_y;
extern float g_beat_dir;  // flips at every beat: the topper sways the other way

// Each restores its file's part of the state to its value at program start.
void reset_effects();
void reset_drag();
void reset_band();

// --- drag state ---

extern int g_tapped;   // kind of the last dropped or tapped ornament
extern bool g_out;     // the pointer was outside the window at the last drag step
extern float g_moved;  // largest distance from the grab position since the grab
extern float g_grab_x, g_grab_y;
extern float g_drag_x, g_drag_y;  // the dragged ornament's hang point
extern float g_drag_vx, g_drag_swing;
extern float g_pdx, g_pdy;  // pointer to present offset; below -1e8 until the first drag step

// The grabbed ornament or present, null when none is grabbed or its index no longer names one.
Bauble* dragged_ornament();
Present* dragged_present();

constexpr int kOrnamentLimit = 80;
constexpr int kPresentLimit = 40;

// The window mapping: pixels per unit, the scene's left pixel and the floor's pixel row.
struct Mapping {
  float u, ox, ha;
};
Mapping mapping(float w, float h);
inline float scene_x(const Mapping& m, float px) { return (px - m.ox) / m.u; }
inline float scene_y(const Mapping& m, float py) { return (py - (m.ha - m.u)) / m.u; }

// Where an ornament's centre lies below its hang point (it is held and glints there).
float centre_offset(const Bauble& b);
float present_top(const Present& p);

gpu::RGBA light_color(const Light& light);
gpu::RGBA spectrum(float h);
// Re-creates the snow flakes: 150 at Christmas, else 90.
void init_flakes();
// Writes both decoration texts from the lists.
void store_decor();

// --- draws, identical on every machine and standard library ---

using paint::uniform;
using paint::unit_draw;

using draws::uniform_below;

// Rebuilds all six lists of L from the seed and the stored decoration texts.
void build_layout(unsigned seed);

}  // namespace tree
