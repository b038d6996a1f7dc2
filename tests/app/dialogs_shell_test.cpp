// The GTK windows of the running decoration, seen from outside through the X server: the settings window
// opened at start, its place and its saved position, and the ways GTK can be missing.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "scene/tree/tree.h"

using shell_test::App;

namespace {

bool x_server() {
  return std::getenv("DISPLAY") && shell_test::have("xwininfo") && shell_test::have("xdotool");
}

// The ids of the mapped windows titled exactly `title`.
std::vector<std::string> windows_titled(const std::string& title) {
  std::istringstream ids(shell_test::sh("xdotool search --onlyvisible --name '^" + title + "$'"));
  std::vector<std::string> out;
  for (std::string id; std::getline(ids, id);)
    if (!id.empty()) out.push_back(id);
  return out;
}

shell_test::Geometry geometry_of(const std::string& id) {
  std::string info = shell_test::sh("xwininfo -id " + id);
  return {shell_test::field(info, "Absolute upper-left X:"), shell_test::field(info, "Absolute upper-left Y:"),
          shell_test::field(info, "Width:"), shell_test::field(info, "Height:")};
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The settings window opened at start; its id, or "" when none appeared.
std::string open_settings(App& app) {
  app.env["ZORV_DIALOG"] = "settings";
  app.start();
  std::string id;
  shell_test::wait_for([&] {
    auto ids = windows_titled("Settings");
    if (!ids.empty()) id = ids[0];
    return !id.empty() && geometry_of(id).w > 100;
  });
  return id;
}

bool centred_on_screen(const shell_test::Geometry& g) {
  // Xvfb has no panels: the usable area is the whole 1920 by 1080 screen.
  return std::abs(g.x + g.w / 2 - 960) <= 1 && std::abs(g.y + g.h / 2 - 540) <= 1;
}

}  // namespace

TEST(Dialogs, SettingsOpensOnceCentredAndReturnOnCloseClosesIt) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!shell_test::screen_is(1920, 1080)) GTEST_SKIP() << "the centre is for a 1920 by 1080 screen";
  App app;
  const std::string id = open_settings(app);
  ASSERT_FALSE(id.empty()) << app.log() << app.err();
  EXPECT_NE(app.log().find("INFO  Dialoge: GTK 3\n"), std::string::npos) << app.log();
  EXPECT_EQ(windows_titled("Settings").size(), 1u);
  shell_test::Geometry g;
  EXPECT_TRUE(shell_test::wait_for([&] { return centred_on_screen(g = geometry_of(id)); }, 5))
      << g.w << "x" << g.h << "+" << g.x << "+" << g.y;
  // The close button holds the focus; Return presses it.
  shell_test::sh("xdotool windowfocus --sync " + id + " sleep 0.2 key Return");
  EXPECT_TRUE(shell_test::wait_for([&] { return windows_titled("Settings").empty(); }, 5))
      << "Return did not close the settings window";
  EXPECT_EQ(app.stop(), 0);
}

TEST(Dialogs, MovedSettingsWindowIsSavedOnceAndReopensThere) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  const std::string id = open_settings(app);
  ASSERT_FALSE(id.empty()) << app.log();
  // Opening reports the centred place once; let that save go by before counting.
  ASSERT_TRUE(app.log_has("[tree] ")) << app.log();
  const size_t saves_before = count(app.log(), "[tree] ");
  for (int x : {200, 260, 300}) shell_test::sh("xdotool windowmove " + id + " " + std::to_string(x) + " 150 sleep 0.1");
  ASSERT_TRUE(shell_test::wait_for([&] { return shell_test::saved(app).dlg_x == 300; }, 5)) << app.log();
  EXPECT_EQ(shell_test::saved(app).dlg_y, 150);
  EXPECT_EQ(shell_test::saved(app).dlg_tab, -1) << "no page was chosen: the next opening follows the scene";
  shell_test::wait_for([] { return false; }, 1);  // a second save would come within this
  EXPECT_EQ(count(app.log(), "[tree] ") - saves_before, 1u) << "three quick moves must give one save\n" << app.log();
  EXPECT_EQ(app.stop(), 0);

  App again;
  again.home.path.swap(app.home.path);  // the same configuration folder, removed by `again`
  again.env = app.env;
  const std::string id2 = open_settings(again);
  ASSERT_FALSE(id2.empty()) << again.log();
  shell_test::Geometry g;
  EXPECT_TRUE(shell_test::wait_for([&] { g = geometry_of(id2); return g.x == 300 && g.y == 150; }, 5))
      << g.x << "," << g.y;
  EXPECT_EQ(again.stop(), 0);
}

TEST(Dialogs, StoredPositionOffTheDisplayOpensCentred) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!shell_test::screen_is(1920, 1080)) GTEST_SKIP() << "the centre is for a 1920 by 1080 screen";
  App app;
  Settings s;
  s.seed = 7;
  s.dlg_x = 30000;
  s.dlg_y = 20000;
  shell_test::store(app, s);
  const std::string id = open_settings(app);
  ASSERT_FALSE(id.empty()) << app.log();
  shell_test::Geometry g;
  EXPECT_TRUE(shell_test::wait_for([&] { return centred_on_screen(g = geometry_of(id)); }, 5))
      << g.w << "x" << g.h << "+" << g.x << "+" << g.y;
  EXPECT_EQ(app.stop(), 0);
}

