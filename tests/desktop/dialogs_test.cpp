// The GTK windows built in this process with the real GTK under the test X server, looked at through
// GTK's own introspection: the settings window's pages, picks, scales, start page, place and rebuild;
// the about and licences windows' lines; the two questions.
#include "desktop/dialogs.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/i18n.h"
#include "core/logger.h"
#include "desktop/dialogs_internal.h"
#include "desktop/gtk_probe.h"
#include "desktop/licenses_data.h"
#include "support/test_support.h"

namespace {

// A shell that records every hook call as "name(args)" and answers `state` from its own record, which
// the two scale hooks update as the real shell does.
struct Shell {
  // Filled by a test before it opens the window. The state hook returns a copy, so a later change
  // here shows only after the window asks again.
  dialogs::SettingsState st;
  // In call order, with "state" among them. Tests clear it between steps to see what one step
  // caused.
  std::vector<std::string> calls;

  template <typename... A>
  std::function<void(A...)> record(const char* name) {
    // Holds `this` and the name's pointer, so the Shell must stay in place while a window may
    // still call its hooks, and the name must be a literal. Each argument is appended with a comma
    // and the last comma is dropped: 9 and 2 give "motif_option(9,2)". A bool passes through
    // to_string as 0 or 1, hence "snow(0)".
    return [this, name](A... a) {
      std::string s = std::string(name) + "(";
      ((s += std::to_string(a) + ","), ...);
      if (s.back() == ',') s.pop_back();
      calls.push_back(s + ")");
    };
  }

  // Each call builds a new set of hooks bound to this same Shell, so opening a window twice still
  // records into one list.
  dialogs::SettingsHooks hooks() {
    dialogs::SettingsHooks h;
    h.state = [this] {
      calls.push_back("state");
      return st;
    };
    h.motif_option = record<int, int>("motif_option");
    h.dialog_moved = record<int, int, int>("dialog_moved");
    h.tree_scale = [this](int v) {
      st.tree_scale = v;
      calls.push_back("tree_scale(" + std::to_string(v) + ")");
    };
    h.lights = record<int>("lights");
    h.blink = record<int>("blink");
    // The record is updated before the call is noted, so a rebuild that reads the state afterwards
    // finds the new speed and not the old one.
    h.speed = [this](int v) {
      st.speed = v;
      calls.push_back("speed(" + std::to_string(v) + ")");
    };
    h.topper = record<int>("topper");
    h.motif = record<int>("motif");
    h.squirrel_freq = record<int>("squirrel_freq");
    h.menorah = record<int>("menorah");
    h.candles = record<int>("candles");
    h.snow = record<bool>("snow");
    h.presents = record<bool>("presents");
    h.sound = record<bool>("sound");
    h.on_top = record<bool>("on_top");
    h.autostart = record<bool>("autostart");
    h.festdays = record<bool>("festdays");
    h.squirrel = record<bool>("squirrel");
    h.shoot = record<bool>("shoot");
    h.petals = record<bool>("petals");
    h.oranges = record<bool>("oranges");
    h.coins = record<bool>("coins");
    h.dreidel = record<bool>("dreidel");
    return h;
  }

  // The calls other than `state`.
  std::vector<std::string> changes() const {
    // Reading the state is not a change; leaving it out lets a test compare exactly what was
    // reported to the shell.
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c != "state") out.push_back(c);
    return out;
  }
};

// The titles TearDown searches for. A window whose title is missing here would stay open into the
// next test, so a new dialog needs its title added. "Glimmerpine" is the confirmation's title.
const char* const kTitles[] = {"Settings", "About Glimmerpine", "Licenses", "New profile", "Glimmerpine"};

