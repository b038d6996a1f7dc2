// The current greeting's band layout, measured with the text engine exactly as the drawing context will
// draw it, and kept until the greeting, the window's size or the text scale changes.
#include "scene/tree/tree.h"

#include <cmath>
#include <cstdio>

#include "render/gpu.h"
#include "render/text.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

std::string g_band_key;
BandLayout g_band;

// The size the drawing context hands to the engine: scaled and snapped to half pixels.
float engine_px(float px) { return std::round(px * gpu::text_scale() * 2) / 2; }

int band_text_w(const std::string& text, float px) { return text::measure(text, engine_px(px), true); }
int band_line_h(float px) { return text::line_height(engine_px(px)); }
void band_ink(const std::string& text, float px, int* top, int* bottom) {
  text::ink_rows(text, engine_px(px), true, top, bottom);
}

}  // namespace

BandLayout band_now(float w, float h) {
  char scale[32];
  std::snprintf(scale, sizeof scale, "%f", gpu::text_scale());
  std::string key = g_fest.greeting + "|" + std::to_string(static_cast<int>(w)) + "x" +
                    std::to_string(static_cast<int>(h)) + "|" + scale;
  if (key != g_band_key) {
    g_band = band_layout(g_fest.greeting, w, h, band_text_w, band_line_h, band_ink);
    g_band_key = std::move(key);
  }
  return g_band;
}

void reset_band() {
  g_band_key.clear();
  g_band = BandLayout{};
}

}  // namespace tree
