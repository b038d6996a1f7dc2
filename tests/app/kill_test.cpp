// The real program killed with SIGKILL at random moments while it saves a new size step (wheel) or a moved
// ornament (drag): the next start always finds the latest or the previous settings, never the defaults.
// GLIMMERPINE_KILLS sets the number of kills (by hand: 500); without it the test stops after 100 kills or
// 80 seconds, whichever comes first, so that it stays short in both runs of the suite.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "scene/tree/tree.h"

using shell_test::App;

namespace {

constexpr uint32_t kSeed = 20261219u;  // marks the stored record: a default record would carry none

bool x_server() {
  return std::getenv("DISPLAY") && shell_test::have("xwininfo") && shell_test::have("xdotool");
}

// Runs an xdotool command line beside the test, so that the kill can fall at any moment of it.
pid_t pointer_script(const std::string& commands) {
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", ("xdotool " + commands + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The ornament the test drags: the last of the stored ones (drawn on top), else of the seed's defaults.
tree::Bauble top_ornament(const Settings& s) {
  std::vector<tree::Bauble> list = s.baubles.empty() ? tree::layout().baubles : tree::read_baubles(s.baubles);
  return list.empty() ? tree::Bauble{} : list.back();
}

std::string aside_files(const std::string& config) {
  std::string found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(config, ec))
    if (e.path().filename().string().find(".manipuliert") != std::string::npos) found += e.path().filename().string() + " ";
  return found;
}

}  // namespace

TEST(Kill, RandomKillsWhileResizingAndDraggingKeepTheLatestOrPreviousSettings) {
  if (!x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  const char* wanted = std::getenv("GLIMMERPINE_KILLS");
  const int kills = wanted ? std::max(1, std::atoi(wanted)) : 100;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wanted ? 1000000 : 80);

  App app;
  app.env["ZORV_LOOK"] = "presents:0,snow:0";  // the trunk free for the wheel, no flakes over the ornaments
  Settings stored;
  stored.seed = kSeed;
  stored.tree_x = 500;
  stored.tree_y = 120;
  shell_test::store(app, stored);
  tree::init(kSeed);
  const size_t ornaments = tree::layout().baubles.size();
  ASSERT_GT(ornaments, 0u);

  std::mt19937 gen(kSeed);
  Settings previous = shell_test::saved(app);
  int done = 0, wheel_rounds = 0, drag_rounds = 0, changed = 0;
  for (; done < kills && std::chrono::steady_clock::now() < deadline; ++done) {
    std::filesystem::remove(app.log_path());
    app.start();
    ASSERT_TRUE(app.shown()) << "start " << done << "\n" << app.log() << app.err();
    const shell_test::Geometry g = shell_test::geometry();
    const bool wheel = gen() % 2 == 0;
    int direction = 0;
    pid_t script = -1;
    if (wheel) {
      // Up (button 4) or down (5), turning back before the ends of the steps.
      direction = previous.tree_scale >= 7 ? -1 : previous.tree_scale <= 2 ? 1 : gen() % 2 ? 1 : -1;
      int x = 0, y = 0;
      shell_test::scene_to_screen(g, 0.37f, 0.86f, &x, &y);
      script = pointer_script("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                              (direction > 0 ? "4" : "5"));
      ++wheel_rounds;
    } else {
      const tree::Bauble orn = top_ornament(previous);
      int x = 0, y = 0;
      shell_test::scene_to_screen(g, orn.x, orn.y + orn.r * 0.5f, &x, &y);
      // Towards the middle of the tree, so that the ornament never leaves it however often it moves.
      const int dx = orn.x < 0.37f ? 8 : -8, dy = orn.y < 0.5f ? 4 : -4;
      script = pointer_script("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                              " mousedown 1 sleep 0.05 mousemove " + std::to_string(x + dx) + " " +
                              std::to_string(y + dy) + " sleep 0.05 mousemove " + std::to_string(x + 2 * dx) +
                              " " + std::to_string(y + 2 * dy) + " mouseup 1");
      ++drag_rounds;
    }
    // A moment anywhere from the first event to well after the delayed save.
    std::this_thread::sleep_for(std::chrono::microseconds(gen() % 900'000));
    EXPECT_EQ(app.stop(SIGKILL), 128 + SIGKILL) << "start " << done;
    waitpid(script, nullptr, 0);
    shell_test::sh("xdotool mouseup 1");  // a drag cut off by the kill must not hold the button for the next

    const Settings now = shell_test::saved(app);
    const std::string round = "kill " + std::to_string(done) + (wheel ? " (wheel)" : " (drag)");
    ASSERT_EQ(now.seed, kSeed) << round << ": the settings were lost\n" << app.log();
    ASSERT_EQ(aside_files(app.config()), "") << round << ": a broken file was set aside";
    if (wheel) {
      ASSERT_TRUE(now.tree_scale == previous.tree_scale || now.tree_scale == previous.tree_scale + direction)
          << round << ": step " << now.tree_scale << " after " << previous.tree_scale;
    } else {
      // The old ornaments or a complete new text of them (a missed ornament moves the window instead).
      ASSERT_TRUE(now.baubles == previous.baubles || tree::read_baubles(now.baubles).size() == ornaments)
          << round << ": ornaments " << now.baubles;
    }
    changed += now.tree_scale != previous.tree_scale || now.baubles != previous.baubles ||
               now.tree_x != previous.tree_x;
    previous = now;
  }
  EXPECT_GT(done, 0);
  std::printf("%d kills: %d while the size step changed, %d while an ornament was dragged; %d found the new "
              "settings, %d the previous\n",
              done, wheel_rounds, drag_rounds, changed, done - changed);
}
