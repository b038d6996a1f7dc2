// Unscaled premultiplied copies into a software frame; the rotated ones are in soft_blit_rotate.cpp.
#include "render/soft_blit.h"

#include <algorithm>
#include <cstddef>

#include "render/soft_blit_internal.h"

namespace soft_blit {

void blend(const Pixels& src, const Frame& dst, int x, int y, Mod mod) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.w, x + src.w), y1 = std::min(dst.h, y + src.h);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    const uint32_t* s = src.data + static_cast<std::ptrdiff_t>(row - y) * src.pitch + (x0 - x);
    uint32_t* d = dst.data + static_cast<std::ptrdiff_t>(row) * dst.pitch + x0;
    blend_row(s, d, x1 - x0, mod);
  }
}

}  // namespace soft_blit
