// State of the tree scene shared by its files, the draw rules of its generators and the layout build.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scene/paint.h"
#include "scene/tree.h"

namespace tree {

constexpr float kCx = 0.37f;  // the tree's axis
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;
constexpr unsigned kRunSeed = 20261206;  // run-time effects start from the same sequence every run

// --- the scene's state, one scene per process ---

extern Layout L;
extern Options O;
extern Fest g_fest;
extern unsigned g_seed;     // layout seed, never 0
extern double g_t;          // scene clock in seconds
extern std::mt19937 g_rng;  // run-time effects only; the layout has a generator of its own
extern std::string g_bauble_state;
extern std::string g_present_state;
extern float g_snow_amt;

extern int g_drag, g_pdrag;  // dragged ornament or present, -1 for none
extern bool g_placing;       // a new item follows the pointer

// --- draws, identical on every machine and standard library ---

using paint::uniform;
using paint::unit_draw;

// An integer uniform in 0..m-1 from whole outputs, without the bias of a plain modulo.
inline std::uint32_t uniform_below(std::mt19937& gen, std::uint32_t m) {
  std::uint64_t p = static_cast<std::uint64_t>(static_cast<std::uint32_t>(gen())) * m;
  std::uint32_t threshold = static_cast<std::uint32_t>(-m) % m;  // (2^32 - m) mod m
  while (static_cast<std::uint32_t>(p) < threshold)
    p = static_cast<std::uint64_t>(static_cast<std::uint32_t>(gen())) * m;
  return static_cast<std::uint32_t>(p >> 32);
}

// Rebuilds all six lists of L from the seed and the stored decoration texts.
void build_layout(unsigned seed);

}  // namespace tree