// Each way GTK can be missing leaves the decoration running without a window and says why in the log.
TEST(Dialogs, WithoutGtkNoWindowOpensAndTheLogSaysWhy) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  testing_support::ScratchDir libs;
  testing_support::write_file(libs.path + "/libgtk-3.so.0", "");
  struct Row {
    const char* what;
    const char* var;
    std::string value;
    std::vector<std::string> lines;  // in this order
  };
  const Row rows[] = {
      {"switched off (an empty value counts)", "ZORV_NO_GTK", "", {"WARN  Einstellungen: kein GTK 3\n"}},
      {"not a library", "LD_LIBRARY_PATH", libs.path,
       {"INFO  GTK 3 nicht vorhanden — Dialoge werden gezeichnet\n", "WARN  Einstellungen: kein GTK 3\n"}},
      {"two functions missing", "LD_LIBRARY_PATH", std::string(GLIMMERPINE_GTK_STUBS) + "/missing",
       {"WARN  GTK: Symbol fehlt: gtk_scale_add_mark\n", "WARN  GTK: Symbol fehlt: g_markup_escape_text\n",
        "WARN  Einstellungen: kein GTK 3\n"}},
      {"no display", "LD_LIBRARY_PATH", std::string(GLIMMERPINE_GTK_STUBS) + "/nodisplay",
       {"WARN  GTK: keine Anzeige — Dialoge werden gezeichnet\n", "WARN  Einstellungen: kein GTK 3\n"}},
  };
  for (const Row& row : rows) {
    App app;
    app.env[row.var] = row.value;
    app.env["ZORV_DIALOG"] = "settings";
    app.start();
    ASSERT_TRUE(app.log_has("Einstellungen: kein GTK 3")) << row.what << "\n" << app.log();
    ASSERT_TRUE(app.shown()) << row.what;
    const std::string log = app.log();
    size_t at = 0;
    for (const std::string& line : row.lines) {
      size_t found = log.find(line, at);
      EXPECT_NE(found, std::string::npos) << row.what << ": missing or out of order: " << line << log;
      if (found != std::string::npos) at = found;
    }
    size_t missing = 0;
    for (const std::string& line : row.lines) missing += count(line, "GTK: Symbol fehlt: ");
    EXPECT_EQ(count(log, "GTK: Symbol fehlt: "), missing) << row.what << "\n" << log;
    EXPECT_EQ(log.find("Dialoge: GTK 3"), std::string::npos) << row.what;
    EXPECT_TRUE(windows_titled("Settings").empty()) << row.what;
    EXPECT_EQ(app.stop(), 0) << row.what;
  }
}

// GTK's start takes the whole locale from the environment even when it fails. Under a decimal-comma locale
// the decoration texts, whose separators are commas, must still be written with points.
TEST(Dialogs, FailedGtkStartLeavesNumbersWithPoints) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/setup makes it)";
  std::setlocale(LC_NUMERIC, "C");
  App app;
  app.env["LC_ALL"] = "de_DE.UTF-8";
  app.env["LD_LIBRARY_PATH"] = std::string(GLIMMERPINE_GTK_STUBS) + "/nodisplay";
  app.env["ZORV_DIALOG"] = "settings";
  app.env["ZORV_LOOK"] = "presents:0";
  app.start();
  ASSERT_TRUE(app.shown()) << app.log();
  ASSERT_TRUE(app.log_has("GTK: keine Anzeige")) << app.log();
  const Settings before = shell_test::saved(app);
  tree::init(before.seed);
  const tree::Bauble orn = tree::layout().baubles.back();
  int x = 0, y = 0;
  shell_test::scene_to_screen(shell_test::geometry(), orn.x, orn.y + orn.r * 0.5f, &x, &y);
  shell_test::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                 " sleep 0.1 mousedown 1 sleep 0.1 mousemove " + std::to_string(x + 12) + " " +
                 std::to_string(y + 10) + " sleep 0.1 mousemove " + std::to_string(x + 24) + " " +
                 std::to_string(y + 20) + " sleep 0.1 mouseup 1");
  ASSERT_TRUE(shell_test::wait_for([&] { return !shell_test::saved(app).baubles.empty(); }, 5)) << app.log();
  EXPECT_EQ(app.stop(), 0);
  const std::string saved = shell_test::saved(app).baubles;
  tree::set_baubles_state(saved);
  tree::init(before.seed);
  EXPECT_EQ(tree::serialize_baubles(tree::layout().baubles), saved) << "the saved ornaments did not load back";
  EXPECT_NE(saved.find('.'), std::string::npos) << saved;
}

// GTK is opened by name at run time: the program is linked against none of its libraries.
TEST(Dialogs, ProgramIsNotLinkedAgainstGtk) {
  if (!shell_test::have("readelf")) GTEST_SKIP() << "no readelf";
  const std::string needed = shell_test::sh(std::string("readelf -d ") + GLIMMERPINE_BIN + " | grep NEEDED");
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  for (const char* lib : {"libgtk", "libgdk", "libgobject", "libglib"})
    EXPECT_EQ(needed.find(lib), std::string::npos) << lib << "\n" << needed;
}

// On the X11 driver GTK is started on X11 too, whatever GDK_BACKEND held: here a Wayland display that
// does not exist would leave GTK without one.
TEST(Dialogs, GtkFollowsTheX11Driver) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  app.env["GDK_BACKEND"] = "wayland";
  ASSERT_FALSE(open_settings(app).empty()) << app.log();
  EXPECT_NE(app.log().find("INFO  Dialoge: GTK 3\n"), std::string::npos) << app.log();
  EXPECT_EQ(app.stop(), 0);
}
