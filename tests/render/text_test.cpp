// The text engine: fallback chains, coverage, bidirectional order, shaping, measuring and rasterising.
#include "render/text.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "render/embedded.h"
#include "render/text_internal.h"
#include "render/text_engine.h"

namespace {

using Text = testing_render::TextEngine;

std::vector<text::Glyph> shape(const std::string& s, bool bold = false, int* advance = nullptr) {
  std::vector<text::Glyph> glyphs;
  int ascender = 0, descender = 0;
  int adv = text::shape(s, 20, bold, &glyphs, &ascender, &descender);
  if (advance) *advance = adv;
  return glyphs;
}

// The glyph a face maps a code point to without any shaping: its nominal form.
uint32_t nominal(const text::Glyph& g, uint32_t cp) { return FT_Get_Char_Index(g.face->ft_face, cp); }

int non_zero(const text::Bitmap& bm) {
  return int(std::count_if(bm.alpha.begin(), bm.alpha.end(), [](unsigned char c) { return c != 0; }));
}

TEST(Embedded, FindsFilesByExactName) {
  struct Row {
    const char* name;
    bool found;
  } rows[] = {
      {"NotoSans-Bold.ttf", true},           {"NotoSansCJKJP-Sub-Regular.otf", true},
      {"NotoSansThai-Regular.ttf", true},    {"notosans-bold.ttf", false},
      {"NotoSans-Bold", false},              {"NotoSans-Bold.ttf ", false},
      {"", false},                           {"NotoSans-Italic.ttf", false},
  };
  for (const Row& row : rows) {
    embedded::Blob blob = embedded::get(row.name);
    EXPECT_EQ(blob.data != nullptr, row.found) << row.name;
    EXPECT_EQ(blob.size != 0, row.found) << row.name;
  }
  // The bytes are the font file itself: an sfnt header, TrueType or CFF.
  embedded::Blob ttf = embedded::get("NotoSans-Bold.ttf");
  embedded::Blob otf = embedded::get("NotoSansCJKKR-Sub-Regular.otf");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ttf.data), 4), std::string("\0\1\0\0", 4));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(otf.data), 4), "OTTO");
  EXPECT_EQ(embedded::get(nullptr).data, nullptr);
}

// --- fallback chain by language ---

TEST_F(Text, ChainPutsTheLanguagesCjkFaceSecond) {
  struct Row {
    const char* lang;
    const char* han_face;  // the face that sets a Han character present in every CJK subset
  } rows[] = {
      {"en", "NotoSansCJKJP-Sub-Regular.otf"},    {"", "NotoSansCJKJP-Sub-Regular.otf"},
      {"ja", "NotoSansCJKJP-Sub-Regular.otf"},    {"zh", "NotoSansCJKSC-Sub-Regular.otf"},
      {"zh_TW", "NotoSansCJKTC-Sub-Regular.otf"}, {"ko", "NotoSansCJKKR-Sub-Regular.otf"},
      {"kor", "NotoSansCJKJP-Sub-Regular.otf"},   {"zh_TW_x", "NotoSansCJKJP-Sub-Regular.otf"},
      {"zh_HK", "NotoSansCJKJP-Sub-Regular.otf"},
  };
  for (const Row& row : rows) {
    text::set_language(row.lang);
    std::vector<text::Glyph> glyphs = shape("中");
    ASSERT_EQ(glyphs.size(), 1u) << row.lang;
    EXPECT_EQ(glyphs[0].face->name, row.han_face) << row.lang;
    // Latin always comes from the first face of every chain.
    EXPECT_EQ(shape("a")[0].face->name, "NotoSans-Regular.ttf") << row.lang;
  }
}

TEST_F(Text, LanguageSetBeforeInitOrdersTheChain) {
  text::shutdown();
  text::set_language("ko");
  ASSERT_TRUE(text::init());
  EXPECT_EQ(shape("中")[0].face->name, "NotoSansCJKKR-Sub-Regular.otf");
  EXPECT_EQ(text::language(), "ko");
}

TEST_F(Text, SecondInitKeepsTheFaces) {
  const text::Face* before = shape("a")[0].face;
  EXPECT_TRUE(text::init());
  EXPECT_EQ(shape("a")[0].face, before);
}

