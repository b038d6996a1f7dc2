// The festival calendar: 64-bit day numbers with floor division throughout, so dates before year 1 or
// out-of-range fields still give a defined (if festival-free) answer.
#include "scene/festdays.h"

#include <cstdlib>
#include <ctime>

#include "scene/motifs/motifs.h"

namespace {

// Works out which festival falls on a local moment by turning dates into one running day count,
// where comparing and stepping dates is integer arithmetic. Hanukkah and the Islamic months are
// computed from calendar rules, while Diwali and the Lunar New Year are looked up in tables and
// give the empty answer outside the tabled years. for_motif takes the moment from now() and hands
// it to for_motif_at, which picks one rule by scene number.
constexpr long long kIslamicEpoch = 227015;    // 1 Muharram of year 1
constexpr long long kHebrewEpoch = -1373427;   // 1 Tishrei of Hebrew year 1
// Used by hanukkah_night_at; the Diwali fireworks hour is a separate 17 in diwali_day, so changing
// one leaves the other alone.
constexpr int kHanukkahNightStartHour = 17;

struct DiwaliDay {
  int year, month, day;
};
constexpr DiwaliDay kDiwaliDays[] = {
    {2026, 11, 8},  {2027, 10, 29}, {2028, 10, 17}, {2029, 11, 5},  {2030, 10, 26},
    {2031, 11, 14}, {2032, 11, 2},  {2033, 10, 22}, {2034, 11, 10}, {2035, 10, 30},
};

// C++ division truncates towards zero, so an inexact quotient of mixed signs is lowered by one: -7
// / 2 gives -3 and becomes -4. The divisor must not be 0.
long long floor_div(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

long long floor_mod(long long a, long long b) { return a - b * floor_div(a, b); }

bool leap_year(long long y) { return floor_mod(y, 4) == 0 && (floor_mod(y, 100) != 0 || floor_mod(y, 400) == 0); }

// Indexes the table with m - 1, so the month must already be known to be 1..12.
int days_in_month(long long y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

long long date_of(const festdays::Now& n) { return festdays::fixed_from_gregorian(n.year, n.month, n.day); }

// Days from the Hebrew epoch to the molad of Tishrei of year h, with the first postponement rule.
long long hebrew_elapsed(long long h) {
  long long months = floor_div(235 * h - 234, 19);
  // A day has 25920 parts and a lunar month is 29 days and 13753 parts; whole days are counted
  // apart from the parts, which then carry over.
  long long parts = 12084 + 13753 * months;
  long long days = 29 * months + floor_div(parts, 25920);
  // True when days + 1 leaves 0, 3 or 5 modulo 7, which from this epoch is a Sunday, Wednesday or
  // Friday; the new year then moves on by one day.
  if (floor_mod(3 * (days + 1), 7) < 3) ++days;
  return days;
}

long long hebrew_new_year(long long h) {
  long long e0 = hebrew_elapsed(h - 1), e1 = hebrew_elapsed(h), e2 = hebrew_elapsed(h + 1);
  // Delaying the start by 2 turns a year of 356 days into 354, and delaying it by 1 stretches a
  // preceding year of 382 days to 383, so neither forbidden length occurs.
  long long correction = e2 - e1 == 356 ? 2 : e1 - e0 == 382 ? 1 : 0;
  return kHebrewEpoch + e1 + correction;
}

// 25 Kislev of the Hebrew year that begins in the autumn of Gregorian year g.
long long kislev25(long long g) {
  long long h = g + 3761;
  long long start = hebrew_new_year(h);
  long long length = hebrew_new_year(h + 1) - start;
  // Tishrei 30 days, Cheshvan 29 (30 in the years of 355 and 385 days), then 24 days into Kislev.
  return start + 83 + (floor_mod(length, 10) == 5 ? 1 : 0);
}

// Months alternate 30 and 29 days: month 2 starts 29 + 1 = 30 days in, month 3 58 + 1 = 59. The
// division by 30 adds the 11 leap days of each 30-year cycle.
long long islamic_month_start(long long y, long long m) {
  return 29 * (m - 1) + floor_div(6 * m - 1, 11) + 354 * (y - 1) + floor_div(3 + 11 * y, 30) + kIslamicEpoch;
}

void gregorian_from_fixed(long long date, long long* year, int* month, int* day) {
  long long d0 = date - 1;
  long long n400 = floor_div(d0, 146097), d1 = floor_mod(d0, 146097);
  long long n100 = floor_div(d1, 36524), d2 = floor_mod(d1, 36524);
  long long n4 = floor_div(d2, 1461), d3 = floor_mod(d2, 1461);
  long long n1 = floor_div(d3, 365);
  long long y = 400 * n400 + 100 * n100 + 4 * n4 + n1;
  // A count of 4 arises only on the last day of a 400-year or 4-year cycle, where y is already
  // right: day 1461, 31 December of year 4, gives n1 = 4 and y = 4.
  if (n100 != 4 && n1 != 4) ++y;
  long long prior = date - festdays::fixed_from_gregorian(y, 1, 1);
  // Pretends that February has 30 days, so that one linear formula finds the month; 1 March of a
  // common year has prior 59, becomes 61 and gives 1105 / 367 = 3.
  long long correction = date < festdays::fixed_from_gregorian(y, 3, 1) ? 0 : leap_year(y) ? 1 : 2;
  int m = static_cast<int>(floor_div(12 * (prior + correction) + 373, 367));
  *year = y;
  *month = m;
  *day = static_cast<int>(date - festdays::fixed_from_gregorian(y, m, 1) + 1);
}

// Reads 1 to 6 decimal digits at `p`; false when there are none or too many.
bool read_number(const char*& p, int* value) {
  int n = 0;
  long v = 0;
  while (*p >= '0' && *p <= '9') {
    if (++n > 6) return false;
    v = v * 10 + (*p++ - '0');
  }
  *value = static_cast<int>(v);
  return n > 0;
}

festdays::Now clock_now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

festdays::FestDay tree_day(const festdays::Now& n) {
  festdays::FestDay r;
  if (n.month == 12 && n.day >= 24 && n.day <= 26) {
    r.kind = festdays::christmas;
  } else if (n.month == 12 && n.day == 31) {
    r.kind = festdays::newyear;
    // Together with the next branch the fireworks run from 23:58 to 00:19 across midnight.
    r.fireworks = n.hour == 23 && n.minute > 57;
  } else if (n.month == 1 && n.day == 1) {
    r.kind = festdays::newyear;
    r.fireworks = n.hour == 0 && n.minute <= 19;
  }
  return r;
}

festdays::FestDay diwali_day(const festdays::Now& n) {
  festdays::FestDay r;
  for (const DiwaliDay& d : kDiwaliDays) {
    if (d.year == n.year && d.month == n.month && d.day == n.day) {
      r.kind = festdays::diwali;
      r.fireworks = n.hour >= 17;
    }
  }
  return r;
}

festdays::FestDay ramadan_day(const festdays::Now& n) {
  festdays::FestDay r;
  int iy = 0, im = 0, id = 0;
  festdays::islamic_from_gregorian(n.year, n.month, n.day, &iy, &im, &id);
  if (im == 9) r.kind = festdays::ramadan;
  if (im == 10 && id <= 3) r.kind = festdays::eid;
  return r;
}

festdays::FestDay lunar_day(const festdays::Now& n) {
  festdays::FestDay r;
  for (const festdays::LunarDay& l : festdays::kLunarDays) {
    if (l.year != n.year) continue;
    long long first = festdays::fixed_from_gregorian(l.year, l.month, l.day);
    long long d = date_of(n);
    // Both ends count, so the festival lasts 15 days; its fireworks last the whole first day,
    // whatever the hour.
    if (d >= first && d <= first + 14) {
      r.kind = festdays::lunar;
      r.zodiac = static_cast<int>(floor_mod(n.year - 2020, 12));
      r.fireworks = d == first;
    }
  }
  return r;
}

}  // namespace

namespace festdays {

long long fixed_from_gregorian(long long year, int month, int day) {
  long long y = year - 1;
  // The month term below counts February as 30 days, and this takes the surplus back: for March it
  // gives 61, less 2 in a common year is 59 = 31 + 28.
  long long c = month <= 2 ? 0 : leap_year(year) ? -1 : -2;
  return 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) +
         floor_div(367LL * month - 362, 12) + c + day;
}

bool parse_date(const std::string& text, Now* out) {
  const char* p = text.c_str();
  Now n;
  n.hour = 12;
  n.minute = 0;
  if (!read_number(p, &n.year) || *p++ != '-' || !read_number(p, &n.month) || *p++ != '-' ||
      !read_number(p, &n.day))
    return false;
  if (*p == ' ' || *p == 'T') {
    ++p;
    if (!read_number(p, &n.hour)) return false;
    if (*p == ':') {
      ++p;
      if (!read_number(p, &n.minute)) return false;
    }
  }
  // The second test rejects text with an embedded NUL, where the C string ends before the
  // std::string does.
  if (*p != '\0' || p != text.c_str() + text.size()) return false;
  // The month is checked before days_in_month is called, as that call indexes a table with it.
  if (n.year < 1 || n.year > 9999 || n.month < 1 || n.month > 12 || n.day < 1 ||
      n.day > days_in_month(n.year, n.month) || n.hour > 23 || n.minute > 59)
    return false;
  *out = n;
  return true;
}

Now now() {
  Now n;
  const char* env = std::getenv("ZORV_DATE");
  if (env && parse_date(env, &n)) return n;
  return clock_now();
}

int hanukkah_night_at(const Now& now) {
  // Before 17:00 the moment still belongs to the night that began the day before, so the day count
  // steps back by one.
  long long d = date_of(now) - (now.hour < kHanukkahNightStartHour ? 1 : 0);
  // Hanukkah can run into January, so the previous year's is tried too. With 25 Kislev on 5
  // December, 4 December 17:00 gives n = 0 and night 1, and 12 December 16:59 gives n = 7 and
  // night 8.
  for (long long year : {static_cast<long long>(now.year) - 1, static_cast<long long>(now.year)}) {
    long long n = d - (kislev25(year) - 1);
    if (n >= 0 && n <= 7) return static_cast<int>(n + 1);
  }
  return 0;
}

FestDay for_motif_at(int motif, const Now& now) {
  switch (motif) {
    case motifs::tree: return tree_day(now);
    case motifs::hanukkah: {
      FestDay r;
      r.night = hanukkah_night_at(now);
      if (r.night > 0) r.kind = hanukkah;
      return r;
    }
    case motifs::diwali: return diwali_day(now);
    case motifs::ramadan: return ramadan_day(now);
    case motifs::lunar: return lunar_day(now);
    default: return {};
  }
}

FestDay for_motif(int motif) { return for_motif_at(motif, now()); }

bool presents_unwrapped_at(const Now& now) {
  return now.month == 12 && ((now.day == 24 && now.hour > 17) || now.day == 25 || now.day == 26);
}

bool presents_unwrapped() { return presents_unwrapped_at(now()); }

void hanukkah_first_day(int year, int* month, int* day) {
  long long y = 0;
  gregorian_from_fixed(kislev25(year), &y, month, day);
}

void islamic_from_gregorian(int year, int month, int day, int* iyear, int* imonth, int* iday) {
  long long d = fixed_from_gregorian(year, month, day);
  // Thirty Islamic years hold 30 * 354 + 11 = 10631 days. The offset 10646 makes the epoch day
  // itself fall in year 1.
  long long y = floor_div(30 * (d - kIslamicEpoch) + 10646, 10631);
  long long prior = d - islamic_month_start(y, 1);
  long long m = floor_div(11 * prior + 330, 325);
  *iyear = static_cast<int>(y);
  *imonth = static_cast<int>(m);
  *iday = static_cast<int>(d - islamic_month_start(y, m) + 1);
}

}  // namespace festdays
