// The festival calendar against reference dates, and the strict reading of "ZORV_DATE".
#include "scene/festdays.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

using festdays::Now;
using testing_support::in_child;

namespace {

// Which festdays function a row is put to; the switch in ReferenceDates has one case for each.
enum class Ask { day_number, first_day, night, islamic, festival, unwrapped };

// One row type serves all six questions, so a, b and c change meaning with `ask`. Fields are
// filled by position: a festival without a zodiac writes -1 for c merely to reach fw.
struct Row {
  const char* what;
  Ask ask;
  Now at;         // year, month, day, hour, minute
  int motif;      // Ask::festival
  long long a;    // day number; month of the first day; night; Islamic year; kind; unwrapped
  int b = 0;      // day of the first day; Islamic month; night (festival); ignored otherwise
  int c = 0;      // Islamic day; zodiac (festival)
  bool fw = false;
};

constexpr int kNone = festdays::none;

std::string describe(const Row& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s at %04d-%02d-%02d %02d:%02d (scene %d)", r.what, r.at.year, r.at.month,
                r.at.day, r.at.hour, r.at.minute, r.motif);
  return buf;
}

// A date without a time means noon, which falls before both the 17:00 and the 18:00 turnovers.
// Nothing is checked here, so rows can carry month 13 or hour 25 to the calendar.
Now at(int y, int m, int d, int h = 12, int mi = 0) { return {y, m, d, h, mi}; }

}  // namespace

