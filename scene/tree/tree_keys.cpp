// Keys of the scene's cached pictures. A picture is never repainted under the same key and size, so each
// key spells out every value its look depends on, never a hash of them that two looks could share.
#include "scene/tree/tree_draw.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "scene/decor/decor.h"
#include "scene/tree/tree_draw_internal.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

// Nine significant digits give every float back exactly: equal texts mean equal values.
std::string exact(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// name|seed|values|s or |n
std::string item_key(const char* name, const std::string& values) {
  return std::string(name) + "|" + std::to_string(g_seed) + "|" + values + (O.snow ? "|s" : "|n");
}

}  // namespace

int snow_tenths() { return O.snow ? static_cast<int>(std::floor(10 * g_snow_amt + 0.001f)) : 0; }
float snow_level() { return static_cast<float>(snow_tenths()) / 10; }

std::string key(const char* name, int n) { return item_key(name, std::to_string(n)); }

std::string key_lvl(const char* name, int n) { return key(name, n) + "|" + std::to_string(snow_tenths()); }

std::string view_suffix(const Frame& f) {
  return "|" + exact(f.u) + "," + exact(f.ox) + "," + exact(f.oy);
}

std::string scale_suffix(float u) { return "|u" + exact(u); }

// The dot pattern follows the phase in thousandths, so that is all of the phase the picture shows.
std::string ornament_key(const Bauble& b, float u) {
  std::string values = std::to_string(b.kind) + "," + std::to_string(b.color) + "," + std::to_string(b.pattern) +
                       "," + exact(b.r) + "," + std::to_string(decor::phase_milli(b.phase));
  return item_key("bb", values) + scale_suffix(u);
}

// The snow on a lid is seeded by the present's x in ten-thousandths; the rest of x only places it.
std::string present_key(const Present& p, bool unwrapped, float u) {
  std::string values = std::to_string(p.kind) + "," + std::to_string(p.paper) + "," + std::to_string(p.ribbon) +
                       "," + std::to_string(p.bow) + "," + exact(p.w) + "," + exact(p.h) + "," +
                       std::to_string(decor::snow_seed(p.x));
  return item_key(unwrapped ? "giftu" : "gift", values) + "|" + std::to_string(snow_tenths()) + scale_suffix(u);
}

}  // namespace tree
