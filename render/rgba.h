// The colour record shared by the drawing layer, the painters and the scenes' effect lists.
#pragma once

namespace gpu {

// Four components meant in 0..1, straight (not premultiplied) alpha; passed by value.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;
};

}  // namespace gpu