TEST(Festdays, ReferenceDates) {
  using namespace festdays;
  // Many rows come in pairs on either side of an edge, so a limit off by a minute or a day fails:
  // Ramadan 2026 still holds on 19 March at 23:59, and Eid takes over at 00:00. Diwali and the
  // Lunar New Year are also asked for years before and after their tables, where the answer must
  // be none.
  const Row rows[] = {
      // day numbers, with floor division before year 1
      {"day number", Ask::day_number, at(2026, 12, 24), 0, 739974},
      {"day number", Ask::day_number, at(1, 1, 1), 0, 1},
      {"day number", Ask::day_number, at(0, 12, 31), 0, 0},
      {"day number", Ask::day_number, at(-1, 1, 1), 0, -730},
      // 25 Kislev, the first day of Hanukkah
      {"25 Kislev", Ask::first_day, at(2024, 1, 1), 0, 12, 26},
      {"25 Kislev", Ask::first_day, at(2025, 1, 1), 0, 12, 15},
      {"25 Kislev", Ask::first_day, at(2026, 1, 1), 0, 12, 5},
      {"25 Kislev", Ask::first_day, at(2027, 1, 1), 0, 12, 25},
      {"25 Kislev", Ask::first_day, at(2028, 1, 1), 0, 12, 13},
      {"25 Kislev", Ask::first_day, at(2029, 1, 1), 0, 12, 2},
      {"25 Kislev", Ask::first_day, at(2030, 1, 1), 0, 12, 21},
      // Hanukkah nights begin at 17:00 of the day before
      {"night", Ask::night, at(2026, 12, 4, 16, 0), 0, 0},
      {"night", Ask::night, at(2026, 12, 4, 16, 59), 0, 0},
      {"night", Ask::night, at(2026, 12, 4, 17, 0), 0, 1},
      {"night", Ask::night, at(2026, 12, 4, 18, 0), 0, 1},
      {"night", Ask::night, at(2026, 12, 6, 20, 0), 0, 3},
      {"night", Ask::night, at(2026, 12, 12, 16, 0), 0, 8},
      {"night", Ask::night, at(2026, 12, 12, 18, 0), 0, 0},
      {"night of a Hanukkah begun the year before", Ask::night, at(2025, 1, 2, 12, 0), 0, 8},
      {"night of a Hanukkah begun the year before", Ask::night, at(2025, 1, 2, 17, 0), 0, 0},
      {"night", Ask::night, at(2024, 12, 25, 17, 0), 0, 1},
      // the tabular Islamic calendar
      {"Islamic date", Ask::islamic, at(2027, 2, 8), 0, 1448, 9, 1},
      {"Islamic date", Ask::islamic, at(2026, 3, 20), 0, 1447, 10, 1},
      // Ramadan and Eid
      {"Ramadan", Ask::festival, at(2026, 2, 17), 3, kNone},
      {"Ramadan", Ask::festival, at(2026, 2, 18), 3, ramadan},
      {"Ramadan", Ask::festival, at(2026, 3, 19, 23, 59), 3, ramadan},
      {"Eid", Ask::festival, at(2026, 3, 20, 0, 0), 3, eid},
      {"Eid", Ask::festival, at(2026, 3, 22, 23, 59), 3, eid},
      {"Eid", Ask::festival, at(2026, 3, 23, 0, 0), 3, kNone},
      {"Ramadan", Ask::festival, at(2027, 2, 8), 3, ramadan},
      {"two Ramadans in 2030", Ask::festival, at(2030, 1, 5), 3, kNone},
      {"two Ramadans in 2030", Ask::festival, at(2030, 1, 6), 3, ramadan},
      {"two Ramadans in 2030", Ask::festival, at(2030, 12, 25), 3, kNone},
      {"two Ramadans in 2030", Ask::festival, at(2030, 12, 26), 3, ramadan},
      // the tree: Christmas, New Year and its fireworks
      {"Christmas", Ask::festival, at(2026, 12, 23, 10, 0), 0, kNone},
      {"Christmas", Ask::festival, at(2026, 12, 24, 10, 0), 0, christmas},
      {"Christmas", Ask::festival, at(2026, 12, 26, 22, 0), 0, christmas},
      {"Christmas", Ask::festival, at(2026, 12, 27, 10, 0), 0, kNone},
      {"New Year", Ask::festival, at(2026, 12, 31, 23, 57), 0, newyear},
      {"New Year", Ask::festival, at(2026, 12, 31, 23, 58), 0, newyear, 0, -1, true},
      {"New Year", Ask::festival, at(2026, 12, 31, 23, 59), 0, newyear, 0, -1, true},
      {"New Year", Ask::festival, at(2027, 1, 1, 0, 0), 0, newyear, 0, -1, true},
      {"New Year", Ask::festival, at(2027, 1, 1, 0, 19), 0, newyear, 0, -1, true},
      {"New Year", Ask::festival, at(2027, 1, 1, 0, 20), 0, newyear},
      {"New Year", Ask::festival, at(2027, 1, 1, 23, 59), 0, newyear},
      {"New Year", Ask::festival, at(2027, 1, 2, 0, 0), 0, kNone},
      // a festival greets only its own scene
      {"Hanukkah", Ask::festival, at(2026, 12, 6, 20, 0), 1, hanukkah, 3},
      {"Hanukkah over", Ask::festival, at(2026, 12, 25, 12, 0), 1, kNone},
      {"tree at Hanukkah", Ask::festival, at(2026, 12, 6, 20, 0), 0, kNone},
      {"menorah at Diwali", Ask::festival, at(2026, 11, 8, 19, 0), 1, kNone},
      {"lamps at Christmas", Ask::festival, at(2026, 12, 25, 12, 0), 2, kNone},
      {"Ramadan lanterns at the Lunar New Year", Ask::festival, at(2027, 2, 6), 3, kNone},
      {"Lunar New Year scene at Christmas", Ask::festival, at(2026, 12, 25), 4, kNone},
      // presents
      {"presents", Ask::unwrapped, at(2026, 12, 24, 17, 59), 0, 0},
      {"presents", Ask::unwrapped, at(2026, 12, 24, 18, 0), 0, 1},
      {"presents", Ask::unwrapped, at(2026, 12, 25, 0, 0), 0, 1},
      {"presents", Ask::unwrapped, at(2026, 12, 26, 23, 59), 0, 1},
      {"presents", Ask::unwrapped, at(2026, 12, 27, 0, 0), 0, 0},
      {"presents", Ask::unwrapped, at(2026, 11, 25, 12, 0), 0, 0},
      // Diwali
      {"Diwali", Ask::festival, at(2026, 11, 8, 19, 0), 2, diwali, 0, -1, true},
      {"Diwali", Ask::festival, at(2026, 11, 8, 17, 0), 2, diwali, 0, -1, true},
      {"Diwali", Ask::festival, at(2026, 11, 8, 16, 59), 2, diwali},
      {"Diwali", Ask::festival, at(2026, 11, 9, 19, 0), 2, kNone},
      {"Diwali", Ask::festival, at(2030, 10, 26, 20, 0), 2, diwali, 0, -1, true},
      {"Diwali", Ask::festival, at(2035, 10, 30, 12, 0), 2, diwali},
      {"Diwali outside the table", Ask::festival, at(2036, 10, 30, 20, 0), 2, kNone},
      {"Diwali outside the table", Ask::festival, at(2025, 10, 21, 20, 0), 2, kNone},
      // Lunar New Year, its zodiac sign and its first day's fireworks
      {"Lunar New Year", Ask::festival, at(2026, 2, 17, 0, 0), 4, lunar, 0, 6, true},
      {"Lunar New Year", Ask::festival, at(2026, 2, 16, 23, 59), 4, kNone},
      {"Lunar New Year", Ask::festival, at(2027, 2, 6, 12, 0), 4, lunar, 0, 7, true},
      {"Lunar New Year", Ask::festival, at(2027, 2, 7, 0, 0), 4, lunar, 0, 7},
      {"Lunar New Year", Ask::festival, at(2027, 2, 20, 12, 0), 4, lunar, 0, 7},
      {"Lunar New Year", Ask::festival, at(2027, 2, 21, 12, 0), 4, kNone},
      {"Lunar New Year", Ask::festival, at(2032, 2, 11, 12, 0), 4, lunar, 0, 0, true},
      {"Lunar New Year", Ask::festival, at(2040, 2, 26, 12, 0), 4, lunar, 0, 8},
      {"Lunar New Year outside the table", Ask::festival, at(2025, 1, 29, 12, 0), 4, kNone},
      {"Lunar New Year outside the table", Ask::festival, at(2041, 2, 1, 12, 0), 4, kNone},
      // scene numbers out of range, and dates with out-of-range fields
      {"no such scene", Ask::festival, at(2026, 12, 24), 5, kNone},
      {"no such scene", Ask::festival, at(2026, 12, 24), -1, kNone},
      {"no such scene", Ask::festival, at(2027, 2, 6), INT_MAX, kNone},
      {"no such scene", Ask::festival, at(2027, 2, 6), INT_MIN, kNone},
      {"month 13", Ask::festival, at(2026, 13, 24), 0, kNone},
      {"hour 25", Ask::festival, at(2027, 1, 1, 25, 0), 0, newyear},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(describe(r));
    switch (r.ask) {
      // Before year 1 the leap-day divisions must round down. For 1 January of year -1 the sum is
      // 365 * -2 - 1 + 1 - 1 + 1 = -730; divisions that cut towards zero would lose the leap day
      // of year 0 and give -729.
      case Ask::day_number: EXPECT_EQ(fixed_from_gregorian(r.at.year, r.at.month, r.at.day), r.a); break;
      case Ask::first_day: {
        // No month or day is 0, so outputs left unwritten fail. Just the year of the row is used
        // here.
        int m = 0, d = 0;
        hanukkah_first_day(r.at.year, &m, &d);
        EXPECT_EQ(m, r.a);
        EXPECT_EQ(d, r.b);
        break;
      }
      case Ask::night: EXPECT_EQ(hanukkah_night_at(r.at), r.a); break;
      case Ask::islamic: {
        int y = 0, m = 0, d = 0;
        islamic_from_gregorian(r.at.year, r.at.month, r.at.day, &y, &m, &d);
        EXPECT_EQ(y, r.a);
        EXPECT_EQ(m, r.b);
        EXPECT_EQ(d, r.c);
        break;
      }
      case Ask::festival: {
        // Kind, night, zodiac and fireworks are all compared, so a row that leaves out the night
        // and fw demands 0 and false.
        FestDay f = for_motif_at(r.motif, r.at);
        EXPECT_EQ(f.kind, r.a);
        EXPECT_EQ(f.night, r.b);
        // Outside the Lunar New Year the zodiac must be -1, because 0 is a real sign. The rows fit
        // (year - 4) mod 12, which gives 6 for 2026, 0 for 2032 and 8 for 2040.
        EXPECT_EQ(f.zodiac, r.a == lunar ? r.c : -1);
        EXPECT_EQ(f.fireworks, r.fw);
        break;
      }
      case Ask::unwrapped: EXPECT_EQ(presents_unwrapped_at(r.at), r.a != 0); break;
    }
  }
}

