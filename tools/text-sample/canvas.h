// The text sample's picture: an opaque RGBA canvas that text lines and plain rectangles are blended into.
#pragma once

#include <string>
#include <vector>

namespace sample {

struct Rgb {
  int r, g, b;
};

struct Canvas {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> rgba;
};

// A w by h canvas filled with the colour.
Canvas make_canvas(int w, int h, Rgb paper);
// Blends the rectangle in with alpha 0..1; parts outside the canvas are left out.
void fill(Canvas* c, int x, int y, int w, int h, Rgb colour, float alpha);
// Blends a line segment of the given width in, with antialiased edges and round ends.
void line(Canvas* c, float x0, float y0, float x1, float y1, float width, Rgb colour);
// Blends a line of text into the canvas with its left edge at x and its baseline on row `baseline`, so that
// scripts with taller faces line up with the rest.
void draw(Canvas* c, const std::string& s, float size, bool bold, int x, int baseline, Rgb colour);
// The same with the top of the line's bitmap on row `top`, as the drawing context places text.
void draw_top(Canvas* c, const std::string& s, float size, bool bold, int x, int top, Rgb colour);

// The sheet of every language's native name and one sentence per script.
Canvas languages_sheet();
// The sheet of the Christmas greeting and the menu's first rows in a sample of scripts.
Canvas scripts_sheet();

}  // namespace sample
