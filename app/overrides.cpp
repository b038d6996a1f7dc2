// The environment overrides of the interactive start: scene, size step and look items.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/app_state.h"

namespace app {

namespace {

// A set but empty variable is treated as unset, so "ZORV_SCALE=" does not mean step 0.
const char* value_of(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

int decimal(const char* text) {
  long v = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp(v, -1000000L, 1000000L));
}

}  // namespace

void apply_env_overrides(Settings* s) {
  if (const char* v = value_of("ZORV_MOTIF")) s->motif = std::clamp(decimal(v), 0, 4);
  if (const char* v = value_of("ZORV_SCALE")) s->tree_scale = std::clamp(decimal(v), 1, 10);
  if (const char* v = value_of("ZORV_LOOK")) {
    // Only look items: a "|" would start a decoration section and could clear the saved ornaments.
    std::string items(v);
    items = items.substr(0, items.find('|'));
    if (items.empty()) return;
    std::string look = settings::look_of(*s);
    size_t bar = look.find('|');
    look.insert(bar == std::string::npos ? look.size() : bar, "," + items);
    settings::apply_look(s, look);
  }
}

}  // namespace app
