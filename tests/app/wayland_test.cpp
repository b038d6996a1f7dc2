// The decoration under a headless Weston: the Wayland driver, drawn frames and a clean end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell_support.h"

using shell_test::App;

namespace {

constexpr unsigned kDesktop = 0x3060c0;  // the desktop's colour where Weston draws its own background

// A headless Weston on a private runtime folder, ended by its pid. Seen, it draws with its pixman renderer
// on a plain desktop of kDesktop and lets a client take screenshots.
struct Weston {
  testing_support::ScratchDir runtime;
  std::string socket = "glimmer-test-" + std::to_string(getpid());
  pid_t pid = -1;
  explicit Weston(bool seen = false) {
    chmod(runtime.path.c_str(), 0700);
    const std::string config = runtime.path + "/weston.ini";
    if (seen) {
      char colour[16];
      std::snprintf(colour, sizeof colour, "0xff%06x", kDesktop);
      testing_support::write_file(config, std::string("[core]\nidle-time=0\n[shell]\npanel-position=none\n") +
                                              "background-color=" + colour + "\n");
    }
    pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string arg = "--socket=" + socket, with = "--config=" + config;
      if (seen)
        execlp("weston", "weston", "--backend=headless-backend.so", arg.c_str(), "--idle-time=0", "--use-pixman",
               "--debug", "--width=1280", "--height=800", with.c_str(), static_cast<char*>(nullptr));
      else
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
  // The whole output as 0xRRGGBB pixels, row by row; empty when no screenshot could be taken.
  std::vector<unsigned> screenshot(int* w, int* h) const {
    const std::string folder = runtime.path + "/shot";
    std::filesystem::create_directories(folder);
    shell_test::sh("cd '" + folder + "' && rm -f *.png && XDG_RUNTIME_DIR='" + runtime.path + "' WAYLAND_DISPLAY='" +
                   socket + "' timeout 10 weston-screenshooter && convert wayland-screenshot-*.png -depth 8 rgb:shot.rgb");
    const std::string size = shell_test::sh("cd '" + folder + "' && identify -format '%w %h' wayland-screenshot-*.png");
    *w = *h = 0;
    if (std::sscanf(size.c_str(), "%d %d", w, h) != 2) return {};
    const std::string bytes = testing_support::read_file(folder + "/shot.rgb");
    if (bytes.size() != static_cast<size_t>(*w) * static_cast<size_t>(*h) * 3) return {};
    std::vector<unsigned> px(bytes.size() / 3);
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = static_cast<unsigned char>(bytes[3 * i]) << 16 | static_cast<unsigned char>(bytes[3 * i + 1]) << 8 |
              static_cast<unsigned char>(bytes[3 * i + 2]);
    return px;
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

// Under Wayland the window is transparent where nothing is drawn: around the tree the desktop shows
// unchanged, and the top corners of what the tree covers hold nothing but the desktop.
TEST(Wayland, TheDesktopShowsAroundTheTree) {
  if (!shell_test::have("weston") || !shell_test::have("weston-screenshooter") || !shell_test::have("convert"))
    GTEST_SKIP() << "needs weston, weston-screenshooter and imagemagick";
  Weston weston(true);
  ASSERT_TRUE(weston.ready()) << "weston did not open its socket";
  App app;
  on_weston(app, weston);
  Settings s;
  s.snow = false;      // no flakes anywhere in the window
  s.squirrel = false;  // nor a squirrel at a tier's edge
  shell_test::store(app, s);
  app.start();
  ASSERT_TRUE(app.log_has("INFO  Baumform: ")) << app.log() << app.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the lights have come on
  int w = 0, h = 0;
  const std::vector<unsigned> shot = weston.screenshot(&w, &h);
  ASSERT_FALSE(shot.empty()) << "no screenshot";
  // What differs from the desktop is the tree: its box, and how much of the output it takes.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  long differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shot[static_cast<size_t>(y) * w + x] != kDesktop) {
        ++differing;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  ASSERT_GT(differing, 2000) << "the tree does not show";
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  EXPECT_LT(bw, w / 2) << "something wide covers the desktop";
  EXPECT_LT(differing, static_cast<long>(bw) * bh * 7 / 10) << "the tree's box is mostly covered";
  // Beside the topper, in the box's top corners, only the desktop shows.
  int corner = 0;
  for (int y = y0; y < y0 + bh / 6; ++y)
    for (int dx = 0; dx < bw / 6; ++dx)
      for (int x : {x0 + dx, x1 - dx}) corner += shot[static_cast<size_t>(y) * w + x] != kDesktop;
  EXPECT_EQ(corner, 0) << "box " << x0 << "," << y0 << " " << bw << "x" << bh;
  EXPECT_EQ(app.stop(), 0) << app.log();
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
