// The current catalog language over the generated tables, text lookup and the number formats.
#include "core/i18n.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "i18n_data.h"

namespace {

using i18n_data::LANGS;

// The languages that write a decimal comma.
constexpr const char* kDecimalComma[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fr", "gl", "hr", "hu",
    "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl", "pl", "pt", "ro", "ru", "rw",
    "sk", "sl", "sq", "sr", "sv", "tg", "tk", "tr", "uk", "uz", "vi", "zu", "ku", "mg", "so", "fa"};
static_assert(std::size(kDecimalComma) == 52);

int row_of(std::string_view code) {
  for (int i = 0; i < i18n_data::kLangCount; ++i)
    if (code == LANGS[i].code) return i;
  return -1;
}

// Whether the code's first n characters are its whole language part: "de_AT" and "de.UTF-8" are de, but
// Konkani "kok" must not become Korean, Hawaiian "haw" Hausa nor Zhuang "zha" Chinese.
bool whole_language(const std::string& code, size_t n) {
  return code.size() == n || (code.size() > n && !std::isalpha(static_cast<unsigned char>(code[n])));
}

int prefix_row(const std::string& code, size_t n) {
  return whole_language(code, n) ? row_of(std::string_view(code).substr(0, n)) : -1;
}

const int g_en = row_of("en");
int g_lang = g_en;
std::string g_code = "en";

bool decimal_comma() {
  return std::any_of(std::begin(kDecimalComma), std::end(kDecimalComma),
                     [](const char* c) { return g_code == c; });
}

// A number with `decimals` places, always with a point whatever the C locale says, then the language's
// decimal mark.
std::string number(double v, int decimals) {
  char buf[400];  // room for the longest fixed form of any double
  std::string s(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
  if (decimal_comma()) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string map_code(std::string code) {
  std::replace(code.begin(), code.end(), '-', '_');
  auto starts = [&](std::string_view p) { return code.compare(0, p.size(), p) == 0; };
  auto holds = [&](std::string_view p) { return code.find(p) != std::string::npos; };
  if (starts("zh") && whole_language(code, 2))
    return holds("TW") || holds("HK") || holds("MO") || holds("Hant") ? "zh_TW" : "zh";
  if (code == "no" || code == "nn" || starts("no_") || starts("nn_")) return "nb";
  if (code == "fil" || starts("fil_")) return "tl";
  return code;
}

int clamp_row(int row) { return std::clamp(row, 0, i18n_data::kLangCount - 1); }

}  // namespace

namespace i18n {

void set_language(const std::string& code) {
  std::string c = map_code(code);
  int row = row_of(c);
  if (row < 0) row = prefix_row(c, 2);
  if (row < 0) row = prefix_row(c, 3);
  if (row < 0) row = g_en;
  g_lang = row;
  g_code = LANGS[row].code;
}

const std::string& language() { return g_code; }

bool rtl() { return LANGS[g_lang].rtl; }

int count() { return i18n_data::kLangCount; }

const char* code_at(int row) { return LANGS[clamp_row(row)].code; }

const char* native_at(int row) { return LANGS[clamp_row(row)].native; }

const char* T(const char* key) {
  int low = 0, high = i18n_data::kKeyCount - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    int cmp = std::strcmp(i18n_data::KEYS[mid], key);
    if (cmp == 0) {
      const char* text = LANGS[g_lang].values[mid];
      return text && *text ? text : LANGS[g_en].values[mid];
    }
    if (cmp > 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return key;
}

std::string fmt(const char* key, const std::string& a, const std::string& b, const std::string& c) {
  std::string s = T(key);
  const std::string* values[] = {&a, &b, &c};
  for (int n = 0; n < 3; ++n) {
    const char placeholder[] = {'{', static_cast<char>('1' + n), '}', '\0'};
    for (size_t at = s.find(placeholder); at != std::string::npos; at = s.find(placeholder, at)) {
      s.replace(at, 3, *values[n]);
      at += values[n]->size();
    }
  }
  return s;
}

std::string bytes(uint64_t n) {
  if (n < 1000) return std::to_string(n) + " B";
  constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(n) / 1000;
  size_t unit = 0;
  while (v >= 1000 && unit + 1 < std::size(kUnits)) {
    v /= 1000;
    ++unit;
  }
  return number(v, v < 10 ? 1 : 0) + " " + kUnits[unit];
}

std::string duration(double seconds) {
  // Not "seconds < 60", so that a NaN takes the short form instead of an undefined conversion below.
  if (!(seconds >= 60)) return number(seconds, seconds < 10 ? 1 : 0) + " s";
  // Far beyond any real duration, and still inside what a long holds.
  long whole = static_cast<long>(std::min(seconds, 1e15) + 0.5);
  char buf[64];
  if (whole < 3600)
    std::snprintf(buf, sizeof buf, "%ld min %02ld s", whole / 60, whole % 60);
  else
    std::snprintf(buf, sizeof buf, "%ld h %02ld min", whole / 3600, whole % 3600 / 60);
  return buf;
}

}  // namespace i18n
