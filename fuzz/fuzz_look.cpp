// Look strings: whatever apply_look takes, look_of writes so that it applies to the same look.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings first;
  settings::apply_look(&first, std::string(reinterpret_cast<const char*>(data), size));
  const std::string look = settings::look_of(first);
  Settings second;
  settings::apply_look(&second, look);
  if (settings::look_of(second) != look || settings::serialize(second) != settings::serialize(first)) std::abort();
  return 0;
}
