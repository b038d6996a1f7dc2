// The self-test as a user runs it: the real program with scratch folders and no display, its lines, exit
// status and folder; runs without a usable temporary folder or without room for files; and the seal
// check and the band's pass rule fed with inputs that must fail.
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/save_crypt.h"
#include "selftest/selftest_internal.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::in_child;
using testing_support::program;
using testing_support::read_file;
using testing_support::run;
using testing_support::scratch_env;
using testing_support::ScratchDir;
using testing_support::write_file;

namespace {

constexpr double kTimeoutS = 100;

// No display: the self-test needs none.
std::map<std::string, std::string> env_for(const std::string& home) {
  auto env = scratch_env(home);
  env.erase("DISPLAY");
  env.erase("XAUTHORITY");
  return env;
}

std::vector<std::string> lines_of(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  if (start < out.size()) lines.push_back(out.substr(start));
  return lines;
}

// Every path below a folder, relative to it.
std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    out.insert(fs::relative(it->path(), dir).string());
  return out;
}

int number_in(const std::string& line, const std::regex& re) {
  std::smatch m;
  return std::regex_search(line, m, re) ? std::stoi(m[1]) : -1;
}

// The shape of each line of a passing run, in order; (\d+) captures a value checked below.
const char* const kPassingLines[] = {
    R"(Selbsttest in (.*)/frostling-selftest-\d+-[A-Za-z0-9]{6})",
    R"(  ok    eingebettete Schriften laden)",
    R"(  ok    Text rastern \(Breite (\d+)\))",
    R"(  ok    gemischte Richtung setzen \(Bidi\))",
    R"(  ok    Schriften decken alle 83 Sprachen und Sprachnamen)",
    R"(  ok    Gegenprobe: fehlendes Zeichen wird erkannt \(U\+16A0\))",
    R"(  ok    Schrift hat die Sonderzeichen der Oberflaeche)",
    R"(  ok    Bild des Baums gerechnet)",
    R"(  ok    Stern deckend)",
    R"(  ok    Schein des Sterns rund \(oberste Zeilen frei\))",
    R"(  ok    Baum deckend)",
    R"(  ok    Ecken und Seiten durchsichtig \(nichts ausser dem Baum\))",
    R"(  ok    Saatwert bestimmt die Anordnung \(gleich bleibt gleich, anders wird anders\))",
    R"(  ok    Geschenke abschaltbar \((\d+) Pixel anders\))",
    R"(  ok    links oben frei, Schnee an \(0 Pixel\))",
    R"(  ok    links oben frei, Schnee aus \(0 Pixel\))",
    R"(  ok    Kugel aufhaengen findet Platz \(schlechteste Saat: (\d+) von 10\))",
    R"(  ok    alle Kugeln abgenommen: bleibt nach dem Laden so)",
    R"(  ok    Grussband in der Eingabe-Form, Ueber-Bild ohne Band)",
    R"(  ok    Einstellungen speichern)",
    R"(  ok    Einstellungen nicht im Klartext)",
    R"(  ok    Einstellungen Rundreise \(alle Felder\))",
    R"(  ok    Motiv-Optionen Rundreise)",
    R"(  ok    Dialoglage, Abend und Schnee gemerkt)",
    R"(  ok    Profile speichern)",
    R"(  ok    Profile Rundreise \(aktives Profil, Name ohne Trennzeichen\))",
    R"(  ok    Profil wechseln bringt Schmuck, Geschenke und Lichter zurueck)",
    R"(  ok    langer Profilname gekuerzt, kein Profil verrutscht)",
    R"(  ok    Werte ausserhalb des Bereichs verworfen)",
    R"(  ok    Standard: nicht ueber allen Fenstern)",
    R"(  ok    gebrochenes Siegel beiseitegelegt)",
    R"(Festtage)",
    R"(  ok    Chanukka: 25 Kislev 2024-2030 wie Hebcal)",
    R"(  ok    Chanukka 2026: Abende 1-8 vom 4\.12\. abends bis 12\.12\.)",
    R"(  ok    Ramadan 2027 ab 8\.2\., Eid 2026 am 20\.3\.)",
    R"(  ok    Weihnachten 24\.-26\.12\.)",
    R"(  ok    Geschenke ausgepackt ab Heiligabend 18 Uhr bis 26\.12\.)",
    R"(  ok    Silvester/Neujahr, Feuerwerk 23:58-0:19)",
    R"(  ok    Diwali 2026 am 8\.11\.)",
    R"(  ok    Mondneujahr 2027 \(Ziege\) 6\.2\. bis Laternenfest 20\.2\.)",
    R"(  ok    Gruss nur zum gewaehlten Motiv)",
    R"(Grussband in allen Sprachen)",
    R"(        ohne Zusatz je Hoehe 110/155/226/420/1000 px: \d+/\d+/0/0/0)",
    R"(        ohne Band je Hoehe 110/155/226/420/1000 px: \d+/\d+/0/0/0)",
    R"(  ok    alle 10375 Gruesse passen \((\d+) mehrzeilig, (\d+) ohne Zusatz\))",
    R"(Selbsttest bestanden \(0 Fehler\))",
};