// Each test gets a new fixture, but GTK, the dialogs' own state and the environment belong to the
// process. SetUp and TearDown therefore have to bring those back to a known start.
class DialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    // gtest still calls TearDown after a skip in SetUp, which is why TearDown looks at g.ok before
    // it touches GTK.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    // Static, so the folder outlives the single test and the paths in the environment stay valid
    // while GTK remains loaded.
    static testing_support::ScratchDir home;
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path + "/config").c_str(), 1);
    // Keeps GTK from connecting to the accessibility bus; the memory backend in the next line
    // keeps it away from the user's stored settings. Both have to be set before available() loads
    // GTK.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    ASSERT_TRUE(dialogs::available()) << "GTK 3 did not load";
    g = gtk_probe::take();
    ASSERT_TRUE(g.ok) << "GTK's introspection functions are missing";
    // The area the windows are centred over; the placement test computes its expected positions
    // from the same 1920 by 1080.
    dialogs::set_anchor(0, 0, 1920, 1080);
  }

  void TearDown() override {
    if (!g.ok) return;
    // Windows go first, while the shell their hooks point to still exists; the fixture's members
    // are destroyed only after TearDown returns.
    for (const char* title : kTitles)
      for (void* w : gtk_probe::windows(g, title)) g.gtk_widget_destroy(w);
    // Lets the events that follow the destruction be handled before the state is reset, so they
    // don't run into the next test.
    pump_for(0.05);
    dialogs::reset_settings_state();
    dialogs::set_anchor(-1, -1, 0, 0);
  }

  // Pumps as the shell's loop does until `done` answers true or the time is up.
  bool pump_until(const std::function<bool()>& done, double timeout_s = 3) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
      // Nothing else runs GTK's events here, so without this call no window would be placed or
      // redrawn and no condition could come true.
      dialogs::pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more after the deadline, so that a condition met during the last sleep still
    // counts.
    return done();
  }
  // The condition is never true, so this runs for the full time.
  void pump_for(double s) { pump_until([] { return false; }, s); }

  // Gives nullptr for no window and also for several, so a test that checks the result proves that
  // there is no duplicate.
  void* only_window(const std::string& title) {
    auto ws = gtk_probe::windows(g, title);
    return ws.size() == 1 ? ws[0] : nullptr;
  }

  void* notebook(void* window) {
    auto nbs = gtk_probe::of_type(g, window, "GtkNotebook");
    return nbs.empty() ? nullptr : nbs[0];
  }

  // Counts from 0 in the order of the tabs. The window must have a notebook, since the lookup's
  // nullptr is passed on unchecked.
  void* page(void* window, int n) { return g.gtk_notebook_get_nth_page(notebook(window), n); }

  void position(void* window, int* x, int* y) { g.gtk_window_get_position(window, x, y); }

  gtk_probe::Gtk g;
  // A member, not a local of the test body, so that it lives until TearDown has destroyed the
  // windows.
  Shell shell;
};

}  // namespace

// --- the settings window ---

