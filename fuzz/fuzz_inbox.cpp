// The inbox request reader: any file dropped into the inbox gives at most one request with a name, and
// the name as logged is printable and short.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/single.h"
#include "fuzz/scratch_folder.h"

namespace {

// The inbox of the scratch configuration folder.
const std::string& inbox() {
  static const std::string dir = [] {
    std::filesystem::create_directories(fuzz_support::scratch_config() + "/inbox");
    return fuzz_support::scratch_config() + "/inbox";
  }();
  return dir;
}

void check_logged(const std::string& name) {
  const std::string logged = single::printable(name);
  if (logged.size() > 120) std::abort();
  for (unsigned char c : logged)
    if (c < 0x20 || c == 0x7F) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(inbox() + "/1-1.req", std::ios::binary) << bytes;
  std::vector<single::Request> got = single::take();
  if (got.size() > 1 || !std::filesystem::is_empty(inbox())) std::abort();
  for (const single::Request& r : got) {
    if (r.name.empty() || r.name.find('\n') != std::string::npos) std::abort();
    for (const std::string& a : r.args)
      if (a.empty()) std::abort();
    check_logged(r.name);
  }
  check_logged(bytes);
  return 0;
}
