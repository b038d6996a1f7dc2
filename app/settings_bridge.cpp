// The settings window's hooks over the shell's settings: every change clamped, applied at once and saved;
// the about picture; and the anchor over the display that shows the tree.
#include "app/settings_bridge.h"

#include <string>

#include <SDL3/SDL.h>

#include "core/logger.h"
#include "core/settings.h"
#include "desktop/autostart.h"
#include "desktop/dialogs.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "sound/sfx.h"

namespace app {

namespace {

constexpr int kAboutW = 132, kAboutH = 165;
// The style options by the index the settings window reports: a number or a switch. Every number is held
// to the range the settings file accepts, so a value saved is a value loaded.
struct OptionField {
  int Settings::*number;
  bool Settings::*flag;
};
const OptionField kOptionFields[dialogs::kOptionCount] = {
    {&Settings::metal, nullptr},   {&Settings::flick, nullptr},   {nullptr, &Settings::embers},
    {&Settings::cloth, nullptr},   {&Settings::rangoli, nullptr}, {&Settings::diyas, nullptr},
    {nullptr, &Settings::kandil},  {&Settings::kcol, nullptr},    {nullptr, &Settings::garland},
    {&Settings::fw, nullptr},      {&Settings::rlan, nullptr},    {&Settings::glass, nullptr},
    {nullptr, &Settings::crescent}, {nullptr, &Settings::string}, {&Settings::llan, nullptr},
    {&Settings::lcol, nullptr},    {&Settings::blossom, nullptr},
};

Settings& set() { return S->settings; }

dialogs::SettingsState state() {
  const Settings& s = set();
  dialogs::SettingsState st;
  for (int i = 0; i < dialogs::kOptionCount; ++i) {
    const OptionField& f = kOptionFields[i];
    st.opts[i] = f.number ? s.*f.number : (s.*f.flag ? 1 : 0);
  }
  st.dlg_x = s.dlg_x;
  st.dlg_y = s.dlg_y;
  st.dlg_tab = s.dlg_tab;
  st.tree_scale = s.tree_scale;
  st.lights = s.lights;
  st.blink = s.blink;
  st.speed = s.speed;
  st.snow = s.snow;
  st.presents = s.presents;
  st.sound = s.sound;
  st.on_top = s.on_top;
  st.autostart = autostart::enabled();
  st.festdays = s.festdays;
  st.topper = s.topper;
  st.motif = s.motif;
  st.squirrel = s.squirrel;
  st.squirrel_freq = s.squirrel_freq;
  st.menorah = s.menorah;
  st.candles = s.candles;
  st.shoot = s.shoot;
  st.petals = s.petals;
  st.oranges = s.oranges;
  st.coins = s.coins;
  st.dreidel = s.dreidel;
  return st;
}

void rebuild_input_shape() { S->shape_sig.clear(); }
void refresh_shape() { S->shape_at = -1; }

void motif_option(int index, int value) {
  if (index < 0 || index >= dialogs::kOptionCount) return;
  const OptionField& f = kOptionFields[index];
  if (f.number)
    set().*f.number = settings::clamped(f.number, value);
  else
    set().*f.flag = value != 0;
  apply_motif_options();
  rebuild_input_shape();
  save_now();
}

void dialog_moved(int x, int y, int page) {
  Settings& s = set();
  // GTK answers offsets of its own where places are unknown; the stored place stays, the page is kept.
  if (!window_places_known()) {
    x = s.dlg_x;
    y = s.dlg_y;
  }
  x = settings::clamped(&Settings::dlg_x, x);
  y = settings::clamped(&Settings::dlg_y, y);
  page = settings::clamped(&Settings::dlg_tab, page);
  if (s.dlg_x == x && s.dlg_y == y && s.dlg_tab == page) return;
  s.dlg_x = x;
  s.dlg_y = y;
  s.dlg_tab = page;
  S->geo_changed_at = S->clock;
}

// A scene option: stored clamped, handed to the scene and saved.
void scene_option(int Settings::*field, int value) {
  set().*field = settings::clamped(field, value);
  apply_scene_options();
  save_now();
}

// A scene switch; snow and presents change the picture's outline, so the window shape follows.
void scene_switch(bool Settings::*field, bool on, bool outline) {
  set().*field = on;
  apply_scene_options();
  if (outline) refresh_shape();
  save_now();
}

void motif_number(int Settings::*field, int value) {
  set().*field = settings::clamped(field, value);
  apply_motif_options();
  save_now();
}

void motif_switch(bool Settings::*field, bool on, bool shapes) {
  set().*field = on;
  apply_motif_options();
  if (shapes) rebuild_input_shape();
  save_now();
}

void tree_scale(int step) {
  set().tree_scale = settings::clamped(&Settings::tree_scale, step);
  apply_tree_size();
  save_now();
}

void topper(int value) {
  set().topper = settings::clamped(&Settings::topper, value);
  apply_scene_options();
  rebuild_input_shape();
  save_now();
}

void motif(int value) {
  set().motif = settings::clamped(&Settings::motif, value);
  apply_scene_options();
  rebuild_input_shape();
  refresh_shape();
  save_now();
  logger::info("Motiv " + std::to_string(set().motif));
}

// 0 hides the squirrel and keeps its frequency, so choosing it again brings back the former one.
void squirrel_freq(int value) {
  set().squirrel = value > 0;
  if (value >= 1) set().squirrel_freq = settings::clamped(&Settings::squirrel_freq, value);
  apply_scene_options();
  save_now();
}

void sound(bool on) {
  set().sound = on;
  sfx::set_enabled(on);
  save_now();
}

// The switch shows what the entry is, so a failed change is shown as the old state again.
void autostart_switch(bool on) {
  if (autostart::set(on, "")) return;
  logger::warn("Autostart nicht gesetzt");
  dialogs::relabel();
}

void festdays(bool on) {
  set().festdays = on;
  update_fest(true);
  save_now();
}

}  // namespace

dialogs::SettingsHooks settings_hooks() {
  dialogs::SettingsHooks h;
  h.state = state;
  h.motif_option = motif_option;
  h.dialog_moved = dialog_moved;
  h.tree_scale = tree_scale;
  h.lights = [](int v) { scene_option(&Settings::lights, v); };
  h.blink = [](int v) { scene_option(&Settings::blink, v); };
  h.speed = [](int v) { scene_option(&Settings::speed, v); };
  h.topper = topper;
  h.motif = motif;
  h.squirrel_freq = squirrel_freq;
  h.menorah = [](int v) { motif_number(&Settings::menorah, v); };
  h.candles = [](int v) { motif_number(&Settings::candles, v); };
  h.snow = [](bool on) { scene_switch(&Settings::snow, on, true); };
  h.presents = [](bool on) { scene_switch(&Settings::presents, on, true); };
  h.sound = sound;
  h.on_top = set_on_top;
  h.autostart = autostart_switch;
  h.festdays = festdays;
  h.squirrel = [](bool on) { scene_switch(&Settings::squirrel, on, false); };
  h.shoot = [](bool on) { motif_switch(&Settings::shoot, on, false); };
  h.petals = [](bool on) { motif_switch(&Settings::petals, on, false); };
  h.oranges = [](bool on) { motif_switch(&Settings::oranges, on, true); };
  h.coins = [](bool on) { motif_switch(&Settings::coins, on, true); };
  h.dreidel = [](bool on) { motif_switch(&Settings::dreidel, on, true); };
  return h;
}

void open_settings() {
  anchor_dialogs();
  if (!dialogs::show_settings(settings_hooks())) logger::warn("Einstellungen: kein GTK 3");
}

void open_about() {
  anchor_dialogs();
  dialogs::AboutInfo info;
  info.rgba = tree::render_rgba(kAboutW, kAboutH, false, false);
  info.w = kAboutW;
  info.h = kAboutH;
  if (!dialogs::show_about(info)) logger::warn("Ueber: kein GTK 3");
}

void anchor_dialogs() {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(S->tree.window, &x, &y);
  SDL_GetWindowSize(S->tree.window, &w, &h);
  const SDL_Rect area = usable_area_at(x + w / 2, y + h / 2);
  dialogs::set_anchor(area.x, area.y, area.w, area.h);
}

void after_look_change() {
  const Settings& s = set();
  apply_motif_options();
  tree::set_baubles_state(s.baubles);
  tree::set_presents_state(s.presents_layout);
  apply_scene_options();
  tree::reload();
  rebuild_input_shape();
  refresh_shape();
  save_now();
  dialogs::relabel();
}

}  // namespace app
