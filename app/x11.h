// The shell's own X11 calls on a window of the windowing library: its title, the compositor check, the
// input region, the window shape on both regions and a bounded wait for a shown window. Every function
// answers false (or does nothing) for a window that is not an X11 window, such as under Wayland, and when
// libX11 or libXext cannot be loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Window;
struct SDL_Surface;

// One rectangle of a window shape, laid out as the protocol library's XRectangle.
struct X11Rect {
  short x, y;
  unsigned short w, h;
  bool operator==(const X11Rect&) const = default;
};

// Sets the plain X11 window name.
void x11_plain_title(SDL_Window* window, const char* title);
// True when a compositing manager owns the _NET_WM_CM_S<screen> selection of the window's screen.
bool x11_compositor_active(SDL_Window* window);
// Sets only the input region: a pixel takes input when its alpha byte (RGBA order) is above 8.
bool x11_set_input_mask(SDL_Window* window, const uint8_t* rgba, int w, int h);
// Sets the input and the visible (bounding) shape from the alpha of `shape` (a pixel counts when its alpha
// is not 0), stretched to the window's pixel size when it differs; a null `shape` makes both the whole window.
bool x11_set_window_shape(SDL_Window* window, SDL_Surface* shape);
// The pixels of a picture of 4-byte pixels whose fourth byte is alpha (`pitch` bytes per row) with an
// alpha above `threshold`, as rectangles: each row's runs, consecutive rows with the same runs merged into
// one band, bands from the top, each band from the left. `rects` is refilled, keeping its storage.
void x11_shape_rects(const uint8_t* pixels, int w, int h, size_t pitch, int threshold, std::vector<X11Rect>* rects);
// Sets the input shape, and when `visible` the bounding shape too, to `rects` as x11_shape_rects makes them.
bool x11_set_shape_rects(SDL_Window* window, const std::vector<X11Rect>& rects, bool visible);
// Maps and raises a hidden window and waits at most 2 s for its map notification, which stays queued for
// the windowing library; so that its own show finds the window mapped and never blocks.
bool x11_map_window(SDL_Window* window);

// From here on an X protocol error about a window that is already gone leaves the process running; every
// other error goes to the handler that was in place. Without it the protocol library ends the process
// with code 1, as it does when the windowing library wakes its event wait with a message to a popup
// window that has just been destroyed.
void x11_outlive_gone_windows();

// What the X server of $DISPLAY offers the renderer choice, asked on a connection of its own before the
// windowing library starts.
struct X11Server {
  bool reachable = false;
  bool direct_rendering = false;  // DRI3, DRI2 or NVIDIA's GLX: GL may run on a GPU
  unsigned long argb_visual = 0;  // a 32-bit TrueColor visual, whose fourth byte is alpha; 0 when none
};
X11Server x11_probe_server();