TEST_F(DialogsTest, SettingsHasSixPagesAndReportsNothingWhileBuilding) {
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  void* w = only_window("Settings");
  ASSERT_NE(w, nullptr) << "no single window titled Settings";
  void* nb = notebook(w);
  ASSERT_NE(nb, nullptr);
  // The order matters: other tests address pages by these positions, for example 3 for the Diwali
  // lamps.
  const char* const tabs[] = {"General", "Christmas tree", "Hanukkah menorah", "Diwali lamps", "Ramadan lanterns",
                              "Lunar New Year lanterns"};
  ASSERT_EQ(g.gtk_notebook_get_n_pages(nb), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_STREQ(g.gtk_notebook_get_tab_label_text(nb, g.gtk_notebook_get_nth_page(nb, i)), tabs[i]) << "page " << i;
  // Counted over all six pages, so a missing or doubled choice anywhere changes the total.
  EXPECT_EQ(gtk_probe::of_type(g, w, "GtkRadioButton").size(), 68u);
  EXPECT_EQ(gtk_probe::of_type(g, w, "GtkScale").size(), 2u);
  EXPECT_EQ(shell.calls, std::vector<std::string>{"state"}) << "a build reads the state once and reports nothing";
  void* focus = g.gtk_window_get_focus(w);
  ASSERT_NE(focus, nullptr);
  EXPECT_STREQ(g.gtk_button_get_label(focus), "Close");

  // A second opening presents the same window and builds nothing.
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  EXPECT_EQ(only_window("Settings"), w);
  // Still the one "state" from the first opening, so the second call did not read the state again.
  EXPECT_EQ(shell.calls.size(), 1u);
  EXPECT_TRUE(dialogs::any_open());
}

TEST_F(DialogsTest, EachPickReportsItsValueOnce) {
  // The starting values make the later clicks real changes: with the embers on, a click reports 0,
  // and with a frequency of 2, "Off" is not yet the active button.
  shell.st.opts[dialogs::kOptEmbers] = 1;
  shell.st.squirrel_freq = 2;
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  void* w = only_window("Settings");
  ASSERT_NE(w, nullptr);
  struct Row {
    int page;
    const char* label;
    const char* call;  // the one change reported
  };
  // The rows run one after another on the same window, so earlier picks stay in force. When
  // "Shining star" follows "Glass spire", the spire's button goes off in the same click, and a
  // handler that ignored the direction would report twice.
  const Row rows[] = {
      // radio buttons report the value of the button that became active, never of the one that went off
      {1, "Glass spire", "topper(2)"},
      {1, "Shining star", "topper(3)"},
      {1, "Warm white", "lights(1)"},
      {1, "Off", "squirrel_freq(0)"},
      {0, "Ramadan lanterns", "motif(3)"},
      {3, "Often", "motif_option(9,2)"},
      {5, "Mixed", "motif_option(15,2)"},
      // checks report their new state; a style switch as its option 0 or 1
      {2, "Rising embers", "motif_option(2,0)"},
      {0, "Snow", "snow(0)"},
      {4, "Shooting stars", "shoot(0)"},
  };
  for (const Row& row : rows) {
    shell.calls.clear();
    // Searched within the row's page, so an equal label on another page can't be picked by
    // mistake.
    void* b = gtk_probe::button(g, page(w, row.page), row.label);
    ASSERT_NE(b, nullptr) << row.label;
    g.gtk_button_clicked(b);
    // Compared as a whole list, so a second report fails as well as a wrong one.
    EXPECT_EQ(shell.changes(), std::vector<std::string>{row.call}) << row.label;
  }
}

// Two fields feed one group of buttons. The switch takes precedence: with it off, the stored
// frequency of 2 must not appear as the active choice.
TEST_F(DialogsTest, SquirrelSwitchedOffShowsOff) {
  shell.st.squirrel = false;
  shell.st.squirrel_freq = 2;
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  void* tree = page(only_window("Settings"), dialogs::kPageTree);
  EXPECT_TRUE(g.gtk_toggle_button_get_active(gtk_probe::button(g, tree, "Off")));
  EXPECT_FALSE(g.gtk_toggle_button_get_active(gtk_probe::button(g, tree, "Sometimes")));
}

TEST_F(DialogsTest, SpeedScaleReportsEachWholeStepOnce) {
  shell.st.speed = 5;
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  auto scales = gtk_probe::of_type(g, page(only_window("Settings"), dialogs::kPageTree), "GtkScale");
  ASSERT_EQ(scales.size(), 1u);
  // The scale moves in fractions, but only a new whole number is reported. From 5, the value 4.4
  // rounds to 4 and is reported; 4.3, 4.45 and 3.6 round to 4 again and are silent; 3.4 gives 3,
  // and 9.5 rounds up to 10.
  const struct {
    double value;
    std::vector<std::string> reported;
  } steps[] = {{4.4, {"speed(4)"}}, {4.3, {}}, {4.45, {}}, {3.6, {}}, {3.4, {"speed(3)"}}, {9.5, {"speed(10)"}}};
  for (const auto& step : steps) {
    shell.calls.clear();
    g.gtk_range_set_value(scales[0], step.value);
    EXPECT_EQ(shell.changes(), step.reported) << step.value;
  }
}

TEST_F(DialogsTest, StartingPageFollowsTheStoredPageElseTheScene) {
  // A stored page wins over the scene, and -1 means none is stored. Then scene 0 opens page 0,
  // while scenes 2 and 4 open the page one higher, 3 and 5, because the general page comes first.
  const struct {
    int stored, motif, shown;
  } rows[] = {{-1, 0, 0}, {-1, 2, 3}, {-1, 4, 5}, {4, 0, 4}, {1, 3, 1}};
  for (const auto& row : rows) {
    // The rows open several windows in one process, so what the dialogs remember is dropped first
    // and the row's own values decide.
    dialogs::reset_settings_state();
    shell.st.dlg_tab = row.stored;
    shell.st.motif = row.motif;
    ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
    void* w = only_window("Settings");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g.gtk_notebook_get_current_page(notebook(w)), row.shown) << row.stored << " " << row.motif;
    g.gtk_widget_destroy(w);
    EXPECT_FALSE(dialogs::any_open());
  }
}

