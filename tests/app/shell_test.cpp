// The running decoration under the test X server: start lines, window size and place, the sealed
// settings, saving on the way out, a settings file that was not loaded, and the second start.
#include <filesystem>
#include <string>

#include <signal.h>

#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "core/version.h"

using shell_test::App;

namespace {

// Both are needed: a display for the window and the xwininfo tool. Without either, the tests that
// ask here skip themselves instead of failing.
bool x_server() { return std::getenv("DISPLAY") && shell_test::have("xwininfo"); }

// Text without a line break comes back whole, since find then gives npos and substr takes
// everything.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

TEST(Shell, StartLinesAndCompositorDecision) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  App app;
  app.start();
  ASSERT_TRUE(app.shown()) << app.log() << app.err();
  // One copy serves all the checks below, so they judge the same moment. In it the text of a line
  // starts at offset 9, after eight characters of time and a blank; substr(9) throws on a first
  // line shorter than that.
  const std::string log = app.log();
  // "hh:mm:ss INFO  " precedes the text of every line.
  EXPECT_EQ(first_line(log).substr(9), std::string("INFO  ") + kProductName + " " + kVersion + " Build " + kBuild + " (plain)")
      << log;
  // An entry ending in a line break pins the end of its line; the two open ones are prefixes,
  // because the renderer and the window's place are not fixed here.
  for (const char* line : {"INFO  Videotreiber: x11\n", "INFO  Renderer: ", "INFO  Compositor: nein (Form aus dem Bild)\n",
                           "INFO  Baumfenster bei "})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find("Compositor: ja"), std::string::npos) << log;
  EXPECT_EQ(app.stop(), 0);
}

TEST(Shell, WindowSizeAndPlaceFollowStepAndStoredPosition) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  if (!shell_test::screen_is(1920, 1080)) GTEST_SKIP() << "the rows are for a 1920 by 1080 screen";
  struct Row {
    const char* what;
    // A stored_x of -1 means that no settings file is written before the start; stored_y is not
    // looked at then.
    int stored_x, stored_y;
    const char* scale;  // ZORV_SCALE, nullptr for unset
    // Centring halves the free space and drops the half pixel: (1920 - 244) / 2 = 838 and (1080 -
    // 363) / 2 = 358. The clamped row ends flush with the right and bottom edges: 1920 - 244 =
    // 1676 and 1080 - 363 = 717.
    shell_test::Geometry expected;
  };
  // On 1080 usable rows the base height is 388.8; step s gives (0.4 + 0.15 (s - 1)) times that.
  const Row rows[] = {
      {"first start, default step 4, centred", -1, -1, nullptr, {838, 358, 244, 363}},
      {"an empty override counts as unset", -1, -1, "", {838, 358, 244, 363}},
      {"step 10 by override, centred", -1, -1, "10", {708, 166, 503, 748}},
      {"override 0 clamps to step 1", -1, -1, "0", {902, 454, 115, 172}},
      {"stored position is kept", 100, 50, nullptr, {100, 50, 244, 363}},
      {"a position off every display is clamped into the primary one", 5000, 5000, nullptr, {1676, 717, 244, 363}},
  };
  for (const Row& row : rows) {
    App app;
    // A null scale adds no entry at all, while an empty string does set the variable, which is
    // what tells the first two rows apart.
    if (row.scale) app.env["ZORV_SCALE"] = row.scale;
    if (row.stored_x != -1) {
      Settings s;
      s.seed = 7;
      s.tree_x = row.stored_x;
      s.tree_y = row.stored_y;
      // The file has to be in place before start, or the program would come up as on a first
      // start.
      shell_test::store(app, s);
    }
    app.start();
    ASSERT_TRUE(app.shown()) << row.what << "\n" << app.log() << app.err();
    shell_test::Geometry g;
    // Measures anew on each call, since a window that is already shown may still be moving or
    // resizing. g lives outside the lambda so that the failure message can print the last
    // measurement.
    auto matches = [&] {
      g = shell_test::geometry();
      return g.x == row.expected.x && g.y == row.expected.y && g.w == row.expected.w && g.h == row.expected.h;
    };
    EXPECT_TRUE(shell_test::wait_for(matches, 5))
        << row.what << ": " << g.w << "x" << g.h << "+" << g.x << "+" << g.y << "\n" << app.log();
    EXPECT_EQ(app.stop(), 0) << row.what;
  }
}

