// The language choice, text lookup with fallback, placeholders, the number formats and the generated tables.
#include "core/i18n.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "i18n_data.h"

namespace {

// The texts of a catalog source file, read the plain way: `key = text`, `key =`, comments, blank lines.
std::optional<std::map<std::string, std::string>> read_source(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::map<std::string, std::string> texts;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find(" =");
    texts[line.substr(0, eq)] = eq + 2 < line.size() ? line.substr(eq + 3) : "";
  }
  return texts;
}

int row_of(const std::string& code) {
  for (int i = 0; i < i18n::count(); ++i)
    if (code == i18n::code_at(i)) return i;
  return -1;
}

}  // namespace

TEST(I18n, LanguageCodesChooseTheBestRow) {
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      // Region and script parts fall away, with either separator.
      {"de_AT", "de"}, {"de-AT", "de"}, {"pt_BR", "pt"}, {"en_GB", "en"}, {"ku_TR", "ku"}, {"de.UTF-8", "de"},
      {"sr@latin", "sr"},
      // A longer language code is not its first letters: Konkani is not Korean, Hawaiian not Hausa.
      {"kok_IN", "en"}, {"haw", "en"}, {"kab_DZ", "en"}, {"deu", "en"}, {"zha", "en"},
      // Traditional Chinese by region or script, simplified otherwise.
      {"zh_Hant", "zh_TW"}, {"zh-HK", "zh_TW"}, {"zh_TW", "zh_TW"}, {"zh-MO", "zh_TW"}, {"zh_Hant_HK", "zh_TW"},
      {"zh_CN", "zh"}, {"zh", "zh"}, {"zh_Hans_SG", "zh"},
      // Norwegian of every kind is Bokmål; Filipino is Tagalog.
      {"no_NO", "nb"}, {"nn", "nb"}, {"nn_NO", "nb"}, {"no", "nb"}, {"nb_NO", "nb"},
      {"fil", "tl"}, {"fil_PH", "tl"}, {"fil-PH", "tl"}, {"tl", "tl"},
      // Nothing that matches, case-sensitively, is English.
      {"DE", "en"}, {"De_de", "en"}, {"xx", "en"}, {"C", "en"}, {"", "en"}, {"-", "en"},
  };
  for (const Case& c : cases) {
    i18n::set_language("ar");  // a previous choice must not survive a failed match
    i18n::set_language(c.code);
    EXPECT_EQ(i18n::language(), c.expected) << "code \"" << c.code << "\"";
  }
}

TEST(I18n, EveryRowIsFoundByItsOwnCodeAndOnlyFiveAreRightToLeft) {
  const std::set<std::string> rtl = {"ar", "fa", "he", "ps", "ur"};
  ASSERT_EQ(i18n::count(), 83);
  for (int i = 0; i < i18n::count(); ++i) {
    i18n::set_language(i18n::code_at(i));
    EXPECT_EQ(i18n::language(), i18n::code_at(i)) << "row " << i;
    EXPECT_EQ(i18n::rtl(), rtl.count(i18n::code_at(i)) == 1) << "row " << i;
    EXPECT_GT(std::strlen(i18n::native_at(i)), 0u) << "row " << i;
  }
}

TEST(I18n, RowsAreInByteOrderOfCodeAndClamped) {
  for (int i = 1; i < i18n::count(); ++i)
    EXPECT_LT(std::strcmp(i18n::code_at(i - 1), i18n::code_at(i)), 0) << "rows " << i - 1 << " and " << i;
  EXPECT_EQ(row_of("en"), 13);
  EXPECT_EQ(row_of("zh_TW"), row_of("zh") + 1);
  EXPECT_EQ(row_of("zu"), row_of("zh_TW") + 1);
  struct Case {
    int row;
    int clamped;
  };
  const Case cases[] = {{-1, 0}, {-1000, 0}, {83, 82}, {1 << 30, 82}};
  for (const Case& c : cases) {
    EXPECT_STREQ(i18n::code_at(c.row), i18n::code_at(c.clamped)) << "row " << c.row;
    EXPECT_STREQ(i18n::native_at(c.row), i18n::native_at(c.clamped)) << "row " << c.row;
  }
  EXPECT_STREQ(i18n::native_at(row_of("en")), "English");
  EXPECT_STREQ(i18n::native_at(row_of("zh_TW")), "繁體中文");
}