TEST_F(DialogsTest, PlacedOverTheAnchorUnlessAStoredPlaceIsInSight) {
  // Only -1 for both coordinates means that nothing is stored. A single -1 is a real position just
  // past the left edge and must be kept, while a place far outside the anchor falls back to the
  // centre.
  const struct {
    const char* what;
    int stored_x, stored_y;
    bool centred;
  } rows[] = {
      {"nothing stored", -1, -1, true},
      {"stored", 200, 150, false},
      {"stored one pixel off the left edge", -1, 150, false},
      {"stored for a display that is gone", 30000, 20000, true},
  };
  for (const auto& row : rows) {
    shell.st.dlg_x = row.stored_x;
    shell.st.dlg_y = row.stored_y;
    ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
    void* w = only_window("Settings");
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0, cx = 0, cy = 0;
    // The size depends on fonts and theme, so the centre is computed from the real window: one of
    // 600 by 500 would belong at 660,290.
    dialogs::G.gtk_window_get_size(w, &cx, &cy);
    cx = (1920 - cx) / 2;
    cy = (1080 - cy) / 2;
    const int want_x = row.centred ? cx : row.stored_x, want_y = row.centred ? cy : row.stored_y;
    // A move takes effect only after the X server has answered, so the position is polled and not
    // read once.
    EXPECT_TRUE(pump_until([&] {
      position(w, &x, &y);
      return x == want_x && y == want_y;
    })) << row.what << ": at " << x << "," << y << ", wanted " << want_x << "," << want_y;
    g.gtk_widget_destroy(w);
  }
}

TEST_F(DialogsTest, RelabelRebuildsInPlaceWithPageAndPosition) {
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  void* w = only_window("Settings");
  ASSERT_NE(w, nullptr);
  // Gives the window time to reach its first position, so that this placement can't overwrite the
  // move below.
  pump_for(0.2);
  g.gtk_notebook_set_current_page(notebook(w), dialogs::kPageTree);
  g.gtk_window_move(w, 300, 200);
  int x = 0, y = 0;
  ASSERT_TRUE(pump_until([&] {
    position(w, &x, &y);
    return x == 300 && y == 200;
  })) << x << "," << y;
  // Position and page travel in one call; the 1 at the end is the Christmas tree page chosen
  // above.
  EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "dialog_moved(300,200,1)"), shell.calls.end())
      << "the move and the page were not reported";

  shell.st.lights = 2;  // changed elsewhere: the rebuilt window must show it
  // Emptied so that the first call recorded from here on must come from the rebuild.
  shell.calls.clear();
  dialogs::relabel();
  dialogs::pump();
  // The rebuild reads the state anew, so "state" has to come before anything else. The empty case
  // is tested first because front() needs an element.
  ASSERT_EQ(shell.calls.empty() ? "" : shell.calls.front(), "state") << "relabel plus pump did not rebuild";
  // Looked up again, because the pointer from before the rebuild may no longer be a live window.
  w = only_window("Settings");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g.gtk_notebook_get_current_page(notebook(w)), dialogs::kPageTree);
  EXPECT_TRUE(g.gtk_toggle_button_get_active(gtk_probe::button(g, page(w, dialogs::kPageTree), "Rainbow")));
  EXPECT_TRUE(pump_until([&] {
    position(w, &x, &y);
    return x == 300 && y == 200;
  })) << x << "," << y;

  // A mark made while no window is open leaves nothing pending.
  g.gtk_widget_destroy(w);
  dialogs::relabel();
  ASSERT_TRUE(dialogs::show_settings(shell.hooks()));
  // Drops the state read by this opening, so that a count above zero can only come from another
  // rebuild.
  shell.calls.clear();
  pump_for(0.1);
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "state"), 0) << "the new window was rebuilt";
}

