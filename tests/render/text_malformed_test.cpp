// Malformed UTF-8: cut sequences, overlong forms, stray bytes. Nothing is read past the text, in the
// decoder, the bidirectional runs or the stretches handed to HarfBuzz. Run under AddressSanitizer by
// scripts/test, which builds this group a second time with GLIMMERPINE_ASAN.
#include "render/text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/text_internal.h"
#include "render/text_engine.h"

namespace {

using TextMalformedUtf8 = testing_render::TextEngine;

// Texts longer than the short-string buffer, built to their exact length, so that a byte read past the end
// of the heap block is caught by AddressSanitizer.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> rows = [] {
    const std::string pad = "Frohe Weihnacht ";  // 16 bytes: never in the short-string buffer
    const char* tails[] = {
        "\xF0",              // a four-byte lead alone at the end
        "\xF0\x9F",          // a four-byte sequence cut after two bytes
        "\xF0\x9F\x8E",      // ... after three
        "\xE2\x82",          // a three-byte sequence cut short
        "\xD7",              // a Hebrew lead byte alone
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong '/' in three bytes
        "\xF0\x80\x80\xAF",  // overlong '/' in four bytes
        "\xF8\x88\x80\x80",  // a five-byte lead cut to four
        "\xFF\xFE",          // bytes that never occur in UTF-8
        "\x80\x80\x80",      // stray continuation bytes
        "\xED\xA0\x80",      // an encoded surrogate
    };
    std::vector<std::string> out;
    for (const char* tail : tails) {
      out.push_back(pad + tail);
      out.push_back(pad + "\u05E9\u05DC\u05D5" + tail);  // cut inside a right-to-left run
      out.push_back(pad + "\u0645\u0631" + tail);        // and an Arabic one
      out.push_back(std::string(tail) + pad);            // at the start of the text
      out.push_back(pad + tail + "\u05D0 abc");          // before a change of direction
    }
    for (std::string& s : out) s = std::string(s.data(), s.size());  // capacity = length
    return out;
  }();
  return rows;
}

TEST_F(TextMalformedUtf8, RendersWithinTheText) {
  for (const std::string& s : texts()) {
    text::Bitmap bm = text::render(s, 20, false);
    EXPECT_GT(bm.w, 3) << s;
    EXPECT_EQ(bm.alpha.size(), size_t(bm.w) * size_t(bm.h)) << s;
    EXPECT_EQ(bm.w, text::measure(s, 20, false) + 3) << s;
    int top = 0, bottom = 0;
    text::ink_rows(s, 20, true, &top, &bottom);
    EXPECT_LT(top, bottom) << s;
  }
}

TEST_F(TextMalformedUtf8, ShapesNoMoreGlyphsThanBytes) {
  for (const std::string& s : texts()) {
    std::vector<text::Glyph> glyphs;
    int ascender = 0, descender = 0;
    text::shape(s, 20, false, &glyphs, &ascender, &descender);
    EXPECT_FALSE(glyphs.empty()) << s;
    EXPECT_LE(glyphs.size(), s.size()) << s;
    EXPECT_GT(ascender, 0) << s;
  }
}

TEST_F(TextMalformedUtf8, CoverageStopsAtTheEnd) {
  struct Row {
    std::string text;
    const char* missing;  // "" when covered
  } rows[] = {
      {std::string("abc\xE2", 4), ""},                  // a lead byte that ends the text holds no character
      {std::string("abc\xF0\x9F\x98", 6), "U+07D8"},    // a cut sequence keeps the bits read so far
      {std::string("abc\xF0\x9F", 5), ""},              // ... here U+001F, a control
      {std::string("\xC0\xAF", 2), ""},                 // overlong '/' decodes leniently to '/'
      {std::string("abcdefghijklmnopq\xF0", 18), ""},
      {std::string("abcdefghijklmnopq\xF0\x9F\x98", 20), "U+07D8"},
  };
  for (const Row& row : rows) {
    std::string s(row.text.data(), row.text.size());
    std::string missing;
    EXPECT_EQ(text::covers(s, &missing), !*row.missing) << s;
    EXPECT_EQ(missing, row.missing) << s;
  }
}

}  // namespace
