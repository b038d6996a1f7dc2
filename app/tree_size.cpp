// The tree window's size rule, kept free of any window so the tests measure with the same numbers.
#include "app/tree_size.h"

#include <algorithm>
#include <cmath>

#include "scene/units.h"

namespace app {

float tree_height(int step, float area_h, float dc) {
  const float f = 0.4f + 0.15f * static_cast<float>(std::clamp(step, 1, 10) - 1);
  const float base = std::clamp(0.36f * area_h, 200 * dc, 1000 * dc);
  return std::round(std::min(0.96f * area_h, f * base));
}

int window_w(float tree_h) { return static_cast<int>(std::lround(tree_h * scene::kWidth)); }
int window_h(float tree_h) { return static_cast<int>(std::lround(tree_h * scene::kTreeHeight)); }

}  // namespace app