// --- about and licences ---

TEST_F(DialogsTest, AboutLinesWithAndWithoutSnap) {
  dialogs::AboutInfo picture;
  picture.w = 132;
  picture.h = 165;
  // Four bytes per pixel: 132 * 165 * 4 = 87120. With any other count the picture would be left
  // out and the image check below would fail.
  picture.rgba.assign(132 * 165 * 4, 200);
  // The version decides whether there is a snap line: with an empty one, revision 42 alone shows
  // nothing. An empty revision only leaves out the brackets.
  const struct {
    const char* version;  // SNAP_VERSION, nullptr for unset
    const char* revision;
    std::string line;  // the snap line, "" for none
  } rows[] = {{nullptr, nullptr, ""}, {"", "42", ""}, {"1.0.1", "", "Snap 1.0.1"}, {"1.0.1", "42", "Snap 1.0.1 (Revision 42)"}};
  for (const auto& row : rows) {
    // Changed between openings in the same process, so the window has to read these variables each
    // time it is built.
    row.version ? setenv("SNAP_VERSION", row.version, 1) : unsetenv("SNAP_VERSION");
    row.revision ? setenv("SNAP_REVISION", row.revision, 1) : unsetenv("SNAP_REVISION");
    ASSERT_TRUE(dialogs::show_about(picture));
    void* w = only_window("About Glimmerpine");
    ASSERT_NE(w, nullptr);
    const std::vector<std::string> labels = gtk_probe::label_texts(g, w);
    std::vector<std::string> want = {"Glimmerpine", "Version 1.0.1 (Build 1072)"};
    if (!row.line.empty()) want.push_back(row.line);
    want.push_back(i18n::T("about.tagline"));
    want.push_back("Quillmere Software");
    // A text that is empty in the current language gets no label, so the expected list leaves it
    // out too.
    for (const char* key : {"about.channels", "about.libs", "about.gtk", "about.disclaimer.title", "about.disclaimer.text"})
      if (*i18n::T(key)) want.push_back(i18n::T(key));
    want.insert(want.end(), {"Licenses", "Close"});  // the buttons' labels
    EXPECT_EQ(labels, want) << "SNAP_VERSION " << (row.version ? row.version : "unset");
    EXPECT_EQ(gtk_probe::of_type(g, w, "GtkImage").size(), 1u);
    g.gtk_widget_destroy(w);
  }
  // The environment outlives the test; values left behind would add a snap line to later about
  // windows.
  unsetenv("SNAP_VERSION");
  unsetenv("SNAP_REVISION");
}

