// Starting the text engine when a built-in font cannot be read: the failure is reported, and stays reported.
#include "render/text.h"

#include <cstring>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/logger.h"
#include "render/embedded.h"

namespace {

// The built-in file that FreeType is made to reject; empty for none.
std::string g_unreadable;

}  // namespace

// Stands in for FreeType's own function in this test program and hands every other call on to it.
extern "C" FT_Error FT_New_Memory_Face(FT_Library library, const FT_Byte* base, FT_Long size, FT_Long index,
                                       FT_Face* face) {
  using Real = FT_Error (*)(FT_Library, const FT_Byte*, FT_Long, FT_Long, FT_Face*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "FT_New_Memory_Face"));
  if (!g_unreadable.empty() && base == embedded::get(g_unreadable.c_str()).data) return FT_Err_Unknown_File_Format;
  return real(library, base, size, index, face);
}

namespace {

bool logged(const std::string& line) {
  for (const std::string& l : logger::tail(20)) {
    if (l.find(line) != std::string::npos) return true;
  }
  return false;
}

class TextInit : public ::testing::Test {
 protected:
  void TearDown() override {
    g_unreadable.clear();
    text::shutdown();
  }
};

TEST_F(TextInit, UnreadableRegularFontFailsEveryInitUntilShutdown) {
  text::shutdown();
  g_unreadable = "NotoSansThai-Regular.ttf";
  EXPECT_FALSE(text::init());
  EXPECT_TRUE(logged("FEHLER FreeType kann die Schrift nicht lesen: NotoSansThai-Regular.ttf"));
  EXPECT_FALSE(text::init());  // once reported success here, with no chain behind it
  EXPECT_EQ(text::render("abc", 20, false).w, 0);
  EXPECT_EQ(text::measure("abc", 20, false), 0);

  g_unreadable.clear();
  EXPECT_FALSE(text::init());  // the outcome holds until shutdown
  text::shutdown();
  EXPECT_TRUE(text::init());
  EXPECT_GT(text::render("abc", 20, false).w, 3);
}

TEST_F(TextInit, UnreadableBoldFontFailsButKeepsTheRegularChain) {
  text::shutdown();
  g_unreadable = "NotoSans-Bold.ttf";
  EXPECT_FALSE(text::init());
  EXPECT_FALSE(text::init());
  EXPECT_TRUE(logged("FreeType kann die Schrift nicht lesen: NotoSans-Bold.ttf"));
  // Without the bold face, bold text is set in the regular faces and emboldened.
  EXPECT_GT(text::measure("abc", 20, true), text::measure("abc", 20, false));
  std::string missing;
  EXPECT_TRUE(text::covers("abc", &missing));
}

}  // namespace
