// The self-test's last two groups: the festival calendar against fixed moments and reference dates, and
// every greeting of every language laid out in the greeting band at five window heights.
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/con.h"
#include "core/i18n.h"
#include "render/text.h"
#include "scene/festdays.h"
#include "scene/tree/tree.h"
#include "scene/units.h"
#include "selftest/selftest_internal.h"

namespace {

using festdays::Now;

// 25 Kislev as Hebcal gives it; 2029 is left out on purpose.
struct HanukkahDay {
  int year, month, day;
};
// Each entry is the daytime date, and the first night belongs to the evening before it: 5 December
// 2026 here goes with night 1 at 18:00 on 4 December in hanukkah_nights_match.
constexpr HanukkahDay kHanukkah[] = {
    {2024, 12, 26}, {2025, 12, 15}, {2026, 12, 5}, {2027, 12, 25}, {2028, 12, 13}, {2030, 12, 21},
};

// Month and day start at 0, which is no valid date, so a call that wrote nothing would count as a
// mismatch.
bool hanukkah_dates_match() {
  bool ok = true;
  for (const HanukkahDay& ref : kHanukkah) {
    int month = 0, day = 0;
    festdays::hanukkah_first_day(ref.year, &month, &day);
    ok &= month == ref.month && day == ref.day;
  }
  return ok;
}

// The cases sit on both sides of the evening change: on 4 December 16:00 is night 0 and 18:00
// night 1, on 12 December 16:00 is still night 8 and 18:00 is 0 again.
bool hanukkah_nights_match() {
  struct Case {
    Now at;
    int night;
  };
  const Case cases[] = {
      {{2026, 12, 4, 16, 0}, 0},  {{2026, 12, 4, 18, 0}, 1},  {{2026, 12, 6, 20, 0}, 3},
      {{2026, 12, 12, 16, 0}, 8}, {{2026, 12, 12, 18, 0}, 0},
  };
  bool ok = true;
  for (const Case& c : cases) ok &= festdays::hanukkah_night_at(c.at) == c.night;
  return ok;
}

// Only month and day are compared; the Islamic year is received because the call delivers it, and
// plays no part in the result.
bool islamic_day_is(int year, int month, int day, int imonth, int iday) {
  int y = 0, m = 0, d = 0;
  festdays::islamic_from_gregorian(year, month, day, &y, &m, &d);
  return m == imonth && d == iday;
}

// The kinds the scene sees at each moment, in order.
bool kinds_are(int motif, std::initializer_list<Now> moments, std::initializer_list<int> kinds) {
  bool ok = true;
  // This pointer advances in step with the moments, so `kinds` needs at least as many entries as
  // `moments`; a shorter list would be read past its end.
  const int* kind = kinds.begin();
  for (const Now& at : moments) ok &= festdays::for_motif_at(motif, at).kind == *kind++;
  return ok;
}

// Both edges are pinned to the minute: 17:59 on the 24th is still wrapped and 18:00 is not, and
// midnight at the start of the 27th ends it.
bool unwrapped_match() {
  struct Case {
    Now at;
    bool unwrapped;
  };
  const Case cases[] = {
      {{2026, 12, 24, 17, 59}, false},
      {{2026, 12, 24, 18, 0}, true},
      {{2026, 12, 26, 23, 0}, true},
      {{2026, 12, 27, 0, 0}, false},
  };
  bool ok = true;
  for (const Case& c : cases) ok &= festdays::presents_unwrapped_at(c.at) == c.unwrapped;
  return ok;
}

// Fireworks and greeting end separately: at 0:19 rockets still fly, at 0:20 they are over while
// the kind stays newyear, and at 0:00 on 2 January the kind is none.
bool new_year_matches() {
  constexpr int tree = 0;
  festdays::FestDay eve = festdays::for_motif_at(tree, {2026, 12, 31, 23, 58});
  festdays::FestDay last_rocket = festdays::for_motif_at(tree, {2027, 1, 1, 0, 19});
  festdays::FestDay after = festdays::for_motif_at(tree, {2027, 1, 1, 0, 20});
  festdays::FestDay over = festdays::for_motif_at(tree, {2027, 1, 2, 0, 0});
  return eve.kind == festdays::newyear && eve.fireworks && last_rocket.fireworks && after.kind == festdays::newyear &&
         !after.fireworks && over.kind == festdays::none;
}

bool diwali_matches() {
  constexpr int diwali = 2;
  festdays::FestDay day = festdays::for_motif_at(diwali, {2026, 11, 8, 19, 0});
  festdays::FestDay next = festdays::for_motif_at(diwali, {2026, 11, 9, 19, 0});
  return day.kind == festdays::diwali && day.fireworks && next.kind == festdays::none;
}

// 20 February is the fifteenth day counted from 6 February: the kind is still lunar but without
// fireworks, and one day later it is none.
bool lunar_matches() {
  constexpr int lunar = 4;
  constexpr int goat = 7;
  festdays::FestDay first = festdays::for_motif_at(lunar, {2027, 2, 6, 12, 0});
  festdays::FestDay lanterns = festdays::for_motif_at(lunar, {2027, 2, 20, 12, 0});
  festdays::FestDay after = festdays::for_motif_at(lunar, {2027, 2, 21, 12, 0});
  return first.kind == festdays::lunar && first.zodiac == goat && first.fireworks && lanterns.kind == festdays::lunar &&
         !lanterns.fireworks && after.kind == festdays::none;
}

// --- the greeting band ---

// Half-pixel sizes keep the sizes set on each face few, so the engine's size cache is hit.
float snapped(float px) { return std::round(2 * px) / 2; }

// The layout's search measures the same words at the same size again and again (every band scale and
// line count repeats the sizes, and the greetings of a language share words): about ten times per
// distinct text. The measures depend only on text, size and language, so the sweep keeps them per
// language.
struct InkRows {
  int top = 0, bottom = 0;
};
std::unordered_map<std::string, int> g_widths;
std::unordered_map<std::string, InkRows> g_ink_rows;

// Expects a size that went through snapped(), so that doubling gives a whole number: 13.3 becomes
// 13.5 and the key starts with "27|". The bar keeps the size apart from a text that begins with
// digits. The language is not in the key.
std::string memo_key(const std::string& text, float px) {
  return std::to_string(static_cast<int>(2 * px)) + '|' + text;
}

// Has to run at every language change, since the same text and size would otherwise return the
// measure taken under the previous language.
void forget_measures() {
  g_widths.clear();
  g_ink_rows.clear();
}

int text_w(const std::string& text, float px) {
  px = snapped(px);
  // A new key enters with a placeholder 0, and `fresh` decides whether to measure, so a true width
  // of 0 is remembered too.
  auto [at, fresh] = g_widths.try_emplace(memo_key(text, px), 0);
  if (fresh) at->second = text::measure(text, px, true);
  return at->second;
}
// Snapped like the widths and ink rows, so all three describe the same font size; it depends on no
// text and is not kept.
int line_h(float px) { return text::line_height(snapped(px)); }
void ink(const std::string& text, float px, int* top, int* bottom) {
  px = snapped(px);
  auto [at, fresh] = g_ink_rows.try_emplace(memo_key(text, px));
  if (fresh) text::ink_rows(text, px, true, &at->second.top, &at->second.bottom);
  *top = at->second.top;
  *bottom = at->second.bottom;
}

// Joins the counts in the order of kSweepHeights, for example {3, 1, 0, 0, 0} as "3/1/0/0/0".
std::string per_height(const int (&counts)[selftest::kHeightCount]) {
  std::string s;
  for (int k = 0; k < selftest::kHeightCount; ++k) s += (k ? "/" : "") + std::to_string(counts[k]);
  return s;
}

}  // namespace

