// Every text of every catalog language and every native language name is covered by the built-in fonts
// of that language's chain, read from the catalog sources so that a new translation is checked at once.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/text.h"
#include "render/text_engine.h"

namespace {

const std::string kCatalog = std::string(GLIMMERPINE_SOURCE_DIR) + "/data/i18n/";

struct Language {
  std::string code;
  std::string native;
};

std::vector<Language> languages() {
  std::vector<Language> out;
  std::ifstream in(kCatalog + "languages.txt");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos) out.push_back({line.substr(0, a), line.substr(b + 1)});
  }
  return out;
}

// key → text of one language's source; empty when the language has no file yet.
std::map<std::string, std::string> texts(const std::string& code) {
  std::map<std::string, std::string> out;
  std::ifstream in(kCatalog + code + ".txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find(" = ");
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return out;
}

using CatalogCoverage = testing_render::TextEngine;

TEST_F(CatalogCoverage, EveryTextAndNativeNameHasAGlyph) {
  std::vector<Language> langs = languages();
  ASSERT_EQ(langs.size(), 83u) << "languages.txt not found or not complete";
  ASSERT_FALSE(texts("en").empty());
  int checked = 0;
  for (const Language& lang : langs) {
    text::set_language(lang.code);
    for (const auto& [key, value] : texts(lang.code)) {
      std::string missing;
      EXPECT_TRUE(text::covers(value, &missing)) << lang.code << " " << key << ": " << missing;
      ++checked;
    }
    for (const Language& other : langs) {  // the language picker lists every name under every language
      std::string missing;
      EXPECT_TRUE(text::covers(other.native, &missing)) << lang.code << " native name of " << other.code << ": " << missing;
    }
  }
  EXPECT_GE(checked, 170);
}

}  // namespace