// The expected night is worked out from hanukkah_first_day and day numbers, so the functions are
// held against each other. The first days themselves are pinned in ReferenceDates for 2024 to
// 2030.
TEST(Festdays, EveryHanukkahNightOfADecadeFollowsItsFirstDay) {
  // Eight nights, each from 17:00 to 16:59 the next day, the first on the evening before 25 Kislev.
  for (int year = 2024; year <= 2034; ++year) {
    int m = 0, d = 0;
    festdays::hanukkah_first_day(year, &m, &d);
    long long first = festdays::fixed_from_gregorian(year, m, d);
    // Nights begin on the evenings from one day before the first day to six days after it, so this
    // range also covers days on both sides where the night must be 0.
    for (int shift = -3; shift <= 9; ++shift) {
      // the Gregorian date `shift` days from the first day, normalised by the C library
      std::tm tm{};
      // The day may fall outside its month until timegm puts it right. In 2029 the first day is 2
      // December, and shift -3 asks for day -1, which becomes 29 November. In 2024, day 26 + 9 =
      // 35 becomes 4 January 2025, so a Hanukkah that runs over the year's end is covered too.
      tm.tm_year = year - 1900, tm.tm_mon = m - 1, tm.tm_mday = d + shift, tm.tm_hour = 12;
      // Called for its rewriting of tm; the returned time is not needed. It works in UTC, so no
      // change to or from summer time can move the date.
      timegm(&tm);
      long long day = first + shift;
      for (int hour : {0, 16, 17, 23}) {
        Now n{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, hour, 0};
        // Before 17:00 the night still belongs to the evening before, so hours 0 and 16 look back
        // a day while 17 and 23 count from the same day.
        long long evening = day - (hour < 17 ? 1 : 0);
        // Evenings first - 1 to first + 6 carry nights 1 to 8, others 0. With the first day on 5
        // December 2026, 6 December at 23:00 is evening first + 1 and so night 3; 12 December at
        // 16:00 looks back to first + 6 and so is night 8.
        long long want = evening >= first - 1 && evening <= first + 6 ? evening - first + 2 : 0;
        SCOPED_TRACE(std::to_string(n.year) + "-" + std::to_string(n.month) + "-" + std::to_string(n.day) + " " +
                     std::to_string(hour) + ":00");
        EXPECT_EQ(festdays::hanukkah_night_at(n), want);
        // Scene 1 has to report the same night, including 0 outside the festival.
        EXPECT_EQ(festdays::for_motif_at(1, n).night, want);
      }
    }
  }
}

