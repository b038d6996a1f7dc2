// The tree window over a coloured desktop on a private X server, with and without a compositor, on the
// renderer the program chooses and on SDL's opengl one: where nothing is drawn the desktop shows
// unchanged, and the tree itself shows.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell_support.h"

using shell_test::App;

namespace {

// A private Xvfb that keeps its root colour when clients leave, ended by its pid.
struct Server {
  pid_t pid = -1;
  std::string display;
  testing_support::ScratchDir dir;
  Server() {
    const std::string file = dir.path + "/display";
    pid = fork();
    if (pid == 0) {
      FILE* out = std::fopen(file.c_str(), "w");
      if (!out) _exit(127);
      dup2(fileno(out), 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    shell_test::wait_for([&] { return !testing_support::read_file(file).empty(); }, 10);
    std::string n = testing_support::read_file(file);
    while (!n.empty() && n.back() == '\n') n.pop_back();
    if (!n.empty()) display = ":" + n;
  }
  ~Server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

struct Background {
  pid_t pid = -1;
  explicit Background(const char* program) {
    pid = fork();
    if (pid == 0) {
      execlp(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Background() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  unsigned pixel(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }
};

Shot screenshot(const std::string& folder) {
  Shot s;
  const std::string path = folder + "/root.rgb";
  shell_test::sh("import -window root -depth 8 rgb:" + path);
  const std::string bytes = testing_support::read_file(path);
  std::string root = shell_test::sh("xwininfo -root");
  s.w = shell_test::field(root, "Width:");
  s.h = shell_test::field(root, "Height:");
  if (s.w <= 0 || s.h <= 0 || bytes.size() != static_cast<size_t>(s.w) * s.h * 3) return Shot{};
  s.rgb.assign(bytes.begin(), bytes.end());
  return s;
}

}  // namespace

TEST(Transparency, TheDesktopShowsWhereNothingIsDrawn) {
  if (!shell_test::have("Xvfb") || !shell_test::have("import") || !shell_test::have("xcompmgr"))
    GTEST_SKIP() << "needs Xvfb, imagemagick and xcompmgr";
  struct Case {
    bool compositor;
    const char* driver;  // SDL_RENDER_DRIVER, or empty for the program's own choice
    bool snow;           // flakes fall through the whole window, so the shape changes every frame
  };
  for (const Case c : {Case{false, "", false}, Case{true, "", false}, Case{true, "opengl", false},
                       Case{false, "", true}, Case{true, "", true}}) {
    const std::string what = std::string(c.compositor ? "with" : "without") + " a compositor, renderer " +
                             (*c.driver ? c.driver : "chosen") + (c.snow ? ", snow" : "");
    Server server;
    ASSERT_FALSE(server.display.empty()) << what;
    setenv("DISPLAY", server.display.c_str(), 1);
    shell_test::sh("xsetroot -solid '#3060c0'");
    std::unique_ptr<Background> compositor;
    if (c.compositor) {
      compositor = std::make_unique<Background>("xcompmgr");
      usleep(300 * 1000);  // it has taken the compositor selection
    }
    App app;
    Settings s;
    s.snow = c.snow;
    s.squirrel = false;  // no squirrel at a tier's edge
    shell_test::store(app, s);
    app.env["DISPLAY"] = server.display;
    if (*c.driver) app.env["SDL_RENDER_DRIVER"] = c.driver;
    app.start();
    ASSERT_TRUE(app.log_has(c.compositor ? "Compositor: ja" : "Compositor: nein")) << what << "\n" << app.log();
    ASSERT_TRUE(app.shown()) << what;
    // The lights have come on and the shape follows the frame; the second look comes some thirty frames,
    // each presented only where it changed, later.
    for (int look = 0; look < 2; ++look) {
      usleep(1500 * 1000);
      const shell_test::Geometry g = shell_test::geometry();
      const Shot shot = screenshot(app.home.path);
      ASSERT_FALSE(shot.rgb.empty()) << what;
      ASSERT_GT(g.x, 4) << what;
      ASSERT_LT(g.x + g.w, shot.w) << what;
      const unsigned desktop = shot.pixel(g.x - 3, g.y + g.h / 2);
      // The top corners of the window hold nothing of the tree, its topper's halo or its rays: only the
      // desktop, or with snow a flake, which only lightens it; never a darker pixel of a transparent or
      // stale part.
      auto darker = [&](unsigned p) {
        for (int shift : {16, 8, 0})
          if (static_cast<int>((p >> shift) & 0xff) < static_cast<int>((desktop >> shift) & 0xff) - 8) return true;
        return false;
      };
      int differing = 0;
      for (int y = g.y + 1; y < g.y + g.h / 5; ++y)
        for (int dx = 1; dx < g.w * 15 / 100; ++dx)
          for (int x : {g.x + dx, g.x + g.w - 1 - dx}) {
            const unsigned p = shot.pixel(x, y);
            differing += p != desktop && (!c.snow || darker(p));
          }
      EXPECT_EQ(differing, 0) << what << ", look " << look << ": desktop " << std::hex << desktop;
      // And the tree shows: its middle is neither the desktop nor black.
      const unsigned middle = shot.pixel(g.x + g.w / 2, g.y + g.h * 6 / 10);
      EXPECT_NE(middle, desktop) << what << ", look " << look;
      EXPECT_NE(middle, 0u) << what << ", look " << look;
    }
    app.stop();
  }
}
