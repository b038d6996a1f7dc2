// The shell's side of the GTK windows: the settings window's hooks, the about picture and the anchor.
// The festival scenes' options are copied by apply_motif_options (app_state.h).
#pragma once

#include "app/app_state.h"
#include "desktop/dialogs.h"

namespace app {

// The settings window's 24 hooks over the shell's settings (S): every change clamped, applied and saved.
dialogs::SettingsHooks settings_hooks();
// Opens the settings window over the tree's display; warns "Einstellungen: kein GTK 3" without GTK.
void open_settings();
// Opens the about window with a picture of the tree; warns "Ueber: kein GTK 3" without GTK.
void open_about();
// Hands the dialogs the usable area of the display under the tree window's centre.
void anchor_dialogs();
// After a profile switch or deletion: the whole look applied to the scene, saved, and the settings
// window refreshed.
void after_look_change();

}  // namespace app
