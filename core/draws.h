// Whole-number draws from the standard generator, the same on every machine and standard library.
#pragma once

#include <cstdint>
#include <random>

namespace draws {

// An integer uniform in 0..m-1 (m > 0) from whole outputs, without the bias of a plain modulo.
inline std::uint32_t uniform_below(std::mt19937& gen, std::uint32_t m) {
  std::uint64_t p = static_cast<std::uint64_t>(static_cast<std::uint32_t>(gen())) * m;
  std::uint32_t threshold = static_cast<std::uint32_t>(-m) % m;  // (2^32 - m) mod m
  while (static_cast<std::uint32_t>(p) < threshold)
    p = static_cast<std::uint64_t>(static_cast<std::uint32_t>(gen())) * m;
  return static_cast<std::uint32_t>(p >> 32);
}

}  // namespace draws