// The checks that need the run's own folder: saving, reading back, profiles and the seal.
const std::set<std::string> kFolderChecks = {
    "Einstellungen speichern",
    "Einstellungen nicht im Klartext",
    "Einstellungen Rundreise (alle Felder)",
    "Motiv-Optionen Rundreise",
    "Dialoglage, Abend und Schnee gemerkt",
    "Profile speichern",
    "Profile Rundreise (aktives Profil, Name ohne Trennzeichen)",
    "Profil wechseln bringt Schmuck, Geschenke und Lichter zurueck",
    "langer Profilname gekuerzt, kein Profil verrutscht",
    "gebrochenes Siegel beiseitegelegt",
};

// Labels of the "FEHL" lines; every other result line must be "ok".
std::set<std::string> failed_labels(const std::vector<std::string>& lines, std::string* stray) {
  std::set<std::string> failed;
  for (const std::string& line : lines) {
    if (line.rfind("  FEHL  ", 0) == 0) failed.insert(line.substr(8));
    else if (line.rfind("  ", 0) == 0 && line.rfind("  ok    ", 0) != 0 && line.rfind("        ", 0) != 0)
      *stray += line + "\n";
  }
  return failed;
}

TEST(Selftest, PassingRunPrintsEveryCheckAndLeavesNothingBehind) {
  ScratchDir home;
  auto env = env_for(home.path);
  write_file(home.path + "/config/keep.txt", "mine");
  const std::set<std::string> before = listing(home.path);

  auto r = run(program(), {"--selftest"}, env, home.path, kTimeoutS);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), std::size(kPassingLines)) << r.out;
  std::smatch m;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], m, std::regex(kPassingLines[i]))) << "line " << i + 1 << ": " << lines[i];

  ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(kPassingLines[0])));
  EXPECT_EQ(m[1], fs::path(env["TMPDIR"]).string());
  EXPECT_GT(number_in(lines[2], std::regex(R"(Breite (\d+))")), 50);
  EXPECT_GT(number_in(lines[13], std::regex(R"(\((\d+) Pixel)")), 200);
  int worst = number_in(lines[16], std::regex(R"(Saat: (\d+))"));
  EXPECT_GT(worst, 2);
  EXPECT_LE(worst, 10);
  int multi = number_in(lines[44], std::regex(R"(\((\d+) mehrzeilig)"));
  EXPECT_GT(multi, 0);
  EXPECT_LT(multi, 10375);

  // The folder of the run is gone, nothing else was written: no log, no configuration folder.
  EXPECT_EQ(listing(home.path), before);
  EXPECT_EQ(read_file(home.path + "/config/keep.txt"), "mine");
}

TEST(Selftest, TwoRunsPrintTheSameLinesButTheFirst) {
  ScratchDir home;
  auto env = env_for(home.path);
  auto first = run(program(), {"--selftest"}, env, home.path, kTimeoutS);
  auto second = run(program(), {"--selftest"}, env, home.path, kTimeoutS);
  std::vector<std::string> a = lines_of(first.out), b = lines_of(second.out);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a[0], b[0]) << "two runs share one folder name";
  for (size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
}

// Without a place for its folder the run still makes every check, fails those that need the folder, and
// ends with the failure line; nothing crashes and nothing lands in the user's folders.
TEST(Selftest, NoUsableTemporaryFolderFailsTheFolderChecksOnly) {
  ScratchDir home;
  write_file(home.path + "/a-file", "x");
  const std::string places[] = {"/proc", home.path + "/a-file", home.path + "/missing"};
  for (const std::string& tmpdir : places) {
    auto env = env_for(home.path);
    env["TMPDIR"] = tmpdir;
    const std::set<std::string> before = listing(home.path);
    auto r = run(program(), {"--selftest"}, env, home.path, kTimeoutS);
    EXPECT_EQ(r.exit_code, 1) << tmpdir << "\n" << r.out << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), std::size(kPassingLines)) << tmpdir << "\n" << r.out;
    std::string stray;
    EXPECT_EQ(failed_labels(lines, &stray), kFolderChecks) << tmpdir;
    EXPECT_EQ(stray, "") << tmpdir;
    EXPECT_EQ(lines.back(), "SELBSTTEST FEHLGESCHLAGEN (10 Fehler)") << tmpdir;
    EXPECT_NE(r.err.find("Selbsttest: "), std::string::npos) << tmpdir << ": the cause is not named";
    EXPECT_EQ(listing(home.path), before) << tmpdir;
  }
}

