// Shows the tree window on X11 without the windowing library's unbounded wait for the map notification.
#include "app/x11.h"

#include <SDL3/SDL.h>

#include "app/x11_internal.h"
#include "core/logger.h"

namespace {

constexpr Uint64 kMapWaitMs = 2000;

}  // namespace

bool x11_map_window(SDL_Window* window) {
  x11::Display* display = nullptr;
  x11::XID xwindow = 0;
  if (!x11::window_of(window, &display, &xwindow) || !x11::functions().core) return false;
  const x11::Functions& X = x11::functions();
  X.XMapRaised(display, xwindow);
  X.XFlush(display);
  const Uint64 start = SDL_GetTicks();
  x11::Event event{};
  while (!X.XCheckTypedWindowEvent(display, xwindow, x11::kMapNotify, &event)) {
    if (SDL_GetTicks() - start >= kMapWaitMs) {
      logger::warn("X11: MapNotify blieb 2 s aus");
      return true;
    }
    SDL_Delay(1);
  }
  // The event goes back to the queue, so the windowing library still learns that the window is mapped.
  X.XPutBackEvent(display, &event);
  return true;
}
