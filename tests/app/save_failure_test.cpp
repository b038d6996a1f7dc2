// The running program when its settings cannot be saved: every failed save warns, the reason is logged
// once while it stays the same, and no temporary file is left behind.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/shell_support.h"

using shell_test::App;

namespace {

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST(SaveFailure, EverySaveWarnsAndTheReasonIsLoggedOnce) {
  if (!std::getenv("DISPLAY") || !shell_test::have("xdotool") || !shell_test::have("xwininfo"))
    GTEST_SKIP() << "no X server, xwininfo or xdotool";
  App app;
  app.env["ZORV_LOOK"] = "presents:0,snow:0";
  // A folder where the settings file belongs: every save fails at its last step, for the same reason.
  std::filesystem::create_directories(app.config() + "/settings.dat/in-the-way");
  app.start();
  ASSERT_TRUE(app.shown()) << app.log() << app.err();
  const shell_test::Geometry g = shell_test::geometry();
  int x = 0, y = 0;
  shell_test::scene_to_screen(g, 0.37f, 0.86f, &x, &y);
  shell_test::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 4");
  ASSERT_TRUE(app.log_has("INFO  [tree] ", 5)) << app.log();
  EXPECT_EQ(app.stop(), 0);

  const std::string log = app.log();
  const std::string reason = app.config() + "/settings.dat: Is a directory";
  EXPECT_GE(count(log, "WARN  Einstellungen nicht gespeichert\n"), 2u) << log;
  EXPECT_EQ(count(log, "WARN  " + reason + "\n"), 1u) << log;
  EXPECT_FALSE(std::filesystem::exists(app.config() + "/settings.dat.tmp")) << "temporary file left";
}