TEST_F(DialogsTest, AboutPictureOnlyWithTheExactByteCount) {
  // The byte count alone is not enough. For -4 by -5 the product -4 * -5 * 4 is 80 and matches the
  // 80 bytes given, and a zero side matches 0 bytes, so both sides must also be positive.
  const struct {
    int w, h;
    size_t bytes;
    bool shown;
  } rows[] = {{132, 165, 132 * 165 * 4, true}, {132, 165, 132 * 165 * 4 - 1, false}, {0, 165, 0, false},
              {132, 0, 0, false}, {-4, -5, 80, false}};
  for (const auto& row : rows) {
    dialogs::AboutInfo info;
    info.w = row.w;
    info.h = row.h;
    info.rgba.assign(row.bytes, 128);
    ASSERT_TRUE(dialogs::show_about(info));
    void* w = only_window("About Glimmerpine");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gtk_probe::of_type(g, w, "GtkImage").size(), row.shown ? 1u : 0u) << row.w << "x" << row.h << " " << row.bytes;
    g.gtk_widget_destroy(w);
  }
}

// The picture lives as long as the window that shows it: once the window is gone, so is the picture.
TEST_F(DialogsTest, AboutPictureIsFreedWithItsWindow) {
  dialogs::AboutInfo info;
  info.w = 132;
  info.h = 165;
  info.rgba.assign(132 * 165 * 4, 90);
  ASSERT_TRUE(dialogs::show_about(info));
  void* w = only_window("About Glimmerpine");
  ASSERT_NE(w, nullptr);
  auto images = gtk_probe::of_type(g, w, "GtkImage");
  ASSERT_EQ(images.size(), 1u);
  void* pixbuf = g.gtk_image_get_pixbuf(images[0]);
  ASSERT_NE(pixbuf, nullptr);
  bool freed = false;
  // GLib calls the lambda when the picture is being destroyed, without keeping it alive. It
  // captures nothing, since it has to convert to a plain C function pointer, and gets the flag
  // through the data argument.
  g.g_object_weak_ref(pixbuf, [](void* flag, void*) { *static_cast<bool*>(flag) = true; }, &freed);
  // Without this check while the window is open, a picture freed too early would look like a
  // correct result at the end.
  pump_for(0.2);
  EXPECT_FALSE(freed) << "freed while shown";
  g.gtk_widget_destroy(w);
  EXPECT_TRUE(pump_until([&] { return freed; }, 2)) << "the picture outlived its window";
}

TEST_F(DialogsTest, AboutOpensOnceAndItsButtonOpensTheLicences) {
  // An empty AboutInfo is enough: the window opens without a picture.
  ASSERT_TRUE(dialogs::show_about({}));
  void* w = only_window("About Glimmerpine");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(dialogs::show_about({}));
  EXPECT_EQ(only_window("About Glimmerpine"), w);
  void* licenses = gtk_probe::button(g, w, "Licenses");
  ASSERT_NE(licenses, nullptr);
  g.gtk_button_clicked(licenses);
  EXPECT_NE(only_window("Licenses"), nullptr);
}

TEST_F(DialogsTest, LicencesListTheComponentsOfThisBuildUnderTwoHeadings) {
  // The lookup searches the installation that holds the running program: here the build folder.
  const std::string file = std::string(GLIMMERPINE_BUILD_DIR) + "/THIRD_PARTY_LICENSES.txt";
  // The round with the file comes first. It is deleted at the end of each round, so the second one
  // finds none and must leave out the line with its path.
  for (bool with_file : {true, false}) {
    if (with_file) testing_support::write_file(file, "licences\n");
    ASSERT_TRUE(dialogs::show_licenses());
    void* w = only_window("Licenses");
    ASSERT_NE(w, nullptr);
    std::vector<std::string> want;
    // Starts at a value no group has, so the first entry always brings its heading. A further
    // heading is expected wherever the group changes from one entry to the next.
    int group = -1;
    for (const licenses_data::Entry& e : licenses_data::kEntries) {
      EXPECT_STRNE(e.version, "") << e.name << ": the build found no version";
      if (e.group != group) want.push_back(i18n::T(e.group == 0 ? "lic.group0" : "lic.group1"));
      group = e.group;
      // Name and version share one label, with two blanks between them.
      want.push_back(std::string(e.name) + "  " + e.version);
      want.push_back(e.license);
      want.push_back(e.link);
    }
    want.push_back(i18n::T("lic.fulltext"));
    if (with_file) want.push_back(file);
    want.push_back("Close");
    EXPECT_EQ(gtk_probe::label_texts(g, w), want) << (with_file ? "with" : "without") << " the licence file";
    g.gtk_widget_destroy(w);
    std::filesystem::remove(file);
  }
}

