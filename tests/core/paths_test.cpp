// The configuration folder, the former folder's move, the language, the package kind and the licence file.
#include "core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::in_child;
using testing_support::ScratchDir;

namespace {

// A variable that the paths unit reads has to be listed here. Otherwise a value from the shell
// that started the tests would leak into the cases.
const char* const kEnvNames[] = {"XDG_CONFIG_HOME", "HOME", "ZORV_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                 "LANG", "SNAP", "FLATPAK_ID", "APPDIR", "SNAP_REAL_HOME"};

// In a child process: clear the variables above, then set `env`.
void set_env(const std::map<std::string, std::string>& env) {
  // Clearing comes first, so an empty map leaves each listed name unset. A name mapped to "" is
  // set but empty, which is a different case for the code under test.
  for (const char* n : kEnvNames) ::unsetenv(n);
  for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
}

// Returns the permission bits, or -1 when stat fails, so a missing folder cannot pass for one with
// mode 0700. Failure texts print the value in decimal: 0700 shows up as 448.
int mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

}  // namespace

TEST(Paths, ConfigDirChoosesFolderAndCreatesEveryPartWith0700) {
  ScratchDir tmp;
  const std::string t = tmp.path;
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string expected;             // relative results are checked against the working folder
    std::vector<std::string> created; // each must exist with mode 0700
  };
  // The rows show the order of choice: XDG_CONFIG_HOME, then .config under HOME, then a dot folder
  // in the working folder. A relative XDG_CONFIG_HOME is used as it stands, and missing parents
  // are created too, even HOME itself.
  const Case cases[] = {
      {"XDG_CONFIG_HOME wins", {{"XDG_CONFIG_HOME", t + "/x/cfg"}, {"HOME", t + "/h"}}, t + "/x/cfg/Glimmerpine",
       {t + "/x", t + "/x/cfg", t + "/x/cfg/Glimmerpine"}},
      {"empty XDG_CONFIG_HOME is unset", {{"XDG_CONFIG_HOME", ""}, {"HOME", t + "/h"}},
       t + "/h/.config/Glimmerpine", {t + "/h", t + "/h/.config", t + "/h/.config/Glimmerpine"}},
      {"neither gives a relative folder", {}, ".Glimmerpine", {t + "/.Glimmerpine"}},
      {"one-character folders are created", {{"XDG_CONFIG_HOME", "a/b"}}, "a/b/Glimmerpine",
       {t + "/a", t + "/a/b", t + "/a/b/Glimmerpine"}},
  };
  for (const Case& c : cases) {
    // Folders left by an earlier row would hide whether this call creates them, and with which
    // mode.
    fs::remove_all(t + "/x");
    fs::remove_all(t + "/h");
    fs::remove_all(t + "/a");
    fs::remove_all(t + "/.Glimmerpine");
    // The environment and the working folder belong to the whole process. Changing them in a child
    // keeps one row from affecting the next.
    std::string failure = in_child([&]() -> std::string {
      set_env(c.env);
      // The relative results resolve against the scratch folder, which is where `created` looks
      // for them by absolute path.
      if (::chdir(t.c_str()) != 0) return "chdir";
      std::string got = paths::config_dir();
      if (got != c.expected) return "got " + got;
      for (const auto& p : c.created)
        if (mode_of(p) != 0700) return p + " has mode " + std::to_string(mode_of(p));
      return "";
    });
    EXPECT_EQ(failure, "") << c.name;
  }
}

TEST(Paths, FormerFolderIsMovedOnceAndOnlyWhenTheNewOneIsMissing) {
  ScratchDir tmp;
  const std::string t = tmp.path;
  // Only the former folder exists below cfg, so the call to config_dir has something to move and a
  // free name to move it to.
  fs::create_directories(t + "/cfg/Frostbough");
  testing_support::write_file(t + "/cfg/Frostbough/settings.dat", "old");
  std::string failure = in_child([&]() -> std::string {
    set_env({{"XDG_CONFIG_HOME", t + "/cfg"}});
    // The move happens inside this call. Reading the file through the returned path shows that the
    // content came along.
    std::string dir = paths::config_dir();
    if (testing_support::read_file(dir + "/settings.dat") != "old") return "not moved";
    if (fs::exists(t + "/cfg/Frostbough")) return "old folder still there";
    return "";
  });
  EXPECT_EQ(failure, "");

  // Both exist: both stay untouched.
  fs::create_directories(t + "/h/.config/Frostbough");
  fs::create_directories(t + "/h/.config/Glimmerpine");
  testing_support::write_file(t + "/h/.config/Frostbough/a", "1");
  failure = in_child([&]() -> std::string {
    set_env({{"HOME", t + "/h"}});
    // The result does not matter here; the call is made for what it might do to the two folders.
    paths::config_dir();
    if (!fs::exists(t + "/h/.config/Frostbough/a")) return "old folder touched";
    if (fs::exists(t + "/h/.config/Glimmerpine/a")) return "new folder received files";
    return "";
  });
  EXPECT_EQ(failure, "");
}

TEST(Paths, SelftestRedirectionReturnsTheFolderUnchangedAndCreatesNothing) {
  ScratchDir tmp;
  std::string target = tmp.path + "/not/there";
  std::string failure = in_child([&]() -> std::string {
    // A usable XDG_CONFIG_HOME is set as well, so the test shows that the redirection goes before
    // it and that the normal folder is not created on the side.
    set_env({{"XDG_CONFIG_HOME", tmp.path + "/cfg"}});
    paths::set_config_dir_for_selftest(target);
    if (paths::config_dir() != target) return "wrong folder";
    if (fs::exists(target) || fs::exists(tmp.path + "/cfg")) return "something was created";
    return "";
  });
  EXPECT_EQ(failure, "");
}