namespace selftest {

void festival_checks() {
  constexpr int tree = 0, hanukkah = 1;
  check(hanukkah_dates_match(), "Chanukka: 25 Kislev 2024-2030 wie Hebcal");
  check(hanukkah_nights_match(), "Chanukka 2026: Abende 1-8 vom 4.12. abends bis 12.12.");
  // Month 9 day 1 is the start of Ramadan, month 10 day 1 the Eid that ends it.
  check(islamic_day_is(2027, 2, 8, 9, 1) && islamic_day_is(2026, 3, 20, 10, 1),
        "Ramadan 2027 ab 8.2., Eid 2026 am 20.3.");
  check(kinds_are(tree, {{2026, 12, 24, 10, 0}, {2026, 12, 26, 22, 0}, {2026, 12, 27, 10, 0}, {2026, 12, 23, 10, 0}},
                  {festdays::christmas, festdays::christmas, festdays::none, festdays::none}),
        "Weihnachten 24.-26.12.");
  check(unwrapped_match(), "Geschenke ausgepackt ab Heiligabend 18 Uhr bis 26.12.");
  check(new_year_matches(), "Silvester/Neujahr, Feuerwerk 23:58-0:19");
  check(diwali_matches(), "Diwali 2026 am 8.11.");
  check(lunar_matches(), "Mondneujahr 2027 (Ziege) 6.2. bis Laternenfest 20.2.");
  // Both moments fall in another motif's festival: Christmas Day asked for the Hanukkah motif, and
  // the third Hanukkah night asked for the tree. Each must give none.
  check(kinds_are(hanukkah, {{2026, 12, 25, 12, 0}}, {festdays::none}) &&
            kinds_are(tree, {{2026, 12, 6, 20, 0}}, {festdays::none}),
        "Gruss nur zum gewaehlten Motiv");
}

bool band_passes(const tree::BandLayout& layout, int h) {
  // From 200 pixels on the whole greeting fits; below, the band may drop what follows " · " or stay away.
  if (h >= 200) return layout.fits && !layout.shortened;
  // Applies to 110 and 155 of the sweep heights: an absent band passes, shortened or not, but
  // lines that are present must fit.
  return layout.lines.empty() || layout.fits;
}

// Reads the catalog at call time, so the language must be set first. Five plain greetings, eight
// nights and twelve zodiac signs make the 25.
std::vector<std::string> greetings() {
  const std::string dot = " \xC2\xB7 ";
  std::vector<std::string> out;
  out.reserve(25);
  for (const char* key : {"greet.christmas", "greet.newyear", "greet.diwali", "greet.ramadan", "greet.eid"})
    out.push_back(i18n::T(key));
  for (int n = 1; n <= 8; ++n)
    out.push_back(i18n::T("greet.hanukkah") + dot + i18n::fmt("greet.night", std::to_string(n), "", ""));
  for (int k = 0; k < 12; ++k)
    out.push_back(i18n::T("greet.lunar") + dot + i18n::T(("zodiac." + std::to_string(k)).c_str()));
  return out;
}

// Each language contributes 25 greetings at five heights, 125 layouts. Catalog and text engine are
// switched together, and the measures dropped, before the greetings are fetched.
SweepTally sweep_greetings() {
  SweepTally t;
  for (int i = 0; i < i18n::count(); ++i) {
    const std::string code = i18n::code_at(i);
    i18n::set_language(code);
    text::set_language(code);
    forget_measures();
    for (const std::string& greeting : greetings()) {
      for (int k = 0; k < kHeightCount; ++k) {
        const int h = kSweepHeights[k];
        // The width follows from the height through scene::kWidth, so all five windows have the
        // same proportions. The last three arguments are the measuring functions above, which the
        // layout calls back.
        tree::BandLayout l =
            tree::band_layout(greeting, scene::kWidth * static_cast<float>(h), static_cast<float>(h), text_w, line_h, ink);
        ++t.layouts;
        t.multi_line += l.lines.size() > 1;
        if (l.shortened) ++t.shortened_total, ++t.shortened[k];
        if (l.lines.empty()) ++t.without_band[k];
        // The counts above come before this exit, so shortened and missing bands are tallied even
        // where they are acceptable.
        if (band_passes(l, h)) continue;
        ++t.failed_total, ++t.failed[k];
        // Only the first failure is kept, as language code, height and the quoted greeting; later
        // ones merely raise the counts.
        if (t.first_failure.empty())
          t.first_failure = code + " H" + std::to_string(h) + " \xE2\x80\x9E" + greeting + "\xE2\x80\x9C";
      }
    }
  }
  // Without this, a later measurement in English could find entries from the last language swept.
  forget_measures();
  i18n::set_language("en");
  text::set_language("en");
  return t;
}

// The heights are written out in the texts below, so they have to be changed along with
// kSweepHeights.
void report_sweep(const SweepTally& t) {
  con::printf("        ohne Zusatz je Hoehe 110/155/226/420/1000 px: %s\n", per_height(t.shortened).c_str());
  con::printf("        ohne Band je Hoehe 110/155/226/420/1000 px: %s\n", per_height(t.without_band).c_str());
  if (t.failed_total > 0)
    con::printf("        nicht passend je Hoehe 110/155/226/420/1000 px: %s\n", per_height(t.failed).c_str());
  std::string label = "alle " + std::to_string(t.layouts) + " Gruesse passen (" + std::to_string(t.multi_line) +
                      " mehrzeilig, " + std::to_string(t.shortened_total) + " ohne Zusatz)";
  if (t.failed_total > 0) label += ", " + std::to_string(t.failed_total) + " nicht, zuerst " + t.first_failure;
  // However many layouts failed, this counts as a single failure; the numbers are in the label.
  check(t.failed_total == 0, label);
}

}  // namespace selftest
