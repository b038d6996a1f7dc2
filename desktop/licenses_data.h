// The components that the licences window lists: what the program carries (group 0) and what it uses
// from the system (group 1), with the versions this build found. THIRD_PARTY_LICENSES.txt follows it.
#pragma once

#include "licenses_versions.h"

namespace licenses_data {

constexpr int kCarried = 0;
constexpr int kFromSystem = 1;

struct Entry {
  int group;
  const char* name;
  const char* version;  // empty for none
  const char* license;
  const char* link;     // the project's home page
};

// Rows of one group stand together, group 0 first.
inline constexpr Entry kEntries[] = {
    {kCarried, "SDL 3", licenses_versions::kSdl, "zlib", "https://libsdl.org"},
    {kCarried, "plutovg", licenses_versions::kPlutovg, "MIT; rasterizer after FreeType (FTL)",
     "https://github.com/sammycage/plutovg"},
    {kCarried, "SheenBidi", licenses_versions::kSheenBidi, "Apache-2.0", "https://github.com/Tehreer/SheenBidi"},
    {kCarried, "Noto Sans (font)", licenses_versions::kNotoCore, "OFL-1.1", "https://notofonts.github.io"},
    {kCarried,
     "Noto Sans Arabic, Armenian, Bengali, Devanagari, Ethiopic, Georgian, Gujarati, Gurmukhi, Hebrew, Kannada, "
     "Khmer, Lao, Malayalam, Myanmar, Sinhala, Tamil, Telugu, Thai (fonts)",
     licenses_versions::kNotoCore, "OFL-1.1", "https://notofonts.github.io"},
    {kCarried, "Noto Sans CJK SC/TC/JP/KR (font subsets)", licenses_versions::kNotoCjk, "OFL-1.1",
     "https://github.com/notofonts/noto-cjk"},
    {kFromSystem, "FreeType", licenses_versions::kFreeType, "FTL (FreeType License)", "https://freetype.org"},
    {kFromSystem, "HarfBuzz", licenses_versions::kHarfBuzz, "MIT (Old MIT)", "https://harfbuzz.github.io"},
    {kFromSystem, "libsodium", licenses_versions::kSodium, "ISC", "https://libsodium.org"},
    {kFromSystem, "libpng", licenses_versions::kPng, "libpng-2.0", "http://www.libpng.org/pub/png/libpng.html"},
    {kFromSystem, "GTK 3 (dialogs)", licenses_versions::kGtk, "LGPL-2.1-or-later", "https://www.gtk.org"},
    {kFromSystem, "GLib / GIO (dialogs)", licenses_versions::kGlib, "LGPL-2.1-or-later",
     "https://gitlab.gnome.org/GNOME/glib"},
};

}  // namespace licenses_data