TEST(Shell, FirstStartSealsSettingsWithAnOddSeed) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  App app;
  app.start();
  ASSERT_TRUE(app.shown()) << app.log();
  // The seed is saved at once, before anything else changes.
  const std::string file = app.config() + "/settings.dat";
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string bytes = testing_support::read_file(file);
  EXPECT_EQ(bytes.find("seed="), std::string::npos) << "the settings text is readable in the file";
  // Read while the program is still running, so that this is the seed of the early save; the one
  // read after stop is compared with it.
  const Settings s = shell_test::saved(app);
  EXPECT_NE(s.seed, 0u);
  EXPECT_EQ(s.seed % 2, 1u);
  EXPECT_EQ(app.stop(), 0);
  EXPECT_EQ(shell_test::saved(app).seed, s.seed) << "a later save must keep the seed";
}

TEST(Shell, SignalsEndCleanlyAndSaveThePlace) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  for (int sig : {SIGTERM, SIGINT}) {
    // A fresh App for each signal, so the second round cannot pass on a file the first one saved.
    App app;
    // Step 6 differs from the default step 4, so a saved 6 can only come from the override.
    app.env["ZORV_SCALE"] = "6";
    app.start();
    ASSERT_TRUE(app.shown()) << sig << "\n" << app.log();
    // Measured before stop, because the window is gone once the program has ended.
    const shell_test::Geometry g = shell_test::geometry();
    EXPECT_EQ(app.stop(sig), 0) << sig;
    const Settings s = shell_test::saved(app);
    EXPECT_EQ(s.tree_x, g.x) << sig;
    EXPECT_EQ(s.tree_y, g.y) << sig;
    EXPECT_EQ(s.tree_scale, 6) << sig << ": the override is written by the next save";
    EXPECT_NE(app.log().find("[tree] " + std::to_string(g.x) + "," + std::to_string(g.y) + " Stufe 6"),
              std::string::npos)
        << app.log();
  }
}

TEST(Shell, SettingsFileThatWasNotLoadedIsSetAsideNotOverwritten) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  struct Row {
    const char* what;
    bool earlier_aside;  // a file set aside by an earlier start is there already
    const char* aside;   // the name the new one gets
  };
  const Row rows[] = {
      {"first time", false, "settings.dat.nicht-geladen"},
      {"an earlier one is kept too", true, "settings.dat.nicht-geladen-2"},
  };
  for (const Row& row : rows) {
    App app;
    // The program has not run yet, so its folder may be missing; a folder that exists already is
    // no error.
    std::filesystem::create_directories(app.config());
    const std::string file = app.config() + "/settings.dat";
    // 4096 bytes above the size limit for a settings file. The same string later shows that the
    // file was moved whole and not cut or rewritten.
    const std::string big(settings::kMaxFileBytes + 4096, 'x');
    testing_support::write_file(file, big);
    // Occupies the first name, so the new file has to move on to the one ending in -2.
    if (row.earlier_aside) testing_support::write_file(file + ".nicht-geladen", "earlier");
    app.start();
    ASSERT_TRUE(app.shown()) << row.what << "\n" << app.log();
    EXPECT_EQ(app.stop(), 0);
    EXPECT_EQ(testing_support::read_file(app.config() + "/" + row.aside), big) << row.what << ": the user's file is lost";
    if (row.earlier_aside) {
      EXPECT_EQ(testing_support::read_file(file + ".nicht-geladen"), "earlier") << row.what;
    }
    // "settings.dat" has 12 characters, so cutting them off leaves the folder with its slash:
    // "/c/settings.dat" becomes "/c/", and the new name is put behind it.
    EXPECT_NE(app.log().find(std::string("WARN  settings.dat nicht geladen, beiseitegelegt: ") + file.substr(0, file.size() - 12) +
                             row.aside),
              std::string::npos)
        << row.what << "\n" << app.log();
    EXPECT_NE(shell_test::saved(app).seed, 0u) << row.what << ": the new settings file is readable";
  }
}

TEST(Shell, SecondStartBringsTheTreeForward) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  App app;
  app.start();
  ASSERT_TRUE(app.shown()) << app.log();
  // The same environment and home folder as the running program, so that the second start finds
  // it.
  auto second = testing_support::run(testing_support::program(), {}, app.env, app.home.path, 20);
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.err, "Glimmerpine laeuft bereits \u2014 der Baum kommt nach vorn\n");
  EXPECT_TRUE(app.log_has("INFO  Anfrage eines zweiten Starts: show", 5)) << app.log();
  // The request must be gone from the inbox, not just answered. is_empty throws if the folder
  // itself does not exist.
  EXPECT_TRUE(shell_test::wait_for([&] { return std::filesystem::is_empty(app.config() + "/inbox"); }, 5));
  // The inner find stops at "zweiten", 14 characters into the first request line. The full phrase
  // can therefore match from there on only if a second request was logged.
  EXPECT_EQ(app.log().find("Anfrage eines zweiten Starts: show", app.log().find("zweiten Starts") + 1),
            std::string::npos)
      << "one request, taken once";
  EXPECT_EQ(app.stop(), 0);
}

