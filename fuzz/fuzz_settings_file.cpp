// A settings file through settings::load, then save and load again: the second load gives the record the
// first one gave. The first byte chooses whether the rest is sealed first (to reach the reader) or stored
// as it is (to reach the checks of the container).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings.h"
#include "core/save_crypt.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = fuzz_support::scratch_config();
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
