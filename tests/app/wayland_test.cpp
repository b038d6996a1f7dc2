// The decoration under a headless Weston: the Wayland driver, drawn frames and a clean end.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell_support.h"

using shell_test::App;

namespace {

// A headless Weston on a private runtime folder, ended by its pid.
struct Weston {
  testing_support::ScratchDir runtime;
  std::string socket = "glimmer-test-" + std::to_string(getpid());
  pid_t pid = -1;
  Weston() {
    chmod(runtime.path.c_str(), 0700);
    pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string arg = "--socket=" + socket;
      execlp("weston", "weston", "--backend=headless-backend.so", arg.c_str(), "--idle-time=0",
             static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Weston() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool ready() const {
    return shell_test::wait_for([&] { return std::filesystem::exists(runtime.path + "/" + socket); }, 10);
  }
};

// The program's environment for the Weston: no X display, the Wayland driver.
void on_weston(App& app, const Weston& weston) {
  app.env.erase("DISPLAY");
  app.env["XDG_RUNTIME_DIR"] = weston.runtime.path;
  app.env["WAYLAND_DISPLAY"] = weston.socket;
  app.env["SDL_VIDEO_DRIVER"] = "wayland";
}

}  // namespace

TEST(Wayland, StartsDrawsAndEndsCleanly) {
  if (!shell_test::have("weston")) GTEST_SKIP() << "no weston";
  Weston weston;
  ASSERT_TRUE(weston.ready()) << "weston did not open its socket";
  App app;
  on_weston(app, weston);
  app.start();
  ASSERT_TRUE(app.log_has("INFO  Videotreiber: wayland\n")) << app.log() << app.err();
  // Without X11 there is no compositor check to pass: the shape follows the drawn frames.
  EXPECT_TRUE(app.log_has("INFO  Compositor: nein (Form aus dem Bild)")) << app.log();
  EXPECT_TRUE(app.log_has("INFO  Baumform: ")) << "no frame was drawn\n" << app.log() << app.err();
  EXPECT_EQ(app.stop(), 0) << app.log() << app.err();
  EXPECT_NE(app.log().find("INFO  [tree] "), std::string::npos) << app.log();
}

TEST(Wayland, UnknownPlaceKeepsTheStoredOne) {
  if (!shell_test::have("weston")) GTEST_SKIP() << "no weston";
  Weston weston;
  ASSERT_TRUE(weston.ready()) << "weston did not open its socket";
  App app;
  on_weston(app, weston);
  Settings s;
  s.seed = 9;
  s.tree_x = 1234;  // where an X11 session left the tree
  s.tree_y = 345;
  shell_test::store(app, s);
  app.start();
  ASSERT_TRUE(app.log_has("INFO  Baumform: ")) << app.log() << app.err();
  EXPECT_EQ(app.stop(), 0) << app.log();
  ASSERT_NE(app.log().find("INFO  [tree] "), std::string::npos) << "no shutdown save\n" << app.log();
  const Settings after = shell_test::saved(app);
  EXPECT_EQ(after.tree_x, 1234) << app.log();
  EXPECT_EQ(after.tree_y, 345) << app.log();
}

// The menu with its language panel and the ornament box open as popups of the tree window and close
// cleanly at the end.
TEST(Wayland, PopupsOpenAndCloseCleanly) {
  if (!shell_test::have("weston")) GTEST_SKIP() << "no weston";
  for (const char* var : {"ZORV_MENU", "ZORV_BOX"}) {
    Weston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not open its socket";
    App app;
    on_weston(app, weston);
    app.env[var] = std::string(var) == "ZORV_MENU" ? "lang" : "1";
    app.start();
    const char* opened = std::string(var) == "ZORV_MENU" ? "INFO  Menue offen bei " : "INFO  Schmuckkiste offen";
    ASSERT_TRUE(app.log_has(opened)) << var << "\n" << app.log() << app.err();
    EXPECT_TRUE(app.log_has("INFO  Baumform: ")) << app.log();
    EXPECT_EQ(app.log().find("Sprachtafel: "), std::string::npos) << app.log();
    EXPECT_EQ(app.stop(), 0) << app.log();
  }
}

// GTK under Wayland answers 0,0 for every window's place too: moving or showing the settings window
// there must not store that over the place an X11 session left it.
TEST(Wayland, SettingsWindowKeepsTheStoredPlace) {
  if (!shell_test::have("weston")) GTEST_SKIP() << "no weston";
  Weston weston;
  ASSERT_TRUE(weston.ready()) << "weston did not open its socket";
  App app;
  on_weston(app, weston);
  app.env["ZORV_DIALOG"] = "settings";
  Settings s;
  s.seed = 9;
  s.dlg_x = 300;  // where an X11 session left the settings window
  s.dlg_y = 150;
  s.dlg_tab = 1;
  shell_test::store(app, s);
  app.start();
  if (!app.log_has("INFO  Dialoge: GTK 3")) GTEST_SKIP() << "GTK 3 did not start under weston\n" << app.log();
  ASSERT_TRUE(app.log_has("INFO  Baumform: ")) << app.log() << app.err();
  // Time for GTK to map the window and report its configure events, and for the autosave after them.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(app.stop(), 0) << app.log();
  const Settings after = shell_test::saved(app);
  EXPECT_EQ(after.dlg_x, 300) << app.log();
  EXPECT_EQ(after.dlg_y, 150) << app.log();
  EXPECT_EQ(after.dlg_tab, 1) << app.log();
}
