// A configuration folder of the fuzz program's own under the temporary folder, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/paths.h"

namespace fuzz_support {

inline std::string scratch_path() {
  return std::filesystem::temp_directory_path() / ("glimmerpine-fuzz-" + std::to_string(::getpid()));
}

// Made on the first call and redirected to by paths::config_dir from then on.
inline const std::string& scratch_config() {
  static const std::string dir = [] {
    std::string d = scratch_path();
    std::filesystem::create_directories(d);
    paths::set_config_dir_for_selftest(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_path(), ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace fuzz_support
