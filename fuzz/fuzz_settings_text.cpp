// The settings text: whatever is parsed is written and parsed again to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings first;
  settings::parse(std::string(reinterpret_cast<const char*>(data), size), &first);
  const std::string written = settings::serialize(first);
  Settings second;
  settings::parse(written, &second);
  if (settings::serialize(second) != written) std::abort();
  return 0;
}