TEST(I18n, LanguageRowsAreTheRowsOfTheSource) {
  std::ifstream in(GLIMMERPINE_SOURCE_DIR "/data/i18n/languages.txt", std::ios::binary);
  ASSERT_TRUE(in);
  int row = 0;
  for (std::string line; std::getline(in, line); ++row) {
    ASSERT_LT(row, i18n::count()) << line;
    const i18n_data::Lang& lang = i18n_data::LANGS[row];
    std::string rtl = lang.rtl ? "rtl" : "ltr";
    EXPECT_EQ(std::string(lang.code) + "\t" + rtl + "\t" + lang.native, line) << "row " << row;
    EXPECT_STREQ(i18n::native_at(row), lang.native) << "row " << row;
  }
  EXPECT_EQ(row, i18n::count());
}

TEST(I18n, KeysAreTheEnglishKeysInStrcmpOrder) {
  auto english = read_source(GLIMMERPINE_SOURCE_DIR "/data/i18n/en.txt");
  ASSERT_TRUE(english);
  ASSERT_EQ(i18n_data::kKeyCount, 174);
  EXPECT_EQ(english->size(), 174u);
  for (int k = 1; k < i18n_data::kKeyCount; ++k)
    EXPECT_LT(std::strcmp(i18n_data::KEYS[k - 1], i18n_data::KEYS[k]), 0) << i18n_data::KEYS[k];
  for (int k = 0; k < i18n_data::kKeyCount; ++k)
    EXPECT_EQ(english->count(i18n_data::KEYS[k]), 1u) << i18n_data::KEYS[k];
}

// Every table holds exactly the texts of its source file, bytes and all; a language without a file has none.
TEST(I18n, TablesHoldTheSourceTextsUnchanged) {
  for (int i = 0; i < i18n::count(); ++i) {
    const i18n_data::Lang& lang = i18n_data::LANGS[i];
    std::string path = std::string(GLIMMERPINE_SOURCE_DIR "/data/i18n/") + lang.code + ".txt";
    auto texts = read_source(path).value_or(std::map<std::string, std::string>{});
    for (int k = 0; k < i18n_data::kKeyCount; ++k) {
      auto it = texts.find(i18n_data::KEYS[k]);
      if (it == texts.end())
        EXPECT_EQ(lang.values[k], nullptr) << lang.code << " " << i18n_data::KEYS[k];
      else
        EXPECT_STREQ(lang.values[k], it->second.c_str()) << lang.code << " " << i18n_data::KEYS[k];
    }
  }
}

TEST(I18n, TextOfAKeyFallsBackToEnglishThenToTheKey) {
  i18n::set_language("en");
  struct Case {
    const char* key;
    const char* expected;
  };
  const Case known[] = {
      {"about.channels", "Also available as Snap, .deb, RPM, Flatpak, AppImage and for Arch at "
                         "https://glimmerpine.example.org"},  // the first key
      {"menu.quit", "Quit"},
      {"menu.settings", "Settings …"},
      {"profile.delete_ask", "Delete the profile “{1}”?"},
      {"about.disclaimer.text", ""},
      {"zodiac.9", "Year of the Rooster"},  // the last key
  };
  for (const Case& c : known) EXPECT_STREQ(i18n::T(c.key), c.expected) << c.key;

  // Unknown keys, also just before, after and between the table's keys, return the caller's pointer.
  for (const char* key : {"no.such.key", "", "a", "zz", "menu", "menu.quit ", "Menu.quit", "zodiac.12"})
    EXPECT_EQ(i18n::T(key), key) << "key \"" << key << "\"";

  // In every language a key gives the language's own text where it has a non-empty one, else English.
  for (int i = 0; i < i18n::count(); ++i) {
    i18n::set_language(i18n::code_at(i));
    for (int k = 0; k < i18n_data::kKeyCount; ++k) {
      const char* own = i18n_data::LANGS[i].values[k];
      const char* expected = own && *own ? own : i18n_data::VALUES_en[k];
      EXPECT_EQ(i18n::T(i18n_data::KEYS[k]), expected) << i18n::code_at(i) << " " << i18n_data::KEYS[k];
    }
  }
}

