// The message catalog: the interface language, texts by key with English as fallback, placeholders,
// and short display forms of sizes and durations.
#pragma once

#include <cstdint>
#include <string>

namespace i18n {

// Makes the catalog language that best matches a locale-like code ("de_AT", "pt-BR", "zh_Hant", "nn")
// current; English when nothing matches. Must run before the first text is looked up.
void set_language(const std::string& code);
const std::string& language();  // always one of the catalog's codes; "en" at start
bool rtl();                     // the current language is written right to left

// The catalog's languages in table order (by code); a row outside 0..count()-1 is clamped.
int count();
const char* code_at(int row);
const char* native_at(int row);  // the language's own name, UTF-8

// The key's text in the current language, else the English text, else `key` itself (the caller's
// own pointer). Catalog texts are constant data and stay valid for the whole run.
const char* T(const char* key);
// T(key) with every "{1}", "{2}" and "{3}" replaced by a, b and c; a value inserted for "{1}" that
// holds "{2}" is filled in turn, but no value is searched for its own placeholder.
std::string fmt(const char* key, const std::string& a, const std::string& b, const std::string& c);

// "999 B", "1.5 KB", "12 MB" (up to TB) and "7.5 s", "1 min 15 s", "1 h 02 min", with a decimal
// comma in the languages that write one.
std::string bytes(uint64_t n);
std::string duration(double seconds);

}  // namespace i18n
