// The text engine: measuring and rendering arbitrary bytes stays inside the text and gives a consistent
// bitmap. The first byte picks the size and the weight.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "render/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = text::init();
  if (!ready) std::abort();
  if (size == 0) return 0;
  const float px = 6.0f + static_cast<float>(data[0] % 64) * 0.5f;
  const bool bold = data[0] & 0x80;
  // Built to its exact length, so that a byte read past the end is caught.
  const std::string s(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int width = text::measure(s, px, bold);
  text::Bitmap bm = text::render(s, px, bold);
  if (width < 0 || bm.w < 0 || bm.h < 0 || bm.alpha.size() != static_cast<size_t>(bm.w) * static_cast<size_t>(bm.h))
    std::abort();
  int top = 0, bottom = 0;
  text::ink_rows(s, px, bold, &top, &bottom);
  if (top > bottom) std::abort();
  return 0;
}
