// The GTK 3 windows (settings, about, licences, the text question and the confirmation), with GTK loaded
// at run time and pumped from the shell's main loop. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dialogs {

// The style options of the festival scenes by the index that motif_option reports.
constexpr int kOptMetal = 0, kOptFlick = 1, kOptEmbers = 2, kOptCloth = 3, kOptRangoli = 4, kOptDiyas = 5,
              kOptKandil = 6, kOptKcol = 7, kOptGarland = 8, kOptFw = 9, kOptRlan = 10, kOptGlass = 11,
              kOptCrescent = 12, kOptString = 13, kOptLlan = 14, kOptLcol = 15, kOptBlossom = 16;
constexpr int kOptionCount = 17;

// The settings window's pages.
constexpr int kPageGeneral = 0, kPageTree = 1, kPageHanukkah = 2, kPageDiwali = 3, kPageRamadan = 4,
              kPageLunar = 5;
constexpr int kPageCount = 6;

// What the settings window shows, read from the shell at every build.
struct SettingsState {
  int opts[kOptionCount] = {};  // switches as 0 or 1
  int dlg_x = -1, dlg_y = -1;   // stored window position, -1 when none
  int dlg_tab = -1;             // stored page, -1 when none
  int tree_scale = 4, lights = 0, blink = 0, speed = 5;
  bool snow = true, presents = true, sound = true, on_top = false, autostart = false, festdays = true;
  int topper = 0, motif = 0;
  bool squirrel = true;
  int squirrel_freq = 2, menorah = 0, candles = 0;
  bool shoot = true, petals = true, oranges = true, coins = true, dreidel = true;
};

// The shell's callbacks: `state` reads, every other one reports one control's change at once. Every
// member must be set except dialog_moved, whose reports are skipped while it is empty.
struct SettingsHooks {
  std::function<SettingsState()> state;
  std::function<void(int index, int value)> motif_option;
  std::function<void(int x, int y, int page)> dialog_moved;
  std::function<void(int)> tree_scale;
  std::function<void(int)> lights;
  std::function<void(int)> blink;
  std::function<void(int)> speed;
  std::function<void(int)> topper;
  std::function<void(int)> motif;
  std::function<void(int)> squirrel_freq;  // 0 off, 1..3
  std::function<void(int)> menorah;
  std::function<void(int)> candles;
  std::function<void(bool)> snow;
  std::function<void(bool)> presents;
  std::function<void(bool)> sound;
  std::function<void(bool)> on_top;
  std::function<void(bool)> autostart;
  std::function<void(bool)> festdays;
  std::function<void(bool)> squirrel;  // no control of the window: the squirrel group reports squirrel_freq
  std::function<void(bool)> shoot;
  std::function<void(bool)> petals;
  std::function<void(bool)> oranges;
  std::function<void(bool)> coins;
  std::function<void(bool)> dreidel;
};

// The about window's picture: straight-alpha RGBA rows from the top, w * h * 4 bytes.
struct AboutInfo {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
};

// --- GTK ---

// True when GTK 3 is loaded and initialised; the first call loads it, later calls repeat its outcome.
bool available();
// Runs pending GTK events without blocking (at most 200) and a rebuild asked for by relabel; once a frame.
void pump();
// Asks the open settings window to rebuild with the current values and language at the next pump.
void relabel();
// The usable area of the display under the tree window; windows open centred over it. A width below 1
// means none: windows then stay where GTK put them.
void set_anchor(int x, int y, int w, int h);
// Opens a link in the default browser (not under "ZORV_NO_BROWSER") and logs it.
void open_link(const std::string& url);

// --- windows --- (each answers false and opens nothing when GTK is not available)

// Copies the hooks; presents the open settings window or builds it.
bool show_settings(const SettingsHooks& hooks);
bool show_about(const AboutInfo& info);
bool show_licenses();
// The text question: `done` receives the text trimmed of blanks, only when that is not empty.
bool ask_text(const std::string& title, const std::string& initial, const std::string& ok_label,
              std::function<void(const std::string&)> done);
// The confirmation: `yes` runs only when the user confirms; it replaces an open question.
bool ask_confirm(const std::string& text, const std::string& yes_label, std::function<void()> yes);

// --- queries ---

// True while any dialog window is open.
bool any_open();

}  // namespace dialogs