// --- coverage ---

TEST_F(Text, CoverageReportsTheFirstMissingCharacter) {
  struct Row {
    const char* text;
    bool covered;
    const char* missing;
  } rows[] = {
      {"Baum \u16A0", false, "U+16A0"},
      {"\u00A9 \u00B7 \u2026 \u203A", true, ""},
      {"", true, ""},
      {"   \u200D\u0301\u0302\uFE0F\u200C", true, ""},  // nothing visible to cover
      {"\u0964\u0965 \t\n", true, ""},
      {"a\U0001F600b\u16A0", false, "U+1F600"},  // five hex digits where needed
      {"Schlüssel שלום مرحبا नमस्ते 日本語 中文 繁體中文 한국어", true, ""},
  };
  for (const Row& row : rows) {
    std::string missing = "unchanged";
    EXPECT_EQ(text::covers(row.text, &missing), row.covered) << row.text;
    EXPECT_EQ(missing, row.covered ? "unchanged" : row.missing) << row.text;
    EXPECT_EQ(text::covers(row.text, nullptr), row.covered) << row.text;
  }
}

TEST_F(Text, NothingIsCoveredWithoutTheEngine) {
  text::shutdown();
  std::string missing;
  EXPECT_FALSE(text::covers("a", &missing));
  EXPECT_EQ(missing, "U+0061");
  EXPECT_TRUE(text::covers("", &missing));
}

// --- bidirectional order and shaping ---

TEST_F(Text, MixedDirectionsComeOutInVisualOrder) {
  // In a left-to-right line the Hebrew word is reversed, and the digits after it stay left to right
  // between the Latin and the Hebrew.
  struct Row {
    const char* text;
    std::vector<uint32_t> visual;  // code points in drawing order, left to right
  } rows[] = {
      {"abc \u05D0\u05D1\u05D2 123", {'a', 'b', 'c', ' ', '1', '2', '3', ' ', 0x5D2, 0x5D1, 0x5D0}},
      {"\u05E9\u05DC\u05D5\u05DD abc", {'a', 'b', 'c', ' ', 0x5DD, 0x5D5, 0x5DC, 0x5E9}},
      {"x \u05D0\u05D1 y", {'x', ' ', 0x5D1, 0x5D0, ' ', 'y'}},
  };
  for (const Row& row : rows) {
    std::vector<text::Glyph> glyphs = shape(row.text);
    ASSERT_EQ(glyphs.size(), row.visual.size()) << row.text;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_EQ(glyphs[i].index, nominal(glyphs[i], row.visual[i])) << row.text << " glyph " << i;
      if (i > 0) {
        EXPECT_GT(glyphs[i].x, glyphs[i - 1].x) << row.text << " glyph " << i;
      }
    }
  }
}

TEST_F(Text, ArabicIsShapedIntoJoinedForms) {
  struct Row {
    const char* text;
    std::u32string chars;
  } rows[] = {
      {"سلام", U"سلام"},
      {"مرحبا", U"مرحبا"},
      {"عربي", U"عربي"},
  };
  for (const Row& row : rows) {
    std::vector<text::Glyph> glyphs = shape(row.text);
    ASSERT_FALSE(glyphs.empty()) << row.text;
    EXPECT_EQ(glyphs[0].face->name, "NotoSansArabic-Regular.ttf") << row.text;
    // Drawing order is right to left, so glyph i is letter n - 1 - i; joined forms are not the nominal ones.
    bool joined = glyphs.size() != row.chars.size();
    for (size_t i = 0; !joined && i < glyphs.size(); ++i) {
      joined = glyphs[i].index != nominal(glyphs[i], row.chars[row.chars.size() - 1 - i]);
    }
    EXPECT_TRUE(joined) << row.text;
  }
}

TEST_F(Text, DevanagariConjunctsShapeToFewerGlyphs) {
  struct Row {
    const char* text;
    size_t chars;
  } rows[] = {{"\u0915\u094D\u0937", 3}, {"\u0928\u092E\u0938\u094D\u0924\u0947", 6}, {"\u0936\u094D\u0930", 3}};
  for (const Row& row : rows) {
    std::vector<text::Glyph> glyphs = shape(row.text);
    ASSERT_FALSE(glyphs.empty()) << row.text;
    EXPECT_EQ(glyphs[0].face->name, "NotoSansDevanagari-Regular.ttf") << row.text;
    EXPECT_LT(glyphs.size(), row.chars) << row.text;
  }
}

