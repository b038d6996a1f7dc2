// The tree scene's state: options, festival, snow cover, stored decoration texts and the set-up calls.
#include "scene/tree/tree.h"

#include <algorithm>

#include "scene/festdays.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

constexpr unsigned kNoSeedYet = 1;     // the seed before the first init; never 0
constexpr float kStartSnow = 0.45f;    // snow cover before the settings hand theirs over

}  // namespace

Layout L;
Options O;
Fest g_fest;
unsigned g_seed = kNoSeedYet;
double g_t = 0;
std::mt19937 g_rng(scene::kDefaultSeed);
std::string g_bauble_state;
std::string g_present_state;
float g_snow_amt = kStartSnow;
int g_drag = -1, g_pdrag = -1;
bool g_placing = false;

namespace {

// A rebuild replaces every object a drag or placement could be holding.
void end_editing() {
  g_placing = false;
  g_drag = -1;
  g_pdrag = -1;
}

}  // namespace

void init(unsigned seed) {
  g_seed = seed == 0 ? 1 : seed;
  build_layout(g_seed);
  init_flakes();
  g_t = 0;
}

void reset_to_start() {
  L = Layout{};
  O = Options{};
  g_fest = Fest{};
  g_seed = kNoSeedYet;
  g_t = 0;
  g_rng.seed(scene::kDefaultSeed);
  g_bauble_state.clear();
  g_present_state.clear();
  g_snow_amt = kStartSnow;
  end_editing();
  reset_effects();
  reset_drag();
  reset_band();
}

void reload() {
  end_editing();
  build_layout(g_seed);
}

void reset_decor() {
  g_bauble_state.clear();
  g_present_state.clear();
  end_editing();
  build_layout(g_seed);
}

void set_options(const Options& options) {
  O = options;
  O.lights = std::clamp(O.lights, 0, 10);
  O.blink = std::clamp(O.blink, static_cast<int>(kBlinkTwinkle), static_cast<int>(kBlinkSteady));
  O.speed = std::clamp(O.speed, 1, 10);
  O.topper = std::clamp(O.topper, 0, 4);
  O.motif = std::clamp(O.motif, 0, 4);
}

const Options& options() { return O; }

void set_fest(const Fest& fest) {
  if (fest == g_fest) return;
  const bool christmas_changed = (fest.kind == festdays::christmas) != (g_fest.kind == festdays::christmas);
  g_fest = fest;
  if (christmas_changed) init_flakes();  // Christmas snows more
  motifs::set_fest(fest.kind, fest.fireworks, fest.night);
}

const Fest& fest() { return g_fest; }

void set_snow(float amount) {
  // NaN fails both comparisons and would stick; it counts as no snow.
  g_snow_amt = amount > 0 ? std::min(amount, 1.0f) : 0.0f;
}

float snow_amount() { return g_snow_amt; }

std::string baubles_state() { return g_bauble_state; }
std::string presents_state() { return g_present_state; }
void set_baubles_state(const std::string& text) { g_bauble_state = text; }
void set_presents_state(const std::string& text) { g_present_state = text; }

unsigned seed() { return g_seed; }
const Layout& layout() { return L; }

}  // namespace tree
