// The scene and the festival scenes set up from the shell's settings.
#include "app/app_state.h"
#include "core/settings.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree.h"

namespace app {

namespace {

// Copies the shell's settings into the tree and the festival scenes. The tree's options are
// assigned one by one, while those of the festival scenes go through two tables of member pointers
// that apply_motif_options walks. The two apply functions each build a fresh options object and
// hand it over whole, so they can also run by themselves after a change. prepare_scene does the
// full set-up: bauble and present states go in before tree::init, the options, night and snow
// level after it.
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

// The festival scenes' styles as the settings hold them, field by field.
struct LookNumber {
  int Settings::*from;
  int motifs::Options::*to;
};
// Pointers to int members and to bool members are different types, so the flags need a table of
// their own.
struct LookFlag {
  bool Settings::*from;
  bool motifs::Options::*to;
};
// A style without a row here or in the flag table keeps the default of motifs::Options, whatever
// the settings hold.
constexpr LookNumber kMotifNumbers[] = {
    {&Settings::menorah, &motifs::Options::menorah}, {&Settings::candles, &motifs::Options::candles},
    {&Settings::metal, &motifs::Options::metal},     {&Settings::flick, &motifs::Options::flick},
    {&Settings::cloth, &motifs::Options::cloth},     {&Settings::rangoli, &motifs::Options::rangoli},
    {&Settings::diyas, &motifs::Options::diyas},     {&Settings::kcol, &motifs::Options::kcol},
    {&Settings::fw, &motifs::Options::fw},           {&Settings::rlan, &motifs::Options::rlan},
    {&Settings::glass, &motifs::Options::glass},     {&Settings::llan, &motifs::Options::llan},
    {&Settings::lcol, &motifs::Options::lcol},       {&Settings::blossom, &motifs::Options::blossom},
};
constexpr LookFlag kMotifFlags[] = {
    {&Settings::embers, &motifs::Options::embers},   {&Settings::coins, &motifs::Options::coins},
    {&Settings::dreidel, &motifs::Options::dreidel}, {&Settings::kandil, &motifs::Options::kandil},
    {&Settings::garland, &motifs::Options::garland}, {&Settings::crescent, &motifs::Options::crescent},
    {&Settings::string, &motifs::Options::string},   {&Settings::shoot, &motifs::Options::shoot},
    {&Settings::petals, &motifs::Options::petals},   {&Settings::oranges, &motifs::Options::oranges},
};

}  // namespace

void apply_motif_options() {
  const Settings& s = S->settings;
  motifs::Options o;
  // settings::clamped gets the member pointer besides the value, so the permitted range can depend
  // on the field; flags need no such step.
  for (const LookNumber& f : kMotifNumbers) o.*f.to = settings::clamped(f.from, s.*f.from);
  for (const LookFlag& f : kMotifFlags) o.*f.to = s.*f.from;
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
  // A stored level of 35 reaches the tree as 0.35.
  tree::set_snow(static_cast<float>(s.snow_level) / 100.0f);
}

}  // namespace app
