// Blending into the text sample's canvas.
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "render/text.h"

namespace sample {

namespace {

// Mixes colour into one pixel with weight a out of 255; adding 127 rounds to nearest, so 0 keeps
// the pixel and 255 gives exactly the colour. The fourth byte is never touched.
void blend(unsigned char* p, Rgb colour, int a) {
  p[0] = static_cast<unsigned char>((p[0] * (255 - a) + colour.r * a + 127) / 255);
  p[1] = static_cast<unsigned char>((p[1] * (255 - a) + colour.g * a + 127) / 255);
  p[2] = static_cast<unsigned char>((p[2] * (255 - a) + colour.b * a + 127) / 255);
}

void blit(Canvas* c, const text::Bitmap& bm, int x, int top, Rgb colour) {
  for (int row = 0; row < bm.h; ++row) {
    for (int col = 0; col < bm.w; ++col) {
      int px = x + col, py = top + row;
      // Without this test a column past the right edge would land at the start of the next row.
      if (px < 0 || py < 0 || px >= c->w || py >= c->h) continue;
      blend(&c->rgba[(size_t(py) * c->w + px) * 4], colour, bm.alpha[size_t(row) * bm.w + col]);
    }
  }
}

}  // namespace

Canvas make_canvas(int w, int h, Rgb paper) {
  Canvas c;
  c.w = w;
  c.h = h;
  // Sets the alpha bytes to 255 here, since the fill below writes only the three colour bytes.
  c.rgba.assign(size_t(w) * h * 4, 255);
  fill(&c, 0, 0, w, h, paper, 1);
  return c;
}

void fill(Canvas* c, int x, int y, int w, int h, Rgb colour, float alpha) {
  // Rounds to the nearest step: 0.5 gives 128.
  const int a = std::clamp(int(alpha * 255 + 0.5f), 0, 255);
  for (int py = std::max(y, 0); py < std::min(y + h, c->h); ++py)
    for (int px = std::max(x, 0); px < std::min(x + w, c->w); ++px)
      blend(&c->rgba[(size_t(py) * c->w + px) * 4], colour, a);
}

void line(Canvas* c, float x0, float y0, float x1, float y1, float width, Rgb colour) {
  // The floor on len2 prevents division by zero when both ends coincide; t is then 0 and a round
  // dot is drawn.
  const float r = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
  const int left = int(std::floor(std::min(x0, x1) - r - 1)), right = int(std::ceil(std::max(x0, x1) + r + 1));
  const int top = int(std::floor(std::min(y0, y1) - r - 1)), bottom = int(std::ceil(std::max(y0, y1) + r + 1));
  for (int py = std::max(top, 0); py < std::min(bottom, c->h); ++py) {
    for (int px = std::max(left, 0); px < std::min(right, c->w); ++px) {
      // Distance from the pixel's centre to the segment.
      float cx = px + 0.5f - x0, cy = py + 0.5f - y0;
      float t = std::clamp((cx * dx + cy * dy) / len2, 0.0f, 1.0f);
      float d = std::hypot(cx - t * dx, cy - t * dy);
      // Coverage falls from 1 to 0 across one pixel centred on the edge: with width 2, distance
      // 0.5 gives 1, 1 gives 0.5 and 1.5 gives 0.
      float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
      if (cover > 0) blend(&c->rgba[(size_t(py) * c->w + px) * 4], colour, int(cover * 255 + 0.5f));
    }
  }
}

void draw(Canvas* c, const std::string& s, float size, bool bold, int x, int baseline, Rgb colour) {
  text::Bitmap bm = text::render(s, size, bold);
  // A baseline of 40 with bm.baseline 18 puts the bitmap's top on row 22.
  blit(c, bm, x, baseline - bm.baseline, colour);
}

void draw_top(Canvas* c, const std::string& s, float size, bool bold, int x, int top, Rgb colour) {
  blit(c, text::render(s, size, bold), x, top, colour);
}

}  // namespace sample
