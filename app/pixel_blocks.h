// Four pixels at once in pictures of 4-byte pixels whose fourth byte is alpha: the frames of the tree
// window are mostly long stretches of solid tree and of empty window, which these skip in one test.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace app {

// The alpha bytes of two pixels in one 8-byte word, whatever the machine's byte order.
constexpr uint64_t kTwoAlphas = std::bit_cast<uint64_t>(std::array<uint8_t, 8>{0, 0, 0, 255, 0, 0, 0, 255});

// The four pixels at `p` all have alpha 255.
inline bool four_solid(const uint8_t* p) {
  uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  return (a & b & kTwoAlphas) == kTwoAlphas;
}

// The four pixels at `p` all have alpha 0; with `colour`, their colour bytes are 0 as well.
inline bool four_empty(const uint8_t* p, bool colour) {
  uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  return ((a | b) & (colour ? ~uint64_t{0} : kTwoAlphas)) == 0;
}

}  // namespace app
