// The catalog generator on small source folders: what it refuses, what only the strict check refuses,
// and the tables it writes.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::run;
using testing_support::RunResult;
using testing_support::ScratchDir;

namespace {

const std::string kFixtures = GLIMMERPINE_SOURCE_DIR "/tests/fixtures/catalog/";

// Runs the generator on the fixture folder "base" with the files of `overlay` laid over it; the sources
// are in dir/src, the output goes to dir/out.
RunResult generate(const std::string& dir, const std::string& overlay, bool strict) {
  fs::remove_all(dir + "/src");
  fs::remove_all(dir + "/out");
  fs::create_directories(dir + "/src");
  for (const std::string& from : {std::string("base"), overlay})
    if (!from.empty())
      fs::copy(kFixtures + from, dir + "/src", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::vector<std::string> args{GLIMMERPINE_SOURCE_DIR "/scripts/gen_catalog.py"};
  if (strict) args.push_back("--strict");
  args.push_back(dir + "/src");
  args.push_back(dir + "/out");
  return run("/usr/bin/python3", args, {{"PATH", "/usr/bin:/bin"}}, dir, 30);
}

}  // namespace

TEST(GenCatalog, RefusesFaultySourcesNamingFileLineKeyAndProblem) {
  ScratchDir tmp;
  struct Case {
    const char* overlay;
    std::vector<std::string> errors;  // each must appear on standard error, after "<src>/"
  };
  const Case cases[] = {
      // Texts that do not fit English.
      {"placeholder_changed", {"de.txt:4: greet.night: placeholders {2} differ from English {1}"}},
      {"placeholder_added", {"de.txt:5: menu.quit: placeholders {1} differ from English none"}},
      {"english_lacks_key", {"de.txt:5: menu.quit: key is not in en.txt"}},
      {"misspelt_key", {"de.txt:8: menu.qiut: key is not in en.txt"}},
      // Files that cannot be read as catalog sources.
      {"invalid_utf8", {"de.txt:5: menu.quit: invalid UTF-8"}},
      {"duplicate_key", {"de.txt:8: menu.quit: duplicate key (first at line 5)"}},
      {"malformed_line", {"de.txt:8: malformed line (expected key = text)"}},
      {"crlf", {"de.txt: Windows line ends"}},
      {"unknown_language", {"xx.txt: no language 'xx' in languages.txt"}},
      {"languages_unsorted", {"languages.txt:2: de: out of order"}},
      {"languages_malformed", {"languages.txt:2: malformed line", "languages.txt: no row for en"}},
      // Directives.
      {"bad_same", {"de.txt:2: malformed directive (expected #same <key> <reason>)"}},
      {"same_unknown_key", {"de.txt:2: menu.exit: #same names a key that is not in en.txt"}},
      {"same_in_english", {"en.txt:9: btn.ok: #same belongs in a translation"}},
  };
  for (const Case& c : cases) {
    for (bool strict : {false, true}) {
      RunResult r = generate(tmp.path, c.overlay, strict);
      SCOPED_TRACE(std::string(c.overlay) + (strict ? " --strict" : "") + "\n" + r.err);
      EXPECT_EQ(r.exit_code, 1);
      for (const std::string& e : c.errors)
        EXPECT_NE(r.err.find(tmp.path + "/src/" + e), std::string::npos) << e;
      EXPECT_FALSE(fs::exists(tmp.path + "/out/i18n_data.cpp"));
    }
  }
}

TEST(GenCatalog, StrictCheckRefusesGapsThatTheNormalOneAllows) {
  ScratchDir tmp;
  struct Case {
    const char* overlay;
    const char* strict_error;  // "" when the strict check passes too
  };
  const Case cases[] = {
      {"", ""},
      {"missing_key", "de.txt: menu.quit: no text"},
      {"missing_language", "fr.txt: missing"},
      {"empty_text", "de.txt:5: menu.quit: empty text where English has one"},
      {"same_as_english", "de.txt:5: menu.quit: text is the English one"},
      {"stale_same", "de.txt:2: greet.night: #same, but the text differs from English"},
  };
  for (const Case& c : cases) {
    RunResult normal = generate(tmp.path, c.overlay, false);
    EXPECT_EQ(normal.exit_code, 0) << c.overlay << "\n" << normal.err;
    EXPECT_EQ(normal.err, "") << c.overlay;
    EXPECT_TRUE(fs::exists(tmp.path + "/out/i18n_data.cpp")) << c.overlay;

    RunResult strict = generate(tmp.path, c.overlay, true);
    if (*c.strict_error == '\0') {
      EXPECT_EQ(strict.exit_code, 0) << c.overlay << "\n" << strict.err;
    } else {
      EXPECT_EQ(strict.exit_code, 1) << c.overlay;
      EXPECT_NE(strict.err.find(tmp.path + "/src/" + c.strict_error), std::string::npos)
          << c.overlay << "\n" << strict.err;
    }
  }
}

TEST(GenCatalog, WritesKeysInStrcmpOrderAndTextsAsExactLiterals) {
  ScratchDir tmp;
  RunResult r = generate(tmp.path, "missing_key", false);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string header = read_file(tmp.path + "/out/i18n_data.h");
  std::string source = read_file(tmp.path + "/out/i18n_data.cpp");
  EXPECT_NE(header.find("constexpr int kLangCount = 2;"), std::string::npos);
  EXPECT_NE(header.find("constexpr int kKeyCount = 6;"), std::string::npos);

  // The keys, written out of order in en.txt, come out sorted.
  const char* const order[] = {"\"btn.ok\"", "\"empty.text\"", "\"greet.night\"", "\"menu.quit\"",
                               "\"profile.delete_ask\"", "\"quote.test\""};
  size_t keys = source.find("KEYS[kKeyCount] = {");
  ASSERT_NE(keys, std::string::npos);
  size_t at = keys;
  for (const char* key : order) {
    size_t next = source.find(key, at);
    EXPECT_NE(next, std::string::npos) << key;
    at = next;
  }

  // Quotes and backslashes are escaped, other characters kept; a key without a text is nullptr.
  for (const char* literal : {"\"Say \\\"hi\\\" \\\\o/\",  // quote.test", "\"Sag „hallo“ \\\\o/\",  // quote.test",
                              "\"Das Profil „{1}“ löschen?\",  // profile.delete_ask",
                              "nullptr,  // menu.quit", "\"\",  // empty.text",
                              "{\"de\", \"Deutsch\", false, VALUES_de}"})
    EXPECT_NE(source.find(literal), std::string::npos) << literal;
}

// The real catalog is complete: a build folder configured without the strict check still notices a gap.
TEST(GenCatalog, TheCatalogPassesTheStrictCheck) {
  ScratchDir tmp;
  RunResult r = run("/usr/bin/python3",
                    {GLIMMERPINE_SOURCE_DIR "/scripts/gen_catalog.py", "--strict", GLIMMERPINE_SOURCE_DIR "/data/i18n",
                     tmp.path + "/out"},
                    {{"PATH", "/usr/bin:/bin"}}, tmp.path, 30);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}
