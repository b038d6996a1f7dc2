// A settings file through settings::load, then save and load again: the second load gives the record the
// first one gave. The first byte chooses whether the rest is sealed first (to reach the reader) or stored
// as it is (to reach the checks of the container).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/paths.h"
#include "core/settings.h"
#include "core/save_crypt.h"

namespace {

const std::string& folder() {
  static const std::string dir = [] {
    std::string d = std::filesystem::temp_directory_path() / ("glimmerpine-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    paths::set_config_dir_for_selftest(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = folder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::ofstream(dir + "/settings.dat", std::ios::binary) << (data[0] & 1 ? rest : savecrypt::encrypt(rest));

  Settings first;
  settings::load(&first);
  if (!settings::save(first)) return 0;  // too large to save: refused, as it must be
  Settings second;
  settings::load(&second);
  if (settings::serialize(second) != settings::serialize(first)) std::abort();
  return 0;
}
