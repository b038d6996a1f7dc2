// The settings window's hooks over the shell's settings, without a window: clamps, what is stored, what
// marks the geometry, and what reaches the settings file.
#include "app/settings_bridge.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "desktop/gtk_probe.h"
#include "scene/tree/tree.h"
#include "support/test_support.h"

namespace {

// Runs `body` in a child with a shell state record and a scratch configuration folder.
std::string with_shell(const std::function<std::string(const dialogs::SettingsHooks&)>& body) {
  // The scratch folder belongs to the parent, so it outlives the child that writes into it. The
  // text `body` returns is what the tests compare: empty means everything held, anything else
  // names the first thing that did not.
  testing_support::ScratchDir home;
  return testing_support::in_child([&] {
    // Set inside the child only, so the test process keeps its own HOME and each call starts with
    // an empty configuration folder.
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path + "/config").c_str(), 1);
    app::AppState state;
    // `app::S` points at this local record, so hooks and checks on it work only while `body` runs.
    // It has to be in place before the hooks are used.
    app::S = &state;
    state.settings.seed = 7;
    tree::init(7);
    return body(app::settings_hooks());
  });
}

// Call this only inside a `with_shell` body: the file it reads is found through the environment
// set there.
Settings loaded() {
  Settings s;
  settings::load(&s);
  return s;
}

}  // namespace

TEST(SettingsBridge, ChangesAreClampedStoredAndSaved) {
  struct Row {
    const char* what;
    std::function<void(const dialogs::SettingsHooks&)> change;
    std::function<bool(const Settings&)> holds;  // in memory and in the saved file
  };
  // Numbers outside a range go to its nearer end, and switches take any nonzero number as on. The
  // squirrel has two fields behind one hook: 3 then 0 clears `squirrel` but leaves `squirrel_freq`
  // at 3, while 0 then 7 switches it on again with 7 clamped to 3.
  const Row rows[] = {
      {"metal 5 becomes 2", [](auto& h) { h.motif_option(dialogs::kOptMetal, 5); }, [](auto& s) { return s.metal == 2; }},
      {"flicker -1 becomes 0", [](auto& h) { h.motif_option(dialogs::kOptFlick, -1); }, [](auto& s) { return s.flick == 0; }},
      {"diyas 9 becomes 1", [](auto& h) { h.motif_option(dialogs::kOptDiyas, 9); }, [](auto& s) { return s.diyas == 1; }},
      {"lantern colour 2", [](auto& h) { h.motif_option(dialogs::kOptKcol, 2); }, [](auto& s) { return s.kcol == 2; }},
      {"blossom 2", [](auto& h) { h.motif_option(dialogs::kOptBlossom, 2); }, [](auto& s) { return s.blossom == 2; }},
      {"string of lights 7 is on", [](auto& h) { h.motif_option(dialogs::kOptString, 7); }, [](auto& s) { return s.string; }},
      {"embers 0 is off", [](auto& h) { h.motif_option(dialogs::kOptEmbers, 0); }, [](auto& s) { return !s.embers; }},
      {"lights 99 becomes 10", [](auto& h) { h.lights(99); }, [](auto& s) { return s.lights == 10; }},
      {"blink -3 becomes 0", [](auto& h) { h.blink(-3); }, [](auto& s) { return s.blink == 0; }},
      {"speed 0 becomes 1", [](auto& h) { h.speed(0); }, [](auto& s) { return s.speed == 1; }},
      {"topper 9 becomes 4", [](auto& h) { h.topper(9); }, [](auto& s) { return s.topper == 4; }},
      {"scene 7 becomes 4", [](auto& h) { h.motif(7); }, [](auto& s) { return s.motif == 4; }},
      {"candles 5 becomes 2", [](auto& h) { h.candles(5); }, [](auto& s) { return s.candles == 2; }},
      {"size step 0 becomes 1", [](auto& h) { h.tree_scale(0); }, [](auto& s) { return s.tree_scale == 1; }},
      {"squirrel off keeps its frequency", [](auto& h) { h.squirrel_freq(3); h.squirrel_freq(0); },
       [](auto& s) { return !s.squirrel && s.squirrel_freq == 3; }},
      {"squirrel 7 is on, often", [](auto& h) { h.squirrel_freq(0); h.squirrel_freq(7); },
       [](auto& s) { return s.squirrel && s.squirrel_freq == 3; }},
      {"petals off", [](auto& h) { h.petals(false); }, [](auto& s) { return !s.petals; }},
      {"festival days off", [](auto& h) { h.festdays(false); }, [](auto& s) { return !s.festdays; }},
  };
  // A new child for each row, so no row sees the settings or the file of the one before.
  for (const Row& row : rows) {
    EXPECT_EQ(with_shell([&](const dialogs::SettingsHooks& h) -> std::string {
                row.change(h);
                if (!row.holds(app::S->settings)) return "not stored";
                // Memory was checked first, so "not saved" means the clamp worked but the file
                // lacks it. Nothing runs between the hook and this read: a save put off until
                // later would fail here.
                if (!row.holds(loaded())) return "not saved";
                return "";
              }),
              "")
        << row.what;
  }
}