// A run that may write no byte to any file: its saves fail, so the checks that read them back and the
// seal check must fail too, and the failed run keeps its folder for a look.
TEST(Selftest, NoRoomForFilesFailsTheFolderChecksAndKeepsTheFolder) {
  ScratchDir home;
  auto env = env_for(home.path);
  auto r = run("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" --selftest", program()}, env, home.path,
               kTimeoutS);
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  std::vector<std::string> lines = lines_of(r.out);
  ASSERT_FALSE(lines.empty());
  std::string stray;
  EXPECT_EQ(failed_labels(lines, &stray), kFolderChecks) << r.out;
  EXPECT_EQ(lines.back(), "SELBSTTEST FEHLGESCHLAGEN (10 Fehler)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, std::regex("Selbsttest in (.*)")));
  EXPECT_TRUE(fs::is_directory(m[1].str() + "/config")) << "a failed run keeps its folder";
  EXPECT_EQ(fs::path(m[1].str()).parent_path(), fs::path(env["TMPDIR"]));
}

// The seal check reads what the load did, so each broken case below must fail.
TEST(Selftest, SealCheckPassesOnlyWhenTheFlippedFileWasSetAside) {
  struct Case {
    const char* what;
    bool aside_before;  // a file set aside earlier lies in the folder
    size_t length;      // 0: a whole sealed settings text
    bool folder;        // the configuration folder exists
    bool passes;
  };
  const Case cases[] = {
      {"a whole sealed file", false, 0, true, true},
      {"bytes that are no container at all are set aside too", false, 60, true, true},
      {"shorter than a sealed empty text", false, 44, true, false},
      {"nothing read", false, 1, true, false},
      {"a file set aside earlier", true, 0, true, false},
      {"no folder to write to", false, 0, false, false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::string failure = in_child([&]() -> std::string {
      const std::string config = dir.path + (c.folder ? "" : "/missing");
      paths::set_config_dir_for_selftest(config);
      std::string input = c.length == 0 ? savecrypt::encrypt("v=1\nlights=3\n") : std::string(c.length - 1, 'Z');
      const std::string earlier = "set aside before";
      if (c.aside_before) write_file(config + "/settings.dat.manipuliert", earlier);
      bool passed = selftest::seal_set_aside(config, input);
      if (passed != c.passes) return std::string(passed ? "passed" : "failed");
      const std::string aside = read_file(config + "/settings.dat.manipuliert");
      if (c.aside_before && aside != earlier) return std::string("the earlier file was replaced");
      if (c.passes) {
        std::string flipped = input;
        flipped[flipped.size() - 3] ^= 1;
        if (aside != flipped) return std::string("the set-aside file does not hold the flipped bytes");
        if (fs::exists(config + "/settings.dat")) return std::string("the broken file is still in place");
      }
      if (!c.passes && !c.aside_before && fs::exists(config + "/settings.dat"))
        return std::string("wrote a file although it failed");
      return std::string();
    });
    EXPECT_EQ(failure, "") << c.what;
  }
}

// Below 200 pixels a band may drop what follows " · " or stay away; from 200 on the whole greeting fits.
TEST(Selftest, BandPassRuleByHeight) {
  tree::BandLayout whole;
  whole.lines = {"Frohe Weihnachten"};
  whole.fits = true;
  tree::BandLayout shortened = whole;
  shortened.shortened = true;
  tree::BandLayout none;
  tree::BandLayout lines_but_no_fit;
  lines_but_no_fit.lines = {"zu lang"};
  struct Case {
    const char* what;
    const tree::BandLayout& layout;
    bool passes[selftest::kHeightCount];  // at 110, 155, 226, 420, 1000
  };
  const Case cases[] = {
      {"the whole greeting", whole, {true, true, true, true, true}},
      {"only the part before the dot", shortened, {true, true, false, false, false}},
      {"no band at all", none, {true, true, false, false, false}},
      {"lines that do not fit", lines_but_no_fit, {false, false, false, false, false}},
  };
  for (const Case& c : cases)
    for (int k = 0; k < selftest::kHeightCount; ++k)
      EXPECT_EQ(selftest::band_passes(c.layout, selftest::kSweepHeights[k]), c.passes[k])
          << c.what << " at " << selftest::kSweepHeights[k];
}

}  // namespace
