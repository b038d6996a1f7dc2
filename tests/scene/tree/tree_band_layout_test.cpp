// The greeting band's layout with a fake measure: band heights, one to three lines, breaking of Chinese and
// Japanese text, the fallback to the text before " · ", and texts that leave no band.
#include "scene/tree/tree.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

int code_points(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Every character is 0.6 of the size wide, a line 1.25 of it high; ink covers the middle of a line.
int fake_w(const std::string& text, float px) { return static_cast<int>(std::ceil(code_points(text) * px * 0.6f)); }
int fake_lh(float px) { return static_cast<int>(std::ceil(px * 1.25f)); }
void fake_ink(const std::string& text, float px, int* top, int* bottom) {
  bool ink = text.find_first_not_of(' ') != std::string::npos;
  *top = ink ? static_cast<int>(0.2f * fake_lh(px)) : 0;
  *bottom = ink ? static_cast<int>(0.8f * fake_lh(px)) : 0;
}

tree::BandLayout layout(const std::string& text, float w, float h) {
  return tree::band_layout(text, w, h, fake_w, fake_lh, fake_ink);
}

std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string("Frohes");
  return s;
}

std::string join(const std::vector<std::string>& lines, const std::string& sep) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? sep : "") + lines[i];
  return s;
}

// The text without blanks and middle dots: what breaking must keep.
std::string words_only(std::string s) {
  for (std::size_t at; (at = s.find("\xC2\xB7")) != std::string::npos;) s.erase(at, 2);
  std::erase(s, ' ');
  return s;
}

struct Row {
  const char* what;
  std::string text;
  float w, h;
  bool fits;
  std::size_t lines;
  float band_h;  // expected band height in pixels
  bool shortened;
};

TEST(BandLayout, HeightsAndLineCounts) {
  const std::string jp = "あけましておめでとうございます";
  const Row rows[] = {
      // The nominal height is 34 pixels up to a window of 400, then 0.085 of the height.
      {"300 high", "Hi", 300, 300, true, 1, 34, false},
      {"400 high", "Hi", 300, 400, true, 1, 34, false},
      {"600 high", "Hi", 400, 600, true, 1, 51, false},
      {"one line", "Merry Christmas", 672, 1000, true, 1, 85, false},
      {"two lines", words(20), 672, 1000, true, 2, 1.85f * 85, false},
      {"three lines", words(36), 672, 1000, true, 3, 2.7f * 85, false},
      {"too long for three", words(80), 672, 1000, false, 0, 0, false},
      {"fallback to the first part", "Frohe Weihnachten \xC2\xB7 " + words(80), 672, 1000, true, 1, 85, true},
      {"no separator to fall back to", "Frohe Weihnachten - " + words(80), 672, 1000, false, 0, 0, false},
      {"Japanese breaks between characters", jp + jp + jp + jp, 200, 1000, true, 3, 2.7f * 85, false},
      {"only blanks", "     ", 672, 1000, false, 0, 0, false},
      {"empty", "", 672, 1000, false, 0, 0, false},
      // A band taller than 0.42 of the window is never tried: two lines need 1.85 x 34 of 120 pixels.
      {"low window allows one line only", words(20), 672, 140, false, 0, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tree::BandLayout l = layout(r.text, r.w, r.h);
    EXPECT_EQ(l.fits, r.fits);
    EXPECT_EQ(l.lines.size(), r.lines);
    EXPECT_NEAR(l.band_h, r.band_h, 1e-3);
    EXPECT_EQ(l.shortened, r.shortened);
    if (!r.fits) {
      EXPECT_TRUE(l == tree::BandLayout{});
      continue;
    }
    const float limit = l.band_w - 2.7f * l.pad - std::min(0.03f * r.w, 0.2f * 0.94f * std::max(34.0f, 0.085f * r.h));
    for (const std::string& line : l.lines) EXPECT_LE(fake_w(line, l.font_px), limit) << line;
    EXPECT_GE(l.font_px, 9);
    EXPECT_LT(l.ink_top, l.ink_bottom);
  }
}

TEST(BandLayout, LineBreaking) {
  struct Case {
    const char* what;
    std::string text;
    float w;
    std::string joined;  // the lines joined by "|"
  };
  const Case cases[] = {
      {"spaces collapse and vanish at the start", "   Frohe    Weihnachten  ", 672, "Frohe Weihnachten"},
      {"a space between a word and a CJK character stays", "Hello \xE4\xB8\x96\xE7\x95\x8C", 672, "Hello \xE4\xB8\x96\xE7\x95\x8C"},
      {"a space between CJK characters is dropped", "\xE6\x96\xB0 \xE5\xB9\xB4", 672, "\xE6\x96\xB0\xE5\xB9\xB4"},
      {"the separator keeps its blanks before CJK", "\xE6\x96\xB0 \xC2\xB7 \xE5\xB9\xB4", 672, "\xE6\x96\xB0 \xC2\xB7 \xE5\xB9\xB4"},
      {"a trailing middle dot is removed", "Frohe Weihnachten \xC2\xB7", 672, "Frohe Weihnachten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree::BandLayout l = layout(c.text, c.w, 1000);
    ASSERT_TRUE(l.fits);
    EXPECT_EQ(join(l.lines, "|"), c.joined);
  }

  // Breaking keeps every word in order; a middle dot never begins a line.
  std::string dotted;
  for (int i = 0; i < 14; ++i) dotted += (i ? " \xC2\xB7 " : "") + std::string("Frohes");
  tree::BandLayout l = layout(dotted, 500, 1000);
  ASSERT_TRUE(l.fits);
  ASSERT_GE(l.lines.size(), 2u);
  for (const std::string& line : l.lines) EXPECT_NE(line.rfind("\xC2\xB7", 0), 0u) << line;
  EXPECT_EQ(words_only(join(l.lines, " ")), words_only(dotted));

  const std::string jp = "あけましておめでとうございます";
  tree::BandLayout j = layout(jp + jp + jp + jp, 200, 1000);
  EXPECT_EQ(join(j.lines, ""), jp + jp + jp + jp);
}

TEST(BandLayout, CutShortSequenceIsKept) {
  tree::BandLayout l = layout("Frohe \xE4\xB8", 672, 1000);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.lines[0], "Frohe \xE4\xB8");
}

}  // namespace