TEST(SettingsBridge, StyleOptionsReadBackThroughTheStateByIndex) {
  // The highest value of each option by index: three-valued ones 2, the two-valued and switches 1.
  const int highest[dialogs::kOptionCount] = {2, 1, 1, 2, 2, 1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 2, 2};
  // One child serves all the options, and failures are collected instead of returned at once, so a
  // single run names each index that is wrong.
  EXPECT_EQ(with_shell([&](const dialogs::SettingsHooks& h) -> std::string {
              std::string failures;
              for (int i = 0; i < dialogs::kOptionCount; ++i) {
                // Going to 0 first makes the second step a real change: an option that ignores
                // writes cannot pass both checks.
                h.motif_option(i, 0);
                if (h.state().opts[i] != 0) failures += " " + std::to_string(i) + " not 0;";
                h.motif_option(i, 50);
                // 50 is above every range, so index 0 must read 2 and index 1 must read 1. An
                // option added without an entry in `highest` gets 0 there by the language's rules
                // and fails here once it can be raised.
                if (h.state().opts[i] != highest[i]) failures += " " + std::to_string(i) + " not its highest;";
              }
              return failures;
            }),
            "");
}

TEST(SettingsBridge, AnIndexOutOfRangeChangesAndSavesNothing) {
  EXPECT_EQ(with_shell([](const dialogs::SettingsHooks& h) -> std::string {
              const std::string before = settings::serialize(app::S->settings);
              // The two nearest indices outside the range: one past the last option, and one
              // before the first.
              h.motif_option(dialogs::kOptionCount, 1);
              h.motif_option(-1, 1);
              if (settings::serialize(app::S->settings) != before) return "the settings changed";
              // The folder began empty, so an empty read means that no save took place.
              if (!testing_support::read_file(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Glimmerpine/settings.dat").empty())
                return "something was saved";
              return "";
            }),
            "");
}

TEST(SettingsBridge, WindowMovesOnlyMarkTheGeometryClampedToWhatTheFileAccepts) {
  EXPECT_EQ(with_shell([](const dialogs::SettingsHooks& h) -> std::string {
              // A recognisable time: the mark is the clock's value at the move, so 12.5 must turn
              // up in `geo_changed_at`.
              app::S->clock = 12.5;
              h.dialog_moved(200000, -200000, 9);
              // A reference, not a copy, so the page check after the last move sees the new value.
              const Settings& s = app::S->settings;
              if (s.dlg_x != 100000 || s.dlg_y != -100000 || s.dlg_tab != 5)
                return "stored " + std::to_string(s.dlg_x) + "," + std::to_string(s.dlg_y) + " page " +
                       std::to_string(s.dlg_tab);
              if (app::S->geo_changed_at != 12.5) return "the geometry was not marked";
              if (!testing_support::read_file(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Glimmerpine/settings.dat").empty())
                return "a move saved at once";
              // Back to unmarked, then the place already stored is sent again. Only a real
              // difference may set the mark.
              app::S->geo_changed_at = -1;
              h.dialog_moved(100000, -100000, 5);
              if (app::S->geo_changed_at != -1) return "the same place again marked a change";
              // -1 is the lowest page that is stored, so -3 ends there and not at 0.
              h.dialog_moved(40, 50, -3);
              if (s.dlg_tab != -1) return "a page below -1 was stored as " + std::to_string(s.dlg_tab);
              return "";
            }),
            "");
}

TEST(SettingsBridge, SceneChangesRebuildTheInputShape) {
  EXPECT_EQ(with_shell([](const dialogs::SettingsHooks& h) -> std::string {
              // Made-up leftovers of an earlier shape. An empty signature and a time of -1 are the
              // state that asks for a rebuild.
              app::S->shape_sig = "old";
              app::S->shape_at = 3;
              h.motif(3);
              if (!app::S->shape_sig.empty() || app::S->shape_at != -1) return "a new scene kept the old shape";
              app::S->shape_sig = "old";
              h.coins(false);
              if (!app::S->shape_sig.empty()) return "hiding the coins kept the input shape";
              // Set again because the coins hook has just cleared it. This is the opposite case:
              // the signature must survive.
              app::S->shape_sig = "old";
              h.shoot(false);
              if (app::S->shape_sig != "old") return "shooting stars changed the input shape";
              return "";
            }),
            "");
}

// The autostart switch shows what the entry is: when writing it fails, the window is rebuilt unticked.
TEST(SettingsBridge, FailedAutostartSwitchShowsTheTruth) {
  // The skip has to stay out here, since it returns without a value and the child's lambda must
  // return a string.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  EXPECT_EQ(with_shell([](const dialogs::SettingsHooks&) -> std::string {
              // Both must be set before GTK starts: the first keeps it off the accessibility bus,
              // the second keeps its settings in memory instead of the user's store.
              setenv("NO_AT_BRIDGE", "1", 1);
              setenv("GSETTINGS_BACKEND", "memory", 1);
              // A file where the autostart folder belongs: the entry cannot be written.
              const std::string config = std::string(std::getenv("HOME")) + "/.config";
              std::filesystem::create_directories(config);
              // A plain file blocks the path even for root, which a folder without write
              // permission would not.
              testing_support::write_file(config + "/autostart", "");
              app::open_settings();
              const gtk_probe::Gtk g = gtk_probe::take();
              if (!g.ok) return "GTK did not load";
              // Null when either the window or the button is missing.
              auto find = [&] { auto ws = gtk_probe::windows(g, "Settings"); return ws.empty() ? nullptr : gtk_probe::button(g, ws[0], "Start at login"); };
              void* check = find();
              if (!check) return "no autostart switch";
              g.gtk_button_clicked(check);
              // Lets the pending window work run before the switch is looked up again. The rebuild
              // can destroy the old button, so the earlier pointer must not be used after this.
              dialogs::pump();
              check = find();
              if (!check) return "the window went away";
              return g.gtk_toggle_button_get_active(check) ? "the switch shows an entry that was not written" : "";
            }),
            "");
}
