// The festival check: which festival the chosen scene has today, handed to the scene when it changes.
#include <string>

#include "app/app_state.h"
#include "core/i18n.h"
#include "core/logger.h"
#include "scene/festdays.h"
#include "scene/tree/tree.h"

namespace app {

namespace {

constexpr double kFestCheck_s = 1;

// The start value lies far enough back that an unforced check passes at once: at clock 0 the
// distance is 100 s, well over the 1 s limit.
double g_last_check = -100;

// Gives an empty text for a day without a greeting. Hanukkah and the lunar new year join a second
// part after a middle dot, the night number or the zodiac name.
std::string greeting(const festdays::FestDay& day) {
  switch (day.kind) {
    case festdays::christmas: return i18n::T("greet.christmas");
    case festdays::newyear: return i18n::T("greet.newyear");
    case festdays::hanukkah:
      return std::string(i18n::T("greet.hanukkah")) + " · " +
             i18n::fmt("greet.night", std::to_string(day.night), "", "");
    case festdays::diwali: return i18n::T("greet.diwali");
    case festdays::ramadan: return i18n::T("greet.ramadan");
    case festdays::eid: return i18n::T("greet.eid");
    case festdays::lunar:
      return std::string(i18n::T("greet.lunar")) + " · " + i18n::T(("zodiac." + std::to_string(day.zodiac)).c_str());
    default: return "";
  }
}

}  // namespace

// Builds a fresh state and compares it with the one the scene holds, so the log line, the
// hand-over and the shape reset happen only on a change. With festival days switched off the state
// stays at its defaults, which also takes back a festival set earlier.
void update_fest(bool force) {
  if (!force && S->clock - g_last_check < kFestCheck_s) return;
  g_last_check = S->clock;
  tree::Fest fest;
  if (S->settings.festdays) {
    // Read once, so that the festival and the unwrapped presents are judged for the same moment.
    const festdays::Now now = festdays::now();
    const festdays::FestDay day = festdays::for_motif_at(S->settings.motif, now);
    fest.kind = day.kind;
    fest.night = day.night;
    fest.fireworks = day.fireworks;
    fest.greeting = greeting(day);
    if (day.kind == festdays::christmas) fest.unwrapped = festdays::presents_unwrapped_at(now);
  }
  if (fest == tree::fest()) return;
  std::string line = "Festtag: " + std::to_string(fest.kind);
  if (!fest.greeting.empty()) line += " \u201e" + fest.greeting + "\u201c";
  if (fest.unwrapped) line += " ausgepackt";
  if (fest.fireworks) line += " Feuerwerk";
  logger::info(line);
  tree::set_fest(fest);
  // The greeting band changes the silhouette.
  S->shape_sig.clear();
}

}  // namespace app
