// The environment overrides of the interactive start: scene, size step and look items.
#include <algorithm>
#include <cerrno>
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

// A whole decimal number and nothing else; "nan", "1e9" or a number past the range of long is none, so the
// stored choice stays.
bool whole_number(const char* text, long* out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') return false;
  *out = v;
  return true;
}

}  // namespace

void apply_env_overrides(Settings* s) {
  long n = 0;
  if (const char* v = value_of("ZORV_MOTIF"); v && whole_number(v, &n)) s->motif = static_cast<int>(std::clamp(n, 0L, 4L));
  if (const char* v = value_of("ZORV_SCALE"); v && whole_number(v, &n))
    s->tree_scale = static_cast<int>(std::clamp(n, 1L, 10L));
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
