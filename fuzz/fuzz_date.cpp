// "ZORV_DATE" and the festival calendar: a date that parses is in range, and every scene's answer for it,
// and for arbitrary fields, stays within its values.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene/festdays.h"

namespace {

void ask(const festdays::Now& now) {
  for (int motif = -1; motif <= 5; ++motif) {
    festdays::FestDay d = festdays::for_motif_at(motif, now);
    if (d.kind < festdays::none || d.kind > festdays::lunar || d.night < 0 || d.night > 8 || d.zodiac < -1 ||
        d.zodiac > 11)
      std::abort();
  }
  int night = festdays::hanukkah_night_at(now);
  if (night < 0 || night > 8) std::abort();
  festdays::presents_unwrapped_at(now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  festdays::Now parsed;
  if (festdays::parse_date(text, &parsed)) {
    if (parsed.month < 1 || parsed.month > 12 || parsed.day < 1 || parsed.day > 31 || parsed.hour < 0 ||
        parsed.hour > 23 || parsed.minute < 0 || parsed.minute > 59 || parsed.year < 1 || parsed.year > 9999)
      std::abort();
    ask(parsed);
  }
  // The same text through the environment, as the program reads it (a text with a zero byte ends there).
  if (std::memchr(data, 0, size) == nullptr) {
    ::setenv("ZORV_DATE", text.c_str(), 1);
    festdays::Now now = festdays::now();
    if (now.month < 1 || now.month > 12) std::abort();
    ask(now);
  }
  // Arbitrary fields: the calendar takes the values as they come.
  if (size >= 5 * sizeof(int)) {
    int f[5];
    std::memcpy(f, data, sizeof f);
    ask(festdays::Now{f[0], f[1], f[2], f[3], f[4]});
  }
  return 0;
}
