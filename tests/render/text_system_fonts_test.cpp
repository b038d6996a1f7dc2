// System fonts for characters no built-in font has: which files qualify, in which order they are tried,
// the bound of 24 opened faces, and that a found face sets the character. The font folders are scanned
// once per process, so each case runs in a fresh process of this test program with a scratch HOME whose
// font folder sorts before the system's ("/tmp/..." before "/usr/...").
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/logger.h"
#include "render/text.h"
#include "render/text_internal.h"
#include "support/test_support.h"

namespace {

// Every font file the engine opened from the disk in this process, in order.
std::vector<std::string> g_opened;

}  // namespace

extern "C" FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
  using Real = FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "FT_New_Face"));
  g_opened.push_back(path);
  return real(library, path, index, face);
}

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

const std::string kNoto = "/usr/share/fonts/truetype/noto/";
const char* kRunic = "\u16A0";  // in NotoSansRunic, in no built-in font

std::string user_fonts() { return std::string(std::getenv("HOME")) + "/.local/share/fonts/"; }

size_t opened_below(const std::string& folder) {
  size_t n = 0;
  for (const std::string& path : g_opened) n += path.rfind(folder, 0) == 0;
  return n;
}

// Runs one DISABLED_ case of this program in a fresh process with HOME = home.
void run_case(const std::string& name, const std::string& home) {
  auto env = testing_support::scratch_env(home);
  testing_support::RunResult r = testing_support::run(
      "/proc/self/exe", {"--gtest_also_run_disabled_tests", "--gtest_filter=SystemFontCase.DISABLED_" + name}, env);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

// The user's fonts are tried first only when their path sorts before the system folders.
bool sorts_first(const std::string& home) { return home < "/usr/share/fonts"; }

void copy(const std::string& from, const std::string& to) {
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// --- the cases, each in its own process ---

TEST(SystemFontCase, DISABLED_NamesThatQualify) {
  ASSERT_TRUE(text::init());
  std::vector<text::Glyph> glyphs;
  int ascender = 0, descender = 0;
  text::shape(kRunic, 20, false, &glyphs, &ascender, &descender);
  ASSERT_EQ(glyphs.size(), 1u);
  // Only the file named like DejaVu Sans qualifies: the others carry "Bold" or "Italic", an upper-case
  // extension, or neither a wide-coverage name nor "Noto".
  ASSERT_GE(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], user_fonts() + "DejaVuSans.ttf");
  EXPECT_EQ(opened_below(user_fonts()), 1u);
  EXPECT_TRUE(glyphs[0].face->is_system);
  EXPECT_EQ(glyphs[0].face->name, user_fonts() + "DejaVuSans.ttf");
  EXPECT_NE(glyphs[0].index, 0u);
  bool logged = false;
  for (const std::string& line : logger::tail(10)) {
    logged |= line.find("INFO  Ersatzschrift vom System: " + user_fonts() + "DejaVuSans.ttf") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  // The coverage check asks the built-in fonts only.
  EXPECT_FALSE(text::covers(kRunic, nullptr));
  // A found face is kept: the next text finds it without opening anything.
  size_t before = g_opened.size();
  EXPECT_GT(text::render("\u16A0\u16A2", 20, true).w, 10);
  EXPECT_EQ(g_opened.size(), before);
}

TEST(SystemFontCase, DISABLED_AtMost24FacesEver) {
  ASSERT_TRUE(text::init());
  text::Bitmap first = text::render("\uE000", 20, false);  // private use: no font here has it
  EXPECT_GT(first.w, 3);
  ASSERT_EQ(g_opened.size(), 24u);
  // Tried in byte order of their paths: Symbols-00 .. Symbols-23; Symbols-24 .. 29 never.
  for (size_t i = 0; i < g_opened.size(); ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "Symbols-%02zu.ttf", i);
    EXPECT_EQ(g_opened[i], user_fonts() + name);
  }
  text::render("\uE001 \u16A0", 20, false);
  EXPECT_EQ(g_opened.size(), 24u);  // later calls open no more
}

// --- the tests that start them ---

TEST(SystemFonts, OnlyQualifyingNamesAreTried) {
  ScratchDir home;
  const std::string fonts = home.path + "/.local/share/fonts/";
  const std::string runic = kNoto + "NotoSansRunic-Regular.ttf";
  if (!fs::exists(runic)) GTEST_SKIP() << runic << " is not installed";
  if (!sorts_first(home.path)) GTEST_SKIP() << "the scratch folder sorts after the system's fonts";
  // All hold the character; those that must not qualify sort before the one that does.
  for (const char* name : {"A-Symbols-Bold.ttf", "A-SymbolsItalic.ttf", "A-Symbols.TTF", "A-Symbols.otf2",
                           "A-DejaVuSansMono.ttf", "A-Plain.ttf", "DejaVuSans.ttf"}) {
    copy(runic, fonts + name);
  }
  run_case("NamesThatQualify", home.path);
}

TEST(SystemFonts, NoMoreThan24FacesAreOpened) {
  ScratchDir home;
  const std::string fonts = home.path + "/.local/share/fonts/";
  if (!sorts_first(home.path)) GTEST_SKIP() << "the scratch folder sorts after the system's fonts";
  for (int i = 29; i >= 0; --i) {  // written backwards: the order tried is the sorted one
    char name[32];
    std::snprintf(name, sizeof name, "Symbols-%02d.ttf", i);
    copy(kNoto + "NotoSans-Regular.ttf", fonts + name);
  }
  run_case("AtMost24FacesEver", home.path);
}

}  // namespace
