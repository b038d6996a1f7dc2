// Rotated premultiplied copies into a software frame.
#include "render/soft_blit.h"

namespace soft_blit {

void blend_rotated(const Pixels&, const Frame&, int, int, double, float, float, Mod) {}

}  // namespace soft_blit
