// Helpers for the tests of the running decoration: start it in the background, follow its log, ask the X
// server about its window, drive the pointer with xdotool, read back the saved settings.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/settings.h"
#include "support/test_support.h"

namespace shell_test {

constexpr const char* kDate = "2026-06-01 12:00";  // no festival on any scene

// A bounded poll: true as soon as `ready` answers true, false after `timeout_s`.
inline bool wait_for(const std::function<bool()>& ready, double timeout_s = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return ready();
}

// Runs a shell command line with the test's own environment (DISPLAY included); its standard output.
inline std::string sh(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline bool have(const char* tool) { return !sh(std::string("command -v ") + tool).empty(); }

// The decoration started in the background with a scratch home; killed when the object dies.
struct App {
  testing_support::ScratchDir home;
  std::map<std::string, std::string> env;
  pid_t pid = -1;

  App() : env(testing_support::scratch_env(home.path)) { env["ZORV_DATE"] = kDate; }
  ~App() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  std::string config() const { return home.path + "/config/Glimmerpine"; }
  std::string log_path() const { return config() + "/Glimmerpine.log"; }
  std::string log() const { return testing_support::read_file(log_path()); }
  std::string err() const { return testing_support::read_file(home.path + "/err.txt"); }

  void start() {
    std::vector<std::string> strings;
    for (const auto& [k, v] : env) strings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string bin = testing_support::program();
    const std::string out = home.path + "/out.txt", err = home.path + "/err.txt";
    pid = fork();
    if (pid == 0) {
      if (chdir(home.path.c_str()) != 0) _exit(127);
      int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(o, 1);
      dup2(e, 2);
      char* argv[] = {const_cast<char*>(bin.c_str()), nullptr};
      execve(bin.c_str(), argv, envp.data());
      _exit(127);
    }
  }

  bool log_has(const std::string& text, double timeout_s = 10) const {
    return wait_for([&] { return log().find(text) != std::string::npos; }, timeout_s);
  }
  // The running program drew and shaped its first frame.
  bool shown() const { return log_has("Baumform: ") || log_has("Eingabe-Form "); }

  // Sends `sig` and waits (bounded) for the end: the exit code, 128 + signal, or -1 when it hung.
  int stop(int sig = SIGTERM, double timeout_s = 10) {
    if (pid <= 0) return -1;
    kill(pid, sig);
    int status = 0;
    bool done = wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout_s);
    if (!done) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

// The settings as the program itself would load them from `app`'s configuration folder.
inline Settings saved(const App& app) {
  const std::string dump = app.home.path + "/settings.txt";
  testing_support::in_child([&] {
    setenv("HOME", app.home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (app.home.path + "/config").c_str(), 1);
    Settings s;
    settings::load(&s);
    testing_support::write_file(dump, settings::serialize(s));
    return std::string();
  });
  Settings s;
  settings::parse(testing_support::read_file(dump), &s);
  return s;
}

// Geometry of the tree window as the X server reports it.
struct Geometry {
  int x = -1, y = -1, w = -1, h = -1;
};

inline int field(const std::string& text, const std::string& name) {
  size_t at = text.find(name);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

inline Geometry geometry() {
  std::string info = sh("xwininfo -name Glimmerpine");
  return {field(info, "Absolute upper-left X:"), field(info, "Absolute upper-left Y:"), field(info, "Width:"),
          field(info, "Height:")};
}

// The X window id of the tree window, as xdotool names windows.
inline std::string window_id() {
  std::string id = sh("xdotool search --name '^Glimmerpine$' | head -n 1");
  while (!id.empty() && (id.back() == '\n')) id.pop_back();
  return id;
}

// The window that takes the pointer at a point of the screen: xdotool moves there and asks the server.
inline std::string window_at(int x, int y) {
  std::string out = sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                       " sleep 0.05 getmouselocation --shell");
  size_t at = out.find("WINDOW=");
  if (at == std::string::npos) return "";
  std::string id = out.substr(at + 7);
  return id.substr(0, id.find('\n'));
}

}  // namespace shell_test

namespace shell_test {

// Writes `s` as the settings file of `app`'s configuration folder, sealed as the program writes it.
inline void store(const App& app, const Settings& s) {
  testing_support::in_child([&] {
    setenv("HOME", app.home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (app.home.path + "/config").c_str(), 1);
    return settings::save(s) ? std::string() : std::string("not saved");
  });
}

// A scene point (the tree's box is 0.74 by 1.1 units, ground at y = 1) in screen pixels of a window
// without a greeting band.
inline void scene_to_screen(const Geometry& g, float sx, float sy, int* x, int* y) {
  const float w = static_cast<float>(g.w), h = static_cast<float>(g.h);
  const float u = std::min(w / 0.74f, h / 1.1f);
  *x = g.x + static_cast<int>((w - 0.74f * u) / 2 + sx * u);
  *y = g.y + static_cast<int>(h - u + sy * u);
}

// A compositing manager of our own for one test, ended by its pid.
struct Compositor {
  pid_t pid = -1;
  Compositor() {
    pid = fork();
    if (pid == 0) {
      execlp("xcompmgr", "xcompmgr", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Compositor() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

inline bool screen_is(int w, int h) {
  std::string root = sh("xwininfo -root");
  return field(root, "Width:") == w && field(root, "Height:") == h;
}

}  // namespace shell_test
