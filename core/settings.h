// The user's settings: the record, its settings text, look strings, profiles and the sealed settings file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A named look.
struct Profile {
  std::string name;  // UTF-8, at most 120 bytes; empty is shown as the default profile's name
  std::string look;  // a look string
};

// Every user setting, with its default. The ranges are enforced when a text is read, not here.
struct Settings {
  int tree_x = -1;  // -1 until the tree window has been placed
  int tree_y = -1;
  int tree_scale = 4;
  bool on_top = false;
  int lights = 0;
  int blink = 0;  // 0 twinkle, 1 chase, 2 breathe, 3 steady
  int speed = 5;
  bool snow = true;
  bool presents = true;
  bool sound = true;
  bool festdays = true;
  int topper = 0;
  int motif = 0;  // a motifs::Motif, 0 the tree
  // Style options of the festival scenes, stored only in the active profile's look.
  int menorah = 0;
  int candles = 0;
  int fw = 1;
  int metal = 0;
  int flick = 0;
  bool embers = true;
  int cloth = 0;
  int rangoli = 0;
  int diyas = 1;
  bool kandil = true;
  int kcol = 0;
  bool garland = true;
  int rlan = 1;
  int glass = 0;
  bool crescent = true;
  bool string = false;
  int llan = 1;
  int lcol = 0;
  int blossom = 0;
  int dlg_x = -1;  // -1: no position of the settings window stored
  int dlg_y = -1;
  int dlg_tab = -1;
  int night = 1;        // Hanukkah night shown by the menorah
  int snow_level = 45;  // snow cover on the ground, percent
  bool shoot = true;
  bool petals = true;
  bool oranges = true;
  bool coins = true;
  bool dreidel = true;
  bool squirrel = true;
  int squirrel_freq = 2;
  std::string baubles;          // the scene's ornaments text
  std::string presents_layout;  // the scene's presents text
  std::vector<Profile> profiles;
  int profile = 0;    // index of the active profile
  uint32_t seed = 0;  // layout seed of the tree; 0 while none is stored
  bool snap_hint_off = false;
  std::string language;  // interface language code; empty follows the system
};

namespace settings {

constexpr size_t kMaxProfiles = 100;     // profiles read from a settings text
constexpr size_t kMaxNameBytes = 120;    // of a profile name
constexpr size_t kMaxDecorBytes = 8192;  // of a decoration text
constexpr size_t kMaxLanguageBytes = 16;
constexpr size_t kMaxFileBytes = 1048576;  // of the sealed settings file, for reading and for writing

// --- settings text and look strings ---
// The whole record as "key=value" lines. The active profile is written with the record's current look;
// an empty list is written as one unnamed profile. The record itself is not changed.
std::string serialize(const Settings& s);
// Takes every line whose key is known and whose value passes its range; everything else leaves the record
// as it was. Profiles are appended to the record's list, never beyond kMaxProfiles.
void parse(const std::string& text, Settings* s);
// The look: the scene's options, the festival scenes' styles and the two decoration texts, on one line.
std::string look_of(const Settings& s);
// Takes the look items that pass their ranges; a present but invalid decoration section clears its text.
void apply_look(Settings* s, const std::string& look);
// A value for a whole-number field held to the range its stored form accepts; unchanged for a field
// stored without one.
int clamped(int Settings::*field, int value);
// Gives a record without profiles one unnamed profile with its current look, and brings `profile` into the list.
void ensure_profiles(Settings* s);

// --- the settings file in the configuration folder ---
// Fills the record from "settings.dat", else from its backup; keeps its values when neither is usable.
// A file whose seal does not verify is set aside with a warning.
void load(Settings* s);
// Replaces "settings.dat" atomically and keeps the previous one as "settings.dat.bak". False when the new
// file is not in place; logs nothing. On failure `why` (when given) names the path and the reason; nothing
// but the backup is left behind.
bool save(const Settings& s, std::string* why = nullptr);

}  // namespace settings