TEST_F(Text, RightToLeftRunWithTwoFacesReversesItsSegments) {
  // A right-to-left paragraph of Hebrew and Arabic letters is one run set in two faces.
  std::vector<text::Glyph> glyphs = shape("\u05D0\u05D1 \u0627\u0628");
  ASSERT_EQ(glyphs.size(), 5u);
  // Visual order: the Arabic segment (drawn first), then the Hebrew one with its trailing space.
  EXPECT_EQ(glyphs.front().face->name, "NotoSansArabic-Regular.ttf");
  EXPECT_EQ(glyphs.back().face->name, "NotoSansHebrew-Regular.ttf");
  EXPECT_EQ(glyphs.back().index, nominal(glyphs.back(), 0x5D0));
}

TEST_F(Text, MarksAndJoinersStayInTheFaceBeforeThem) {
  struct Row {
    const char* text;
    const char* face;  // of every glyph
  } rows[] = {
      {"\u05E9\u0301", "NotoSansHebrew-Regular.ttf"},       // the acute alone would come from NotoSans
      {"\u0915\uFE00", "NotoSansDevanagari-Regular.ttf"},   // a variation selector
      {"\u05D0 \u05D1", "NotoSansHebrew-Regular.ttf"},      // the space between stays in the Hebrew face
      {" abc", "NotoSans-Regular.ttf"},                    // a leading joiner picks its face normally
  };
  for (const Row& row : rows) {
    for (const text::Glyph& g : shape(row.text)) EXPECT_EQ(g.face->name, row.face) << row.text;
  }
}

TEST_F(Text, OnlyTheFirstParagraphIsLaidOut) {
  int one = 0, two = 0;
  shape("abc", false, &one);
  std::vector<text::Glyph> glyphs = shape("abc\u2029def", false, &two);
  EXPECT_LE(glyphs.size(), 4u);
  EXPECT_LT(two, one + 20 * 64);
  EXPECT_LT(text::measure("abc\u2029def", 20, false), text::measure("abcdef", 20, false));
}

// --- measuring and rasterising ---

TEST_F(Text, MeasureAgreesWithTheRenderedWidth) {
  const char* rows[] = {"Weihnachtsbaum äöü", "abc שלום", "مرحبا", "नमस्ते", "日本語", "Ä", "ffi fl", "ქართული"};
  for (const char* row : rows) {
    for (bool bold : {false, true}) {
      text::Bitmap bm = text::render(row, 17.5f, bold);
      EXPECT_EQ(bm.w, text::measure(row, 17.5f, bold) + 3) << row << " bold " << bold;
      EXPECT_EQ(bm.alpha.size(), size_t(bm.w) * size_t(bm.h)) << row;
    }
  }
}

TEST_F(Text, KnownTextsRenderAsTheSelfTestExpects) {
  text::Bitmap tree = text::render("Weihnachtsbaum äöü", 20, false);
  EXPECT_GT(tree.w, 50);
  EXPECT_GT(non_zero(tree), 100);
  text::Bitmap mixed = text::render("abc שלום", 20, false);
  EXPECT_GT(mixed.w, 30);
  EXPECT_GT(non_zero(mixed), 50);
}

TEST_F(Text, SyntheticBoldAddsOnePixelPerFallbackGlyph) {
  struct Row {
    const char* text;
    int extra_px;  // glyphs not in the bold face
  } rows[] = {{"שלום", 4}, {"אב", 2}, {"日本", 2}};
  for (const Row& row : rows) {
    int regular = 0, bold = 0;
    std::vector<text::Glyph> glyphs = shape(row.text, true, &bold);
    shape(row.text, false, &regular);
    EXPECT_EQ(bold, regular + row.extra_px * 64) << row.text;
    for (const text::Glyph& g : glyphs) EXPECT_TRUE(g.fake_bold) << row.text;
  }
  // Characters of the bold face itself are never emboldened again, in a mixed line too.
  std::vector<text::Glyph> mixed = shape("ab שלום", true);
  ASSERT_EQ(mixed.size(), 7u);
  for (size_t i = 0; i < mixed.size(); ++i) {
    EXPECT_EQ(mixed[i].fake_bold, mixed[i].face->name != "NotoSans-Bold.ttf") << i;
  }
  EXPECT_EQ(mixed[0].face->name, "NotoSans-Bold.ttf");
  // And an emboldened glyph really carries more ink.
  EXPECT_GT(non_zero(text::render("שלום", 20, true)), non_zero(text::render("שלום", 20, false)));
}

