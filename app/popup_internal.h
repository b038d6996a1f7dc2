// Helpers shared by the popup units of the app folder.
#pragma once

#include <string>

struct SDL_Window;

namespace app {

struct View;

// A size snapped to half pixels, as the text engine keeps it.
float half_px(float size);
// A text's width in logical units at a logical size.
int measure_logical(const std::string& text, float size, bool bold);
// Rounded up to whole logical pixels; a hair above a whole number from float sums stays that number.
int logical_ceil(float v);

// Creates the hidden popup-menu window of `parent` at the offset; false (nothing logged) when it fails.
bool open_popup(View& view, SDL_Window* parent, int x, int y, int w, int h);
// Makes the renderer, shows the window, keeps it above others when "on_top" is set and notes the time;
// false (and the view destroyed) without a renderer.
bool show_popup(View& view);

// The offset of a side panel of w × h beside the menu row (place_panel with the open menu's values).
void place_beside_row(int* dx, int* dy, int w, int h, int row, bool clamp_top);

// The background and the 1-pixel border, in the view's pixels.
void paint_back(const View& view);
// The check mark in a square of e pixels with its left edge at x and its top at `top`.
void check_mark(float x, float top, float e);
// A separator row's line, the row starting at y.
void separator_line(const View& view, float y);

}  // namespace app
