// The catalog: language matching of any code, placeholders filled from any values, and the display forms
// of sizes and durations for any number, in the language the input picks.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/i18n.h"

namespace {

constexpr size_t kMaxPiece = 24;

// The input cut into pieces at zero bytes; missing pieces are empty.
std::string_view piece(std::string_view& rest) {
  size_t end = rest.find('\0');
  std::string_view p = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  i18n::set_language(std::string(piece(rest)));
  bool known = false;
  for (int row = 0; row < i18n::count(); ++row) known = known || i18n::language() == i18n::code_at(row);
  if (!known) std::abort();

  // Short, as the catalog's texts and the program's values are: a value filled in turn may itself hold
  // placeholders, so long ones would only measure the growth of the text.
  auto short_piece = [&] { return std::string(piece(rest).substr(0, kMaxPiece)); };
  const std::string key = short_piece();
  const std::string a = short_piece(), b = short_piece(), c = short_piece();
  const std::string filled = i18n::fmt(key.c_str(), a, b, c);
  const std::string text = i18n::T(key.c_str());
  if (text.find('{') == std::string::npos && filled != text) std::abort();

  unsigned char raw[8] = {};
  if (!rest.empty()) std::memcpy(raw, rest.data(), std::min(rest.size(), sizeof raw));
  uint64_t n = 0;
  double seconds = 0;
  std::memcpy(&n, raw, sizeof n);
  std::memcpy(&seconds, raw, sizeof seconds);
  if (i18n::bytes(n).empty()) std::abort();
  i18n::duration(seconds);
  i18n::duration(static_cast<double>(n % 1000000) / 10.0);
  return 0;
}
