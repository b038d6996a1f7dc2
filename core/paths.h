// Where things live: the configuration folder, the user's language, the package kind and the licence file.
// None of these log or report errors: a folder that cannot be made is simply not there.
#pragma once

#include <string>

namespace paths {

// The configuration folder without a trailing slash; creates every missing part with mode 0700 on each call.
std::string config_dir();
// From now on config_dir returns `dir` unchanged and creates nothing.
void set_config_dir_for_selftest(const std::string& dir);
// Moves base/Frostbough to `new_dir` when `new_dir` does not exist yet.
void migrate_old(const std::string& base, const std::string& new_dir);

std::string system_language();   // never empty; "en" when nothing usable is set
const char* package_kind();      // "snap", "flatpak", "appimage" or "plain"
bool is_sandboxed();             // snap or Flatpak
std::string home_dir();          // or ""
std::string display(const std::string& path);  // a leading home folder shown as "~"
std::string third_party_licenses_file();       // or "" when none exists
// The first of `base`, `base`-2 ... `base`-999 at which nothing stands, or "" when all are taken: the name
// for setting a file aside without destroying an earlier one.
std::string unused_name(const std::string& base);

}  // namespace paths