TEST(I18n, FmtFillsEveryPlaceholderInOrder) {
  i18n::set_language("en");
  struct Case {
    const char* key;  // a key that is not in the catalog is its own text
    const char* a;
    const char* b;
    const char* c;
    const char* expected;
  };
  const Case cases[] = {
      // Catalog texts.
      {"greet.night", "3", "", "", "Night 3"},
      {"profile.delete_ask", "Tree", "", "", "Delete the profile “Tree”?"},
      {"mac.quit", "Glimmerpine", "x", "y", "Quit Glimmerpine"},
      {"menu.quit", "x", "y", "z", "Quit"},
      // Repeated placeholders are all replaced.
      {"{1} and {1}", "a", "", "", "a and a"},
      {"{3}{2}{1}{2}{3}", "a", "b", "c", "cbabc"},
      // A value is not searched for its own placeholder, but a later pass fills what it brought in.
      {"mac.hide", "{1}", "", "", "Hide {1}"},
      {"{1}{1}", "{1}{1}", "", "", "{1}{1}{1}{1}"},
      {"{1}-{2}", "{2}", "b", "", "b-b"},
      {"{2}{1}", "{3}", "x", "y", "xy"},
      {"{2}", "", "{1}", "", "{1}"},  // an earlier pass does not come back
      // Only {1}, {2} and {3} are placeholders.
      {"{0}{4}{ 1}{{1}}", "a", "", "", "{0}{4}{ 1}{a}"},
      {"", "a", "b", "c", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(i18n::fmt(c.key, c.a, c.b, c.c), c.expected) << c.key << " / " << c.a << " / " << c.b << " / " << c.c;
}

TEST(I18n, BytesAndDurationsUseTheLanguagesDecimalMark) {
  struct Bytes {
    const char* lang;
    uint64_t n;
    const char* expected;
  };
  const Bytes bytes[] = {
      // Whole bytes below 1000, then one decimal below 10 of a unit and none above.
      {"en", 0, "0 B"}, {"en", 999, "999 B"}, {"en", 1000, "1.0 KB"}, {"en", 1500, "1.5 KB"},
      {"en", 9949, "9.9 KB"}, {"en", 10000, "10 KB"}, {"en", 12345678, "12 MB"}, {"en", 2500000000, "2.5 GB"},
      {"en", 1000000000000, "1.0 TB"}, {"en", 1000000000000000, "1000 TB"},
      {"en", UINT64_MAX, "18446744 TB"},
      // Languages with a decimal comma, and some without.
      {"de", 1500, "1,5 KB"}, {"de", 999, "999 B"}, {"de", 12345678, "12 MB"}, {"fa", 1500, "1,5 KB"},
      {"pt_BR", 1500, "1,5 KB"}, {"ja", 1500, "1.5 KB"}, {"zh_TW", 1500, "1.5 KB"}, {"ar", 1500, "1.5 KB"},
  };
  for (const Bytes& c : bytes) {
    i18n::set_language(c.lang);
    EXPECT_EQ(i18n::bytes(c.n), c.expected) << c.lang << " " << c.n;
  }

  struct Duration {
    const char* lang;
    double s;
    const char* expected;
  };
  const Duration durations[] = {
      // Seconds with one decimal below 10 and none up to 60.
      {"en", 0, "0.0 s"}, {"en", 7.5, "7.5 s"}, {"en", 9.94, "9.9 s"}, {"en", 10, "10 s"}, {"en", 59.4, "59 s"},
      // Whole seconds, rounded, in minutes and then hours.
      {"en", 60, "1 min 00 s"}, {"en", 75, "1 min 15 s"}, {"en", 75.5, "1 min 16 s"}, {"en", 3599.4, "59 min 59 s"},
      {"en", 3599.5, "1 h 00 min"}, {"en", 3725, "1 h 02 min"}, {"en", 90061, "25 h 01 min"},
      // The decimal comma only where there are decimals.
      {"de", 7.5, "7,5 s"}, {"de", 75, "1 min 15 s"}, {"de", 3725, "1 h 02 min"}, {"ru", 0.25, "0,2 s"},
  };
  for (const Duration& c : durations) {
    i18n::set_language(c.lang);
    EXPECT_EQ(i18n::duration(c.s), c.expected) << c.lang << " " << c.s;
  }
}
