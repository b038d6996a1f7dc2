// Paths and environment questions on Linux: configuration folder, language, package kind, licence file.
#include "core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Environment variables and file-system probes are turned into paths and short answers. config_dir
// picks a base folder, gives migrate_old a chance to rename the former folder into place, and has
// make_folders create what is still missing. The lookups further down change nothing on disk and
// fall back to a default or an empty string when they find nothing.
constexpr const char* kFolderName = "Glimmerpine";
constexpr const char* kFormerFolderName = "Frostbough";
constexpr const char* kRelativeFolder = ".Glimmerpine";
constexpr const char* kLicenceFile = "THIRD_PARTY_LICENSES.txt";
constexpr const char* kDocFolder = "share/doc/glimmerpine";
constexpr const char* kFlatpakAppId = "org.example.Glimmerpine";

std::string g_selftest_dir;

// The value of an environment variable, or "" when unset; set-but-empty counts as unset everywhere here.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Calls mkdir before each slash and once at the end, so "/a/b/c" makes "/a", "/a/b" and "/a/b/c"
// in turn. mkdir fails on parts that already exist, and that is ignored.
void make_folders(const std::string& path) {
  std::string prefix;
  auto make = [&] {
    if (!prefix.empty() && prefix != "/") ::mkdir(prefix.c_str(), 0700);
  };
  for (char c : path) {
    if (c == '/') make();
    prefix += c;
  }
  make();
}

}  // namespace

namespace paths {

std::string config_dir() {
  if (!g_selftest_dir.empty()) return g_selftest_dir;
  std::string dir;
  if (std::string xdg = env("XDG_CONFIG_HOME"); !xdg.empty()) {
    dir = xdg + "/" + kFolderName;
    // The static initialiser tries the move on the first call only. It has to run before
    // make_folders, because migrate_old gives up as soon as the new folder exists.
    static bool once = (migrate_old(xdg, dir), true);
    (void)once;
  } else if (std::string home = env("HOME"); !home.empty()) {
    dir = home + "/.config/" + kFolderName;
    static bool once = (migrate_old(home + "/.config", dir), true);
    (void)once;
  } else {
    dir = kRelativeFolder;
  }
  make_folders(dir);
  return dir;
}

void set_config_dir_for_selftest(const std::string& dir) { g_selftest_dir = dir; }

void migrate_old(const std::string& base, const std::string& new_dir) {
  std::string old_dir = base + "/" + kFormerFolderName;
  struct stat st {};
  if (::stat(new_dir.c_str(), &st) == 0) return;
  if (::stat(old_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  ::rename(old_dir.c_str(), new_dir.c_str());
}

std::string system_language() {
  for (const char* name : {"ZORV_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = env(name);
    if (v.empty()) continue;
    // "de_AT.UTF-8" becomes "de_AT", and a list such as "de:en" keeps its first entry. Where a
    // mark is absent, find returns npos and substr keeps the whole text.
    for (char cut : {':', '.', '@'}) v = v.substr(0, v.find(cut));
    // The length test drops the "C" locale, so "C.UTF-8" falls through to the next variable.
    if (v.size() >= 2 && v != "POSIX") return v;
  }
  return "en";
}

const char* package_kind() {
  if (!env("SNAP").empty()) return "snap";
  if (!env("FLATPAK_ID").empty()) return "flatpak";
  if (!env("APPDIR").empty()) return "appimage";
  return "plain";
}

bool is_sandboxed() { return !env("SNAP").empty() || !env("FLATPAK_ID").empty(); }

std::string home_dir() {
  // Inside a snap, HOME points to a folder of the snap's own, so the user's real home is asked for
  // first.
  if (std::string real = env("SNAP_REAL_HOME"); !real.empty()) return real;
  return env("HOME");
}

std::string display(const std::string& path) {
  std::string home = home_dir();
  if (home.empty() || path.compare(0, home.size(), home) != 0) return path;
  // The match must end at a folder boundary: with home "/home/a", "/home/a/x" becomes "~/x" but
  // "/home/ab/x" stays as it is.
  if (path.size() != home.size() && path[home.size()] != '/') return path;
  return "~" + path.substr(home.size());
}

std::string third_party_licenses_file() {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  std::error_code ec;
  if (!env("FLATPAK_ID").empty()) {
    fs::path folder = fs::path("/app/share/licenses") / kFlatpakAppId;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      candidates.push_back(it->path() / kLicenceFile);
  }
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two steps up lead from "/usr/bin/program" to the prefix "/usr".
    fs::path prefix = exe.parent_path().parent_path();
    candidates.push_back(prefix / kDocFolder / kLicenceFile);
    candidates.push_back(prefix / kLicenceFile);
  }
  for (const fs::path& p : candidates)
    if (fs::is_regular_file(p, ec)) return p.string();
  return "";
}

std::string unused_name(const std::string& base) {
  struct stat st {};
  // lstat does not follow links, so a dangling link also counts as a taken name.
  if (::lstat(base.c_str(), &st) != 0) return base;
  for (int n = 2; n < 1000; ++n) {
    std::string name = base + "-" + std::to_string(n);
    if (::lstat(name.c_str(), &st) != 0) return name;
  }
  return "";
}

}  // namespace paths
