// The tree window's plain X11 name, for window lists and tools that read WM_NAME.
#include "app/x11.h"

#include "app/x11_internal.h"

void x11_plain_title(SDL_Window* window, const char* title) {
  x11::Display* display = nullptr;
  x11::XID xwindow = 0;
  if (!title || !x11::window_of(window, &display, &xwindow)) return;
  const x11::Functions& X = x11::functions();
  if (!X.XStoreName) return;
  X.XStoreName(display, xwindow, title);
  if (X.XFlush) X.XFlush(display);
}