TEST(Paths, SystemLanguageFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  // The rows pin these rules: a value is cut at "." or "@", "C" and "POSIX" count as no language,
  // and LANGUAGE gives its first entry. With ":de" that entry is empty, so the lookup goes on to
  // LANG instead of taking "de". ZORV_LANG beats all the others, and LC_MESSAGES beats LANG.
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "de_AT.UTF-8@euro"}}, "de_AT"},
      {{{"LANGUAGE", ":de"}, {"LANG", "fr_FR.UTF-8"}}, "fr_FR"},
      {{{"LANGUAGE", "de:en"}}, "de"},
      {{{"LC_ALL", "C"}, {"LANG", "it_IT.UTF-8"}}, "it_IT"},
      {{{"LC_ALL", "C.UTF-8"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "sr_RS@latin"}}, "sr_RS"},
      {{{"ZORV_LANG", "ja"}, {"LANGUAGE", "de"}, {"LC_ALL", "fr"}, {"LC_MESSAGES", "it"}, {"LANG", "es"}}, "ja"},
      {{{"LC_MESSAGES", "pt_BR"}, {"LANG", "es"}}, "pt_BR"},
  };
  for (const Case& c : cases) {
    std::string failure = in_child([&]() -> std::string {
      set_env(c.env);
      std::string got = paths::system_language();
      return got == c.expected ? "" : "got " + got;
    });
    EXPECT_EQ(failure, "") << "expected " << c.expected;
  }
}

TEST(Paths, PackageKindAndSandbox) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* kind;
    bool sandboxed;
  };
  // SNAP goes before FLATPAK_ID, but an empty SNAP counts as unset. An AppImage has a kind of its
  // own and yet is not sandboxed.
  const Case cases[] = {
      {{}, "plain", false},
      {{{"SNAP", "/snap/x"}, {"FLATPAK_ID", "id"}}, "snap", true},
      {{{"SNAP", ""}, {"FLATPAK_ID", "id"}}, "flatpak", true},
      {{{"APPDIR", "/tmp/app"}}, "appimage", false},
  };
  for (const Case& c : cases) {
    std::string failure = in_child([&]() -> std::string {
      set_env(c.env);
      // c.kind is a plain pointer; the std::string makes this a comparison of characters, not of
      // addresses.
      if (std::string(paths::package_kind()) != c.kind) return std::string("kind ") + paths::package_kind();
      if (paths::is_sandboxed() != c.sandboxed) return "sandbox flag";
      return "";
    });
    EXPECT_EQ(failure, "") << c.kind;
  }
}

TEST(Paths, DisplayShortensOnlyTheHomeFolder) {
  std::string failure = in_child([]() -> std::string {
    set_env({{"HOME", "/home/u"}});
    // "/home/ux" starts with the characters of "/home/u" but is another folder. The home folder
    // matches only when the path ends there or goes on with a slash.
    const std::pair<const char*, const char*> rows[] = {
        {"/home/u", "~"}, {"/home/u/x", "~/x"}, {"/home/ux", "/home/ux"}, {"/home/user2", "/home/user2"},
        {"/etc/u", "/etc/u"}};
    for (auto [in, out] : rows)
      if (paths::display(in) != out) return std::string(in) + " gave " + paths::display(in);
    ::setenv("SNAP_REAL_HOME", "/real", 1);
    // HOME is still "/home/u" at this point, so "~/y" can only come from SNAP_REAL_HOME.
    if (paths::display("/real/y") != "~/y") return "SNAP_REAL_HOME not used";
    return "";
  });
  EXPECT_EQ(failure, "");
}

TEST(Paths, LicenceFileBesideTheInstalledProgram) {
  // The test program lies in <build>/tests; the lookup takes the parent of that folder as the prefix.
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  // For a program at /b/tests/prog the first parent_path gives /b/tests and the second gives /b.
  fs::path prefix = fs::path(exe).parent_path().parent_path();
  fs::path doc = prefix / "share/doc/glimmerpine/THIRD_PARTY_LICENSES.txt";
  fs::path top = prefix / "THIRD_PARTY_LICENSES.txt";
  // Both files lie in the build folder and not in a scratch folder, so a run that was cut short
  // may have left them. fs::remove accepts a missing file.
  fs::remove(doc);
  fs::remove(top);
  std::string failure = in_child([&]() -> std::string {
    set_env({});
    if (paths::third_party_licenses_file() != "") return "found a file that does not exist";
    // The file at the top is written first and stays. When the second one appears, both exist, and
    // the lookup has to choose.
    testing_support::write_file(top.string(), "x");
    if (paths::third_party_licenses_file() != top.string()) return "top of the installation not found";
    fs::create_directories(doc.parent_path());
    testing_support::write_file(doc.string(), "x");
    if (paths::third_party_licenses_file() != doc.string()) return "documentation folder not preferred";
    return "";
  });
  // Cleaning up outside the child removes the files even when the child returned early with a
  // failure.
  fs::remove(doc);
  fs::remove(top);
  fs::remove_all(prefix / "share/doc/glimmerpine");
  EXPECT_EQ(failure, "");
}
