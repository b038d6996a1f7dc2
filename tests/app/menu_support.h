// Helpers for the popup tests against the running program: the menu's place from its log line, the row
// geometry measured with the same text engine, clicks on rows, and the popup windows the X server lists.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/popups.h"
#include "app/shell_support.h"
#include "core/i18n.h"
#include "render/text.h"

namespace menu_test {

using shell_test::App;
using shell_test::Geometry;

inline bool x_server() {
  return std::getenv("DISPLAY") && shell_test::have("xwininfo") && shell_test::have("xdotool");
}

// The place and size that the last "Menue offen bei" line of the log reports.
struct MenuPlace {
  int x = 0, y = 0, w = 0, h = 0;  // offset from the tree window and size, logical pixels
  bool found = false;
};

inline MenuPlace last_menu(const App& app) {
  MenuPlace m;
  const std::string log = app.log();
  size_t at = log.rfind("Menue offen bei ");
  if (at == std::string::npos) return m;
  m.found = std::sscanf(log.c_str() + at, "Menue offen bei %d,%d (%dx%d)", &m.x, &m.y, &m.w, &m.h) == 4;
  return m;
}

// Geometry in-process at ui 1 and scale 1, as the program computes it (same fonts, same engine).
struct Measure {
  app::AppState state;
  explicit Measure(const char* lang = "en") {
    i18n::set_language(lang);
    text::set_language(i18n::language());
    text::init();
    app::S = &state;
  }
  ~Measure() {
    app::S = nullptr;
    i18n::set_language("en");
    text::set_language("en");
  }
  // The vertical middle of a menu row, from the menu's top.
  int row_middle(int row) {
    for (int y = 0; y < 2000; ++y)
      if (app::menu_row_at(static_cast<float>(y)) == row) return y + static_cast<int>(app::menu_row_h(false) / 2);
    return -1;
  }
};

// The popup windows of the program (no name, of its class) as "WxH+X+Y" rows of xwininfo.
struct XWindow {
  int w = 0, h = 0, x = 0, y = 0;
};
inline std::vector<XWindow> popups() {
  std::vector<XWindow> out;
  std::string tree = shell_test::sh("xwininfo -root -tree");
  size_t pos = 0;
  while ((pos = tree.find("(has no name): (\"glimmerpine\"", pos)) != std::string::npos) {
    size_t end = tree.find('\n', pos);
    const std::string line = tree.substr(pos, end - pos);
    size_t geo = line.find(")  ");
    XWindow w;
    if (geo != std::string::npos && std::sscanf(line.c_str() + geo + 3, "%dx%d+%d+%d", &w.w, &w.h, &w.x, &w.y) == 4 &&
        w.w > 1)
      out.push_back(w);
    pos = end;
  }
  return out;
}

// A click held for 0.1 s, as a hand clicks: the click-elsewhere check reads the buttons once a frame.
inline void click_at(int x, int y, int button = 1) {
  const std::string b = std::to_string(button);
  shell_test::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.15 mousedown " + b +
                 " sleep 0.1 mouseup " + b + " sleep 0.1");
}

// A point on the lower branches left of the trunk, which the menu at 0.3 of the width does not cover; on
// solid needles, since the shape without a compositor leaves out the faint gaps between the branches.
inline void tree_point(const Geometry& g, int* x, int* y) { shell_test::scene_to_screen(g, 0.15f, 0.85f, x, y); }

// Starts the program with the menu open; the tree window's geometry and the menu's place.
// The test X server puts the pointer back in the middle of the screen whenever xdotool ends, so a tree in
// the middle would open the menu under it and a panel with it. Unless the test stored its own settings,
// the tree stands near the left edge.
inline Settings left_tree() {
  Settings s;
  s.seed = 7;
  s.tree_x = 100;
  s.tree_y = 300;
  return s;
}

// Starts the decoration with the menu open at start ("ZORV_MENU", "lang" with the language panel), the tree
// at its stored place near the left edge unless the test stored settings of its own; the tree window and
// the menu as they stand.
inline bool start_with_menu(App& app, Geometry* g, MenuPlace* m, const char* menu = "1") {
  app.env["ZORV_MENU"] = menu;
  if (!std::filesystem::exists(app.config() + "/settings.dat")) shell_test::store(app, left_tree());
  app.start();
  if (!app.shown() || !app.log_has("Menue offen bei ")) return false;
  *g = shell_test::geometry();
  *m = last_menu(app);
  return m->found;
}

// Left click in the middle of a menu row, 60 pixels in from the menu's left edge.
inline void click_row(const Geometry& g, const MenuPlace& m, int row) {
  Measure measure;
  click_at(g.x + m.x + 60, g.y + m.y + measure.row_middle(row));
}

// An X server of its own with one screen of the given size, ended by its pid.
struct OwnXServer {
  pid_t pid = -1;
  std::string display;
  OwnXServer(int w, int h) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]), screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n > 0) display = ":" + std::to_string(std::atoi(buf));
  }
  ~OwnXServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Points the test's own X tools at another display while it lives.
struct UseDisplay {
  std::string before;
  explicit UseDisplay(const std::string& display) : before(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") {
    setenv("DISPLAY", display.c_str(), 1);
  }
  ~UseDisplay() { setenv("DISPLAY", before.c_str(), 1); }
};

}  // namespace menu_test