TEST(Festdays, DateTextIsReadStrictly) {
  struct Case {
    const char* text;
    bool accepted;
    Now want;
  };
  // 29 February passes in 2028 but not in 2026, nor in 2100, a century year not divisible by 400.
  // Years run from 1 to 9999, and months, days and hours may have a single digit. Once a T or a
  // space follows the date, an hour is required, and nothing may trail the time.
  const Case cases[] = {
      // accepted: a date alone is noon; an hour alone is on the hour
      {"2026-12-24", true, {2026, 12, 24, 12, 0}},
      {"2026-12-24T18:30", true, {2026, 12, 24, 18, 30}},
      {"2026-12-24 18:30", true, {2026, 12, 24, 18, 30}},
      {"2026-12-24 18", true, {2026, 12, 24, 18, 0}},
      {"2026-1-5 0:0", true, {2026, 1, 5, 0, 0}},
      {"2028-02-29 23:59", true, {2028, 2, 29, 23, 59}},
      {"0001-01-01", true, {1, 1, 1, 12, 0}},
      // refused: too little, out of range, or something more
      {"", false, {}},
      {"2026-12", false, {}},
      {"2026-12-", false, {}},
      {"2026-13-01", false, {}},
      {"2026-00-10", false, {}},
      {"2026-12-00", false, {}},
      {"2026-12-32", false, {}},
      {"2026-02-29", false, {}},
      {"2100-02-29", false, {}},
      {"2026-12-2418:30", false, {}},
      {"2026-12-24 24:00", false, {}},
      {"2026-12-24 30", false, {}},
      {"2026-12-24 18:60", false, {}},
      {"2026-12-24 18:", false, {}},
      {"2026-12-24 ", false, {}},
      {"2026-12-24T", false, {}},
      {"2026-12-24  18:30", false, {}},
      {"2026-12-24 18:30 ", false, {}},
      {"2026-12-24 18:30:05", false, {}},
      {"2026-12-24x", false, {}},
      {" 2026-12-24", false, {}},
      {"-2026-12-24", false, {}},
      {"+2026-12-24", false, {}},
      {"2026-+12-24", false, {}},
      {"0000-12-24", false, {}},
      {"10000-12-24", false, {}},
      {"99999999999-12-24", false, {}},
      {"2026-12-24 -1:00", false, {}},
      {"2026/12/24", false, {}},
      {"tomorrow", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // The sevens match none of the accepted results, so they show whether a refused text has left
    // the output untouched.
    Now got{7, 7, 7, 7, 7};
    // ASSERT ends the test at the first wrong verdict, since comparing the fields would say
    // nothing after that.
    ASSERT_EQ(festdays::parse_date(c.text, &got), c.accepted);
    Now want = c.accepted ? c.want : Now{7, 7, 7, 7, 7};
    EXPECT_EQ(got.year, want.year);
    EXPECT_EQ(got.month, want.month);
    EXPECT_EQ(got.day, want.day);
    EXPECT_EQ(got.hour, want.hour);
    EXPECT_EQ(got.minute, want.minute);
  }
}

TEST(Festdays, NowTakesTheDateFromTheEnvironmentOrTheClock) {
  // setenv changes the environment of the whole process, so the work is handed to in_child. The
  // body reports by returned text: an empty string is success, anything else says which step
  // failed.
  std::string failure = in_child([] {
    ::setenv("ZORV_DATE", "2026-12-24T18:30", 1);
    Now n = festdays::now();
    if (n.year != 2026 || n.month != 12 || n.day != 24 || n.hour != 18 || n.minute != 30)
      return std::string("ZORV_DATE not taken");
    // 18:30 on 24 December is past the 18:00 opening of the presents and within Christmas for
    // scene 0, so both calls must give these answers if they start from the same date as now().
    if (!festdays::presents_unwrapped() || festdays::for_motif(0).kind != festdays::christmas)
      return std::string("the queries without a moment ignore ZORV_DATE");
    // refused texts leave the local clock in charge
    for (const char* text : {"2026-12", "", "2026-12-2418:30", "2026-13-01 30:00"}) {
      ::setenv("ZORV_DATE", text, 1);
      // The minute can turn while now() runs, so the call is bracketed by two clock readings. If
      // the time passes from 10:59 to 11:00, either answer is right, and the loop below accepts a
      // match with one or the other.
      std::time_t before = std::time(nullptr);
      Now got = festdays::now();
      std::time_t after = std::time(nullptr);
      bool matches = false;
      for (std::time_t t : {before, after}) {
        std::tm l{};
        localtime_r(&t, &l);
        // All five fields must agree with one and the same reading, so a mixture such as 10:00 or
        // 11:59 put together from the two would not match.
        matches |= got.year == l.tm_year + 1900 && got.month == l.tm_mon + 1 && got.day == l.tm_mday &&
                   got.hour == l.tm_hour && got.minute == l.tm_min;
      }
      if (!matches) return std::string("\"") + text + "\" did not leave the clock in charge";
    }
    return std::string();
  });
  EXPECT_EQ(failure, "");
}