// A sealed file changed outside the program: the first start says so in its log, a second start leaves
// the files of the running one alone.
TEST(Shell, ABrokenSealIsLoggedAndASecondStartTouchesNoSettingsFile) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  App app;
  Settings s;
  s.seed = 9;
  shell_test::store(app, s);
  const std::string file = app.config() + "/settings.dat";
  std::string bytes = testing_support::read_file(file);
  // back() on an empty string is undefined, so the test ends here if nothing was stored.
  ASSERT_FALSE(bytes.empty());
  // Flips the lowest bit of the last byte: the length stays the same and only the content no
  // longer fits the seal.
  bytes.back() ^= 1;
  testing_support::write_file(file, bytes);
  app.start();
  ASSERT_TRUE(app.shown()) << app.log();
  EXPECT_TRUE(app.log_has("WARN  " + file + ": Siegel gebrochen, beiseitegelegt", 5)) << app.log();

  // While it runs, a broken file stands in its place again; the second start must not set it aside.
  testing_support::write_file(file, bytes);
  auto second = testing_support::run(testing_support::program(), {}, app.env, app.home.path, 20);
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(testing_support::read_file(file), bytes) << "the second start set settings.dat aside";
  EXPECT_EQ(app.stop(), 0);
}

// Needs no X server and so has no skip: the display is taken away and the driver name is one SDL
// does not have. The program ends by itself, so it is run to its end for the exit code instead of
// being started and stopped.
TEST(Shell, VideoStartFailureEndsWithOne) {
  App app;
  app.env.erase("DISPLAY");
  app.env["SDL_VIDEO_DRIVER"] = "no-such-driver";
  auto r = testing_support::run(testing_support::program(), {}, app.env, app.home.path, 20);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(app.log().find("FEHLER SDL_Init: "), std::string::npos) << app.log();
  EXPECT_EQ(app.log().find("Baumfenster"), std::string::npos) << "nothing else is set up\n" << app.log();
}

TEST(Shell, FestivalOfTheDayIsLoggedOnceAndHandedToTheScene) {
  if (!x_server()) GTEST_SKIP() << "no X server";
  struct Row {
    const char* date;
    const char* motif;
    bool festdays;
    const char* line;  // nullptr: no festival
  };
  // The number in the Hanukkah title is counted from the date: the first night of 2026 is the
  // evening of 4 December, so 6 December at 20:00 is night 3.
  const Row rows[] = {
      {"2026-12-24 19:00", "0", true, "INFO  Festtag: 1 \u201eMerry Christmas\u201c ausgepackt\n"},
      {"2026-12-31 23:00", "0", true, "INFO  Festtag: 2 \u201eHappy New Year\u201c\n"},
      {"2026-12-06 20:00", "1", true, "INFO  Festtag: 3 \u201eHappy Hanukkah \u00b7 Night 3\u201c\n"},
      {"2027-02-06 12:00", "4", true, "INFO  Festtag: 7 \u201eHappy Lunar New Year \u00b7 Year of the Goat\u201c Feuerwerk\n"},
      // no festival that day, and festival days switched off
      {"2026-06-01 12:00", "0", true, nullptr},
      {"2026-12-24 19:00", "0", false, nullptr},
  };
  for (const Row& row : rows) {
    App app;
    app.env["ZORV_DATE"] = row.date;
    app.env["ZORV_MOTIF"] = row.motif;
    // The other rows store nothing and so also show that festival days are on by default.
    if (!row.festdays) {
      Settings s;
      s.seed = 3;
      s.festdays = false;
      shell_test::store(app, s);
    }
    app.start();
    ASSERT_TRUE(app.shown()) << row.date << "\n" << app.log();
    if (row.line) {
      EXPECT_TRUE(app.log_has(row.line, 5)) << row.date << "\n" << app.log();
    } else {
      // The check runs in the first frame, before the shape is taken from it.
      EXPECT_EQ(app.log().find("Festtag: "), std::string::npos) << row.date << "\n" << app.log();
    }
    EXPECT_EQ(app.stop(), 0);
    const std::string log = app.log();
    // Searches on behind the first hit, in the log of the whole run up to the end. With no hit,
    // npos + 1 wraps to 0, the search covers the whole log again and still finds nothing, so rows
    // without a festival pass too.
    EXPECT_EQ(log.find("Festtag: ", log.find("Festtag: ") + 1), std::string::npos) << "logged again\n" << log;
  }
}
