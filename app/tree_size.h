// The tree window's size: the tree height of a size step on a display, and the window around that tree.
#pragma once

namespace app {

// Tree height in pixels for size step 1..10 (clamped) on a display whose usable height is area_h pixels;
// dc is the desktop's scale (display scale over pixel density), which raises the height's bounds.
float tree_height(int step, float area_h, float dc);
// The window of a tree of height tree_h, in whole pixels.
int window_w(float tree_h);
int window_h(float tree_h);

}  // namespace app