// A link in the licences window goes through open_link, never through GTK; under ZORV_NO_BROWSER it is
// only logged.
TEST_F(DialogsTest, LinkClickIsLoggedAndNotOpenedUnderNoBrowser) {
  setenv("ZORV_NO_BROWSER", "1", 1);
  ASSERT_TRUE(dialogs::show_licenses());
  // The label is found by its visible text, which for a link is the address itself.
  void* link = nullptr;
  for (void* l : gtk_probe::of_type(g, only_window("Licenses"), "GtkLabel"))
    if (std::string(g.gtk_label_get_text(l)) == "https://libsdl.org") link = l;
  ASSERT_NE(link, nullptr);
  // The check below needs this count to grow by one, which works only while the log holds fewer
  // than the 1000 lines asked for.
  const size_t before = logger::tail(1000).size();
  int handled = 0;
  // The handler's answer is written to `handled`. True stops the signal there; false would let
  // GTK's default handler open the address.
  g.g_signal_emit_by_name(link, "activate-link", "https://libsdl.org", &handled);
  EXPECT_TRUE(handled) << "GTK would open the link itself";
  const auto lines = logger::tail(1000);
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_NE(lines.back().find("Link (Test, nicht geoeffnet): https://libsdl.org"), std::string::npos) << lines.back();
  unsetenv("ZORV_NO_BROWSER");
}

// The licence file names every component of the table in the group the window shows it in.
TEST(LicenceFile, AgreesWithTheLicencesTable) {
  const std::string text = testing_support::read_file(std::string(GLIMMERPINE_SOURCE_DIR) + "/THIRD_PARTY_LICENSES.txt");
  // This heading divides the file: what stands before it counts as part of the program, the rest
  // as used from the system. Rewording it in the licence file breaks the test.
  const size_t system_part = text.find("Used from the system");
  ASSERT_NE(system_part, std::string::npos);
  const std::string carried = text.substr(0, system_part), used = text.substr(system_part);
  auto lower = [](std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of UTF-8 text become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const licenses_data::Entry& e : licenses_data::kEntries) {
    const std::string name = std::string(e.name);
    // Only the first word is compared, so the file may word the rest of a name differently. For a
    // name without a blank, find gives npos and substr takes it whole.
    const std::string first_word = lower(name.substr(0, name.find(' ')));
    const std::string& part = e.group == licenses_data::kCarried ? carried : used;
    EXPECT_NE(lower(part).find(first_word), std::string::npos)
        << e.name << " is not named among the components " << (e.group == 0 ? "of the program" : "used from the system");
  }
}

// --- the questions ---

TEST_F(DialogsTest, TextQuestionTrimsAndAnswersOnce) {
  // The text is trimmed before it is judged: four blanks become nothing and give no answer, just
  // like an empty field. The window closes in all four cases, while the blank inside "Two words"
  // stays.
  const struct {
    const char* typed;
    std::vector<std::string> answers;
  } rows[] = {{"  Winter  ", {"Winter"}}, {"Two words", {"Two words"}}, {"    ", {}}, {"", {}}};
  for (const auto& row : rows) {
    std::vector<std::string> answers;
    ASSERT_TRUE(dialogs::ask_text("New profile", row.typed, "OK", [&](const std::string& t) { answers.push_back(t); }));
    void* w = only_window("New profile");
    ASSERT_NE(w, nullptr);
    auto entries = gtk_probe::of_type(g, w, "GtkEntry");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(g.gtk_window_get_focus(w), entries[0]) << "the text field has the focus";
    // The signal an entry sends when Enter is pressed. Its handlers run before the call returns,
    // so the answer can be checked without pumping.
    g.g_signal_emit_by_name(entries[0], "activate");
    EXPECT_EQ(answers, row.answers) << "'" << row.typed << "'";
    EXPECT_TRUE(gtk_probe::windows(g, "New profile").empty()) << "Enter did not close the question";
  }
}

