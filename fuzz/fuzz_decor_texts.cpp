// The ornaments and presents texts: every item read survives one write and read, and a second write
// gives the very same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scene/tree/tree.h"

namespace {

template <typename T>
void round_trip(const std::string& text, std::vector<T> (*read)(const std::string&),
                std::string (*write)(const std::vector<T>&)) {
  const std::vector<T> once = read(text);
  const std::string written = write(once);
  const std::vector<T> again = read(written);
  if (again.size() != once.size() || write(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  round_trip(text, tree::read_baubles, tree::serialize_baubles);
  round_trip(text, tree::read_presents, tree::serialize_presents);
  return 0;
}
