// The command line of the real program: version and help bytes, exit codes, matching and operand counts.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/version.h"
#include "support/test_support.h"

using testing_support::program;
using testing_support::run;
using testing_support::scratch_env;
using testing_support::ScratchDir;

namespace {

const std::string kVersionLine = std::string(kProductName) + " " + kVersion + " (Build " + kBuild + ")\n";
const std::string kHelp =
    kVersionLine +
    "\n"
    "  Glimmerpine                         der Baum auf dem Desktop (Rechtsklick: Menue)\n"
    "  --render-icon <datei.png> <n>        App-Symbol n x n schreiben\n"
    "  --render-tree <datei.png> <hoehe> [saat] [schnee 0..1]   ganzes Bild schreiben\n"
    "  --render-sounds <ordner>             Klaenge als WAV\n"
    "  --selftest                           Einstellungen, Verschluesselung, Schriften, Kataloge\n"
    "  --version\n";

}  // namespace

TEST(CommandLine, VersionAndHelpAreExact) {
  ScratchDir home;
  auto env = scratch_env(home.path);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"--version"}, kVersionLine},
      {{"--version", "extra"}, kVersionLine},
      {{"--help"}, kHelp},
      {{"-h"}, kHelp},
  };
  for (const Case& c : cases) {
    auto r = run(program(), c.args, env);
    EXPECT_EQ(r.exit_code, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

TEST(CommandLine, RenderSizeOutsideTheRangeGivesHelpAndTwo) {
  ScratchDir home;
  auto env = scratch_env(home.path);
  const char* const refused[] = {"15", "4097", "0", "-20", "abc", "", "99999999999", "-99999999999",
                                 "9223372036854775808", "4294967312"};
  for (const char* size : refused) {
    for (const char* mode : {"--render-tree", "--render-icon"}) {
      auto r = run(program(), {mode, home.path + "/x.png", size}, env, home.path);
      EXPECT_EQ(r.exit_code, 2) << mode << " " << size;
      EXPECT_EQ(r.out, kHelp) << mode << " " << size;
    }
  }
}

TEST(CommandLine, OtherArgumentsStartTheInteractiveProgram) {
  // Too few operands, a different letter case or an unknown word all take the interactive road,
  // which says something on standard error and never prints the help text.
  ScratchDir home;
  auto env = scratch_env(home.path);
  env.erase("DISPLAY");
  env["SDL_VIDEO_DRIVER"] = "offscreen-none";
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--VERSION"}, {"--Help"}, {"-H"}, {"--render-sounds"}, {"--render-tree", "x.png"},
      {"--render-icon"}, {"--unknown"}, {"show"},
  };
  for (const auto& args : cases) {
    auto r = run(program(), args, env, home.path, 20);
    std::string name = args.empty() ? "(none)" : args[0];
    EXPECT_NE(r.exit_code, 2) << name;
    EXPECT_EQ(r.out.find("--render-icon"), std::string::npos) << name;
  }
}

TEST(CommandLine, NoDisplaySaysSoOnStandardErrorAndExitsOne) {
  ScratchDir home;
  auto env = scratch_env(home.path);
  env.erase("DISPLAY");
  env.erase("WAYLAND_DISPLAY");
  auto r = run(program(), {}, env, home.path, 20);
  EXPECT_EQ(r.exit_code, 1);
  // One line of ours, the last: the product, then the windowing library's own reason. (The Wayland client
  // library may complain about the runtime folder before it.)
  const std::string prefix = "Glimmerpine: SDL_Init: ";
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.back(), '\n');
  const size_t last = r.err.rfind('\n', r.err.size() - 2);
  const std::string line = r.err.substr(last == std::string::npos ? 0 : last + 1);
  EXPECT_EQ(line.rfind(prefix, 0), 0u) << r.err;
  EXPECT_GT(line.size(), prefix.size() + 1) << "the library's error is missing: " << r.err;
  EXPECT_EQ(r.err.find(prefix), r.err.rfind(prefix)) << "said twice: " << r.err;
  EXPECT_EQ(r.out, "");
}

// A file where the configuration folder belongs: the start says once that settings and log are unavailable.
TEST(CommandLine, ConfigurationPathThatCannotBeAFolderIsReportedOnce) {
  struct Row {
    const char* what;
    const char* file;  // made as a regular file below the scratch home
    const char* reason;
  } rows[] = {
      {"a file in place of the folder", "config/Glimmerpine", "Not a directory"},
      {"a file in place of its parent", "config", "Not a directory"},
  };
  for (const Row& row : rows) {
    ScratchDir home;
    auto env = scratch_env(home.path);
    env.erase("DISPLAY");
    env["SDL_VIDEO_DRIVER"] = "offscreen-none";
    std::filesystem::create_directories(home.path + "/config");
    if (std::string(row.file) == "config") std::filesystem::remove(home.path + "/config");
    testing_support::write_file(home.path + "/" + row.file, "in the way");
    auto r = run(program(), {}, env, home.path, 20);
    const std::string want = "Glimmerpine: Einstellungen und Protokoll nicht verfuegbar: " + home.path +
                             "/config/Glimmerpine ist kein Ordner (" + row.reason + ")\n";
    size_t at = r.err.find(want);
    EXPECT_NE(at, std::string::npos) << row.what << "\n" << r.err;
    EXPECT_EQ(r.err.find("nicht verfuegbar", at + want.size()), std::string::npos) << row.what << ": said twice";
  }
}
