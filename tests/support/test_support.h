// Helpers for tests: scratch folders and running the built program with a chosen environment.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it when the object dies.
struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;
};

struct RunResult {
  int exit_code = -1;  // the exit status, or 128 + signal when the process was killed
  std::string out;
  std::string err;
};

// Runs `program` with `args` and an environment of exactly `env` (nothing inherited) in `cwd` (or here).
// The process is killed after `timeout_s`.
RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env, const std::string& cwd = "",
              double timeout_s = 60);

// The built glimmerpine program and an environment with scratch HOME, XDG_CONFIG_HOME and TMPDIR below `home`.
std::string program();
std::map<std::string, std::string> scratch_env(const std::string& home);

// Runs `body` in a forked child (fresh file-level state, own environment) and returns what it returned:
// "" for success, else a description of the failure.
std::string in_child(const std::function<std::string()>& body);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace testing_support
