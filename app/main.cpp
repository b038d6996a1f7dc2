// Program entry: the locale, the command-line modes and the interactive start.
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>

#include "app/app.h"
#include "core/con.h"
#include "core/i18n.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/version.h"
#include "desktop/single.h"
#include "render/text.h"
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

// A mode whose subsystem is not part of this build yet: say so and fail, never pretend success.
int unavailable(const char* mode) {
  con::eprintf("%s: %s is not available in this build\n", kProductName, mode);
  return 1;
}

// A render size: a decimal integer with leading blanks and a sign, the rest ignored, no digits giving 0.
// A value too large for an int reads as out of range instead of overflowing.
long read_size(const char* text) {
  errno = 0;
  long v = std::strtol(text, nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return -1;
  return v;
}

int render_mode(int argc, char** argv) {
  long size = read_size(argv[3]);
  if (size < 16 || size > 4096) {
    print_help();
    return 2;
  }
  // The seed (low 32 bits of an unsigned decimal) and the snow amount (a non-finite one counts as absent)
  // are read here once the scene exists.
  (void)argc;
  return unavailable(argv[1]);
}

// The decoration itself: language, the one instance per configuration folder, log, fonts, then the shell.
int interactive() {
  Settings stored;
  settings::load(&stored);
  i18n::set_language(stored.language.empty() ? paths::system_language() : stored.language);
  if (!single::acquire()) {
    const bool handed = single::forward(single::Request{"show", {}});
    con::eprintf("%s laeuft bereits%s\n", kProductName, handed ? " \u2014 der Baum kommt nach vorn" : "");
    return handed ? 0 : 1;
  }
  logger::init(paths::config_dir(), kProductName);
  logger::info(std::string(kProductName) + " " + kVersion + " Build " + kBuild + " (" + paths::package_kind() + ")");
  if (!text::init()) {
    logger::error("Schriften nicht ladbar");
    logger::shutdown();
    return 1;
  }
  text::set_language(i18n::language());
  int result = app::run();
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
  if (mode == "--selftest") return unavailable("--selftest");
  if (mode == "--render-sounds" && argc > 2) {
    int result = sfx::render_all(argv[2]);
    if (result != 0) con::eprintf("WAV nicht geschrieben: %s\n", argv[2]);
    return result;
  }
  if ((mode == "--render-icon" || mode == "--render-tree") && argc > 3) return render_mode(argc, argv);
  return interactive();
}