TEST_F(DialogsTest, TextQuestionTakesAtMostFortyCharacters) {
  ASSERT_TRUE(dialogs::ask_text("New profile", "", "OK", [](const std::string&) {}));
  auto entries = gtk_probe::of_type(g, only_window("New profile"), "GtkEntry");
  ASSERT_EQ(entries.size(), 1u);
  // GTK applies an entry's length limit to text set by the program as well, so no typing is
  // needed: 50 characters go in and 40 remain.
  g.gtk_entry_set_text(entries[0], std::string(50, 'x').c_str());
  EXPECT_EQ(std::string(g.gtk_entry_get_text(entries[0])), std::string(40, 'x'));
}

TEST_F(DialogsTest, EnterTwiceAnswersOnce) {
  int answers = 0;
  ASSERT_TRUE(dialogs::ask_text("New profile", "Winter", "OK", [&](const std::string&) { ++answers; }));
  // xdotool finds only windows the X server already shows, so the test pumps until the search
  // succeeds.
  ASSERT_TRUE(pump_until([] {
    return std::system("xdotool search --onlyvisible --name '^New profile$' >/dev/null 2>&1") == 0;
  }));
  // Two presses that reach the window before either is handled.
  ASSERT_EQ(std::system("xdotool search --onlyvisible --name '^New profile$' windowfocus --sync key Return Return "
                        ">/dev/null 2>&1"),
            0);
  // The result is left unchecked; if the wait runs out, the count at the end fails.
  pump_until([&] { return answers > 0 && gtk_probe::windows(g, "New profile").empty(); });
  // Time for the second Return to arrive and do harm; checking at once could miss a late second
  // answer.
  pump_for(0.3);
  EXPECT_EQ(answers, 1);
}

TEST_F(DialogsTest, ConfirmationReplacesTheQuestionWithCancelFocused) {
  int texts = 0, yes = 0;
  ASSERT_TRUE(dialogs::ask_text("New profile", "Winter", "OK", [&](const std::string&) { ++texts; }));
  // Opened while the text question is still there, which has to close without calling its own
  // callback.
  ASSERT_TRUE(dialogs::ask_confirm("Delete the profile Winter?", "Delete", [&] { ++yes; }));
  EXPECT_TRUE(gtk_probe::windows(g, "New profile").empty()) << "the text question stayed open";
  void* w = only_window("Glimmerpine");
  ASSERT_NE(w, nullptr);
  void* focus = g.gtk_window_get_focus(w);
  ASSERT_NE(focus, nullptr);
  // With the focus on Cancel, an Enter meant for the previous question does not delete anything.
  EXPECT_STREQ(g.gtk_button_get_label(focus), "Cancel");
  g.gtk_button_clicked(gtk_probe::button(g, w, "Delete"));
  EXPECT_EQ(yes, 1);
  // Checked after the confirmation has been answered, so a late answer from the replaced question
  // would be counted too.
  EXPECT_EQ(texts, 0) << "the replaced question answered";
  EXPECT_FALSE(dialogs::any_open());

  ASSERT_TRUE(dialogs::ask_confirm("Delete the profile Winter?", "Delete", [&] { ++yes; }));
  // `yes` keeps the 1 from the first round, so it would read 2 if Cancel ran the callback.
  g.gtk_button_clicked(gtk_probe::button(g, only_window("Glimmerpine"), "Cancel"));
  EXPECT_EQ(yes, 1) << "Cancel confirmed";
  EXPECT_FALSE(dialogs::any_open());
}