TEST_F(Text, LineHeightAndInkRowsOfKnownTexts) {
  // Noto Sans: ascender 1.069 em and descender 0.293 em, each rounded out to whole pixels.
  EXPECT_EQ(text::line_height(20), 22 + 6);
  text::Bitmap empty = text::render("", 20, false);
  EXPECT_EQ(empty.w, 3);
  EXPECT_EQ(empty.h, text::line_height(20));
  EXPECT_EQ(empty.baseline, 22);
  EXPECT_EQ(non_zero(empty), 0);
  EXPECT_EQ(text::measure("", 20, false), 0);
  EXPECT_GE(text::line_height(0), 1);  // the face is sized to its least, not to nothing

  struct Row {
    const char* text;
    int top_min, top_max, bottom_min, bottom_max;  // rows from the top at 40 px (baseline 43)
  } rows[] = {
      {"x", 21, 23, 43, 44},    // x-height 0.536 em
      {"H", 14, 15, 43, 44},    // cap height 0.714 em
      {"Hg", 14, 15, 51, 53},   // the descender of g
      {"", 0, 0, 0, 0},
      {"   ", 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    int top = -1, bottom = -1;
    text::ink_rows(row.text, 40, false, &top, &bottom);
    EXPECT_GE(top, row.top_min) << row.text;
    EXPECT_LE(top, row.top_max) << row.text;
    EXPECT_GE(bottom, row.bottom_min) << row.text;
    EXPECT_LE(bottom, row.bottom_max) << row.text;
  }
  EXPECT_EQ(text::render("x", 40, false).baseline, 43);
}

TEST_F(Text, OverlappingGlyphsSaturate) {
  // Stacked overlay marks add their coverage in the same pixels: more ink never makes a pixel lighter.
  text::Bitmap once = text::render("o\u0336", 30, false);
  text::Bitmap thrice = text::render("o\u0336\u0336\u0336", 30, false);
  ASSERT_EQ(once.w, thrice.w);
  ASSERT_EQ(once.h, thrice.h);
  for (size_t i = 0; i < once.alpha.size(); ++i) ASSERT_GE(thrice.alpha[i], once.alpha[i]) << "byte " << i;
  EXPECT_GT(non_zero(thrice), 0);
}

TEST_F(Text, UninitialisedEngineAnswersEmpty) {
  text::shutdown();
  EXPECT_EQ(text::render("abc", 20, false).w, 0);
  EXPECT_TRUE(text::render("abc", 20, false).alpha.empty());
  EXPECT_EQ(text::measure("abc", 20, false), 0);
  EXPECT_EQ(text::line_height(20), 28);  // 20 × 1.4
  EXPECT_EQ(text::line_height(15.5f), 21);
  int top = -1, bottom = -1;
  text::ink_rows("abc", 20, false, &top, &bottom);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 0);
}

// Every public call takes the one mutex: calls from several threads at once give the same pictures
// as calls from one.
TEST_F(Text, CallsFromSeveralThreadsAgree) {
  const std::string s = "Frohe Weihnachten שלום 日本語";
  const std::vector<unsigned char> expected = text::render(s, 18, false).alpha;
  std::vector<std::thread> threads;
  std::vector<int> bad(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        int top = 0, bottom = 0;
        text::ink_rows(s, 18, false, &top, &bottom);
        if (text::render(s, 18, false).alpha != expected || bottom <= top) ++bad[t];
        text::measure(s, 11 + t, t % 2);
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(bad, std::vector<int>(4, 0));
}

}  // namespace
