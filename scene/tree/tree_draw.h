// Drawing the tree scene: one frame into the current drawing context from cached pictures, the greeting
// band, and the still picture painted on the CPU with its PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/tree/tree.h"

namespace tree {

// --- frame drawing (main thread; reads the scene state only) ---

// Draws every layer of the scene for a window of w by h pixels, the greeting band last.
void draw(float w, float h);
// The greeting band at the bottom of the window; nothing without a greeting or a fitting layout.
void draw_band(float w, float h);
// One ornament hanging from the pixel point (px, py); angle in degrees, scale 1 for its natural size.
void draw_bauble_free(const Bauble& b, float px, float py, float unit, float angle, float alpha, float scale);

// Picture keys: name, the layout seed, n and the snow switch ("|s" or "|n"); key_lvl adds the snow level
// in tenths ("0" with snow off), for pictures that show snow cover.
std::string key(const char* name, int n);
std::string key_lvl(const char* name, int n);

// --- still picture ---

// w by h straight-alpha RGBA bytes, rows from the top; empty when w or h is below 1. icon centres the
// scene's 0..1 height in the square; band adds a plain band of the greeting's size while one is set.
std::vector<uint8_t> render_rgba(int w, int h, bool icon, bool band);
// Renders with the band and writes an 8-bit RGBA PNG; false when nothing could be rendered or written.
bool write_png(const std::string& path, int w, int h, bool icon);

}  // namespace tree
