// The text engine's faces and shaped glyphs, for the tests that look at shaping itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace text {

// One open font face.
struct Face {
  std::string name;  // built-in file name, or the full path of a system font
  FT_Face ft_face = nullptr;
  hb_font_t* hb_font = nullptr;
  int size = 0;  // 26.6 character size currently set on the face; 0 until set
  bool is_system = false;
};

// One shaped glyph, in drawing order; x and y in 26.6 from the start of the line, y positive upwards.
struct Glyph {
  Face* face = nullptr;
  uint32_t index = 0;
  int x = 0;
  int y = 0;
  bool fake_bold = false;  // bold was asked and the glyph is not from the bold face
};

// Appends the glyphs of one line in visual order, left to right, and returns the total advance (26.6);
// ascender and descender receive the largest ascender and descender depth (26.6) of the faces used.
// Runs without taking the engine's mutex: the engine calls it with the mutex held, tests from one thread.
int shape(const std::string& text, float px, bool bold, std::vector<Glyph>* glyphs, int* ascender,
          int* descender);

}  // namespace text
