// The scene and the festival scenes set up from the shell's settings.
#include "app/app_state.h"
#include "scene/motifs.h"
#include "scene/tree.h"

namespace app {

namespace {

tree::Options tree_options(const Settings& s) {
  tree::Options o;
  o.lights = s.lights;
  o.blink = s.blink;
  o.speed = s.speed;
  o.snow = s.snow;
  o.presents = s.presents;
  o.topper = s.topper;
  o.squirrel = s.squirrel;
  o.squirrel_freq = s.squirrel_freq;
  o.motif = s.motif;
  return o;
}

}  // namespace

void apply_motif_options() {
  const Settings& s = S->settings;
  motifs::Options o;
  o.menorah = s.menorah;
  o.candles = s.candles;
  o.metal = s.metal;
  o.flick = s.flick;
  o.embers = s.embers;
  o.cloth = s.cloth;
  o.coins = s.coins;
  o.dreidel = s.dreidel;
  o.rangoli = s.rangoli;
  o.diyas = s.diyas;
  o.kandil = s.kandil;
  o.kcol = s.kcol;
  o.garland = s.garland;
  o.fw = s.fw;
  o.rlan = s.rlan;
  o.glass = s.glass;
  o.crescent = s.crescent;
  o.string = s.string;
  o.shoot = s.shoot;
  o.llan = s.llan;
  o.lcol = s.lcol;
  o.blossom = s.blossom;
  o.petals = s.petals;
  o.oranges = s.oranges;
  motifs::set_options(o);
}

void apply_scene_options() { tree::set_options(tree_options(S->settings)); }

void prepare_scene() {
  const Settings& s = S->settings;
  tree::set_baubles_state(s.baubles);
  tree::set_presents_state(s.presents_layout);
  tree::init(s.seed);
  apply_scene_options();
  apply_motif_options();
  motifs::set_night(s.night);
  tree::set_snow(static_cast<float>(s.snow_level) / 100.0f);
}

}  // namespace app
