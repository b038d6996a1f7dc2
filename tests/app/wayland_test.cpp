// The decoration under a headless Weston: the Wayland driver, drawn frames and a clean end.
#include <filesystem>
#include <string>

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

}  // namespace

TEST(Wayland, StartsDrawsAndEndsCleanly) {
  if (!shell_test::have("weston")) GTEST_SKIP() << "no weston";
  Weston weston;
  ASSERT_TRUE(weston.ready()) << "weston did not open its socket";
  App app;
  app.env.erase("DISPLAY");
  app.env["XDG_RUNTIME_DIR"] = weston.runtime.path;
  app.env["WAYLAND_DISPLAY"] = weston.socket;
  app.env["SDL_VIDEO_DRIVER"] = "wayland";
  app.start();
  ASSERT_TRUE(app.log_has("INFO  Videotreiber: wayland\n")) << app.log() << app.err();
  // Without X11 there is no compositor check to pass: the shape follows the drawn frames.
  EXPECT_TRUE(app.log_has("INFO  Compositor: nein (Form aus dem Bild)")) << app.log();
  EXPECT_TRUE(app.log_has("INFO  Baumform: ")) << "no frame was drawn\n" << app.log() << app.err();
  EXPECT_EQ(app.stop(), 0) << app.log() << app.err();
  EXPECT_NE(app.log().find("INFO  [tree] "), std::string::npos) << app.log();
}
