// Program entry: the locale, the command-line modes and the interactive start.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>
#include <sys/stat.h>

#include "app/app.h"
#include "core/con.h"
#include "core/i18n.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/version.h"
#include "desktop/single.h"
#include "render/text.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "scene/units.h"
#include "selftest/selftest.h"
#include "sound/sfx.h"

namespace {

void setup_locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || (std::strcmp(codeset, "UTF-8") != 0 && std::strcmp(codeset, "utf8") != 0)) {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
      if (std::setlocale(LC_CTYPE, name)) break;
  }
  // Our files and texts always carry numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
}

void print_version() { con::printf("%s %s (Build %s)\n", kProductName, kVersion, kBuild); }

void print_help() {
  con::printf(
      "%s %s (Build %s)\n"
      "\n"
      "  %s                         der Baum auf dem Desktop (Rechtsklick: Menue)\n"
      "  --render-icon <datei.png> <n>        App-Symbol n x n schreiben\n"
      "  --render-tree <datei.png> <hoehe> [saat] [schnee 0..1]   ganzes Bild schreiben\n"
      "  --render-sounds <ordner>             Klaenge als WAV\n"
      "  --selftest                           Einstellungen, Verschluesselung, Schriften, Kataloge\n"
      "  --version\n",
      kProductName, kVersion, kBuild, kProductName);
}

// A render size: a decimal integer with leading blanks and a sign, the rest ignored, no digits giving 0.
// A value too large for an int reads as out of range instead of overflowing.
long read_size(const char* text) {
  errno = 0;
  long v = std::strtol(text, nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return -1;
  return v;
}

// The low 32 bits of an unsigned decimal (leading blanks and a sign allowed, the rest ignored), so a seed
// of any length reads the same on every machine; no digits give 0.
unsigned read_seed(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint32_t v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) v = v * 10u + static_cast<uint32_t>(*text - '0');
  return negative ? 0u - v : v;
}

// An override from the environment: unset or empty means none.
bool env_int(const char* name, int* value) {
  const char* text = std::getenv(name);
  if (!text || !*text) return false;
  long v = std::strtol(text, nullptr, 10);
  *value = static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
  return true;
}

int render_mode(int argc, char** argv) {
  long size = read_size(argv[3]);
  if (size < 16 || size > 4096) {
    print_help();
    return 2;
  }
  tree::init(argc > 4 ? read_seed(argv[4]) : scene::kDefaultSeed);
  tree::Options options;  // the render defaults: the tree with snow, presents and the gold star
  env_int("ZORV_TOPPER", &options.topper);
  env_int("ZORV_MOTIF", &options.motif);
  tree::set_options(options);
  if (argc > 5) {
    // A snow amount that is no finite number counts as not given.
    double snow = std::strtod(argv[5], nullptr);
    if (std::isfinite(snow)) tree::set_snow(static_cast<float>(snow));
  }
  const bool icon = std::strcmp(argv[1], "--render-icon") == 0;
  const int height = static_cast<int>(size);
  const int width = icon ? height : static_cast<int>(static_cast<float>(height) * scene::kWidth / scene::kTreeHeight);
  if (tree::write_png(argv[2], width, height, icon)) return 0;
  con::eprintf("PNG nicht geschrieben: %s\n", argv[2]);
  return 1;
}

// Runs on without settings and log when the configuration folder cannot be made (a file in its place), but
// says so once.
void check_config_folder() {
  const std::string dir = paths::config_dir();
  struct stat st {};
  int err = ::stat(dir.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (err != 0)
    con::eprintf("%s: Einstellungen und Protokoll nicht verfuegbar: %s ist kein Ordner (%s)\n", kProductName,
                 dir.c_str(), std::strerror(err));
}

// The decoration itself: the one instance per configuration folder, log, settings and language, fonts,
// then the shell. A second start hands its request over before it reads or touches any settings file, and
// the first reads them once, after its log is open, so a file set aside is always logged.
int interactive() {
  check_config_folder();
  if (!single::acquire()) {
    const bool handed = single::forward(single::Request{"show", {}});
    con::eprintf("%s laeuft bereits%s\n", kProductName, handed ? " \u2014 der Baum kommt nach vorn" : "");
    return handed ? 0 : 1;
  }
  logger::init(paths::config_dir(), kProductName);
  logger::info(std::string(kProductName) + " " + kVersion + " Build " + kBuild + " (" + paths::package_kind() + ")");
  Settings stored;
  settings::load(&stored);
  i18n::set_language(stored.language.empty() ? paths::system_language() : stored.language);
  if (!text::init()) {
    logger::error("Schriften nicht ladbar");
    logger::shutdown();
    return 1;
  }
  text::set_language(i18n::language());
  int result = app::run(stored);
  text::shutdown();
  logger::shutdown();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  setup_locale();
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--version") {
    print_version();
    return 0;
  }
  if (mode == "--help" || mode == "-h") {
    print_help();
    return 0;
  }
  if (mode == "--selftest") return selftest_main();
  if (mode == "--render-sounds" && argc > 2) {
    int result = sfx::render_all(argv[2]);
    if (result != 0) con::eprintf("WAV nicht geschrieben: %s\n", argv[2]);
    return result;
  }
  if ((mode == "--render-icon" || mode == "--render-tree") && argc > 3) return render_mode(argc, argv);
  return interactive();
}
