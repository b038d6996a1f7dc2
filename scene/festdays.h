// The festival calendar: which festival of a scene is on at a local moment, from Gregorian, Hebrew and
// Islamic date arithmetic and two fixed tables. No state, no side effects.
#pragma once

#include <string>

namespace festdays {

enum FestKind : int {
  none = 0,
  christmas = 1,
  newyear = 2,
  hanukkah = 3,
  diwali = 4,
  ramadan = 5,
  eid = 6,
  lunar = 7,
};

// A local date and time; the calendar takes the values as they come.
struct Now {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;
  int hour = 0;   // 0..23
  int minute = 0;
};

// The answer for one scene and one moment; the default is the empty answer.
struct FestDay {
  int kind = none;
  int night = 0;    // 1..8 at Hanukkah, else 0
  int zodiac = -1;  // 0..11 at the Lunar New Year, counted from a year of the Rat (2020 = 0)
  bool fireworks = false;
};

// The first day of the Lunar New Year for the Gregorian years 2026 to 2040.
struct LunarDay {
  int year, month, day;
};
inline constexpr LunarDay kLunarDays[] = {
    {2026, 2, 17}, {2027, 2, 6},  {2028, 1, 26}, {2029, 2, 13}, {2030, 2, 3},
    {2031, 1, 23}, {2032, 2, 11}, {2033, 1, 31}, {2034, 2, 19}, {2035, 2, 8},
    {2036, 1, 28}, {2037, 2, 15}, {2038, 2, 4},  {2039, 1, 24}, {2040, 2, 12},
};

// --- the current moment ---
// The local clock, or the moment "ZORV_DATE" gives when it parses (read on every call).
Now now();
// Strict reading of "YYYY-MM-DD", "YYYY-MM-DD HH" or "YYYY-MM-DD HH:MM" (the separator a blank or "T"):
// every number present and in range (month 1..12, day within its month, hour 0..23, minute 0..59,
// year 1..9999), nothing after the last number. False leaves `out` untouched. Hour defaults to 12.
bool parse_date(const std::string& text, Now* out);

// --- festivals ---
// Scene numbers as motifs::Motif; a number outside 0..4 gives the empty answer.
FestDay for_motif_at(int motif, const Now& now);
FestDay for_motif(int motif);
// The Hanukkah night 1..8 (a night starts at 17:00 of the day before), 0 outside Hanukkah.
int hanukkah_night_at(const Now& now);
// The tree's presents are unwrapped from 18:00 on 24 December to the end of 26 December.
bool presents_unwrapped_at(const Now& now);
bool presents_unwrapped();

// --- dates ---
// Month and day of 25 Kislev (the first day of Hanukkah) in the Gregorian `year`.
void hanukkah_first_day(int year, int* month, int* day);
// The date of the arithmetic (tabular) Islamic calendar for a Gregorian date.
void islamic_from_gregorian(int year, int month, int day, int* iyear, int* imonth, int* iday);
// Day number of a Gregorian date; day 1 is 1 January of year 1 (proleptic).
long long fixed_from_gregorian(long long year, int month, int day);

}  // namespace festdays
