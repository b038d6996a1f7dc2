// The tree window's shape on X11: the compositor check, the input region alone, and the shape on both the
// input and the visible region (the windowing library's own shape sets only the input region on X11).
#include "app/x11.h"

#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "app/x11_internal.h"

namespace {

// A 1-bit mask, least significant bit first, (w + 7) / 8 bytes per row, from the alpha of RGBA pixels.
std::vector<char> bitmap_from_alpha(const uint8_t* pixels, int w, int h, size_t pitch, int alpha_at,
                                    int threshold) {
  const int row = (w + 7) / 8;
  std::vector<char> bits(static_cast<size_t>(row) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = pixels + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x)
      if (p[x * 4 + alpha_at] > threshold) bits[static_cast<size_t>(y) * row + x / 8] |= static_cast<char>(1 << (x % 8));
  }
  return bits;
}

bool combine(x11::Display* display, x11::XID xwindow, const std::vector<char>& bits, int w, int h,
             std::initializer_list<int> kinds) {
  const x11::Functions& X = x11::functions();
  x11::XID pixmap = X.XCreateBitmapFromData(display, xwindow, bits.data(), static_cast<unsigned>(w),
                                            static_cast<unsigned>(h));
  if (!pixmap) return false;
  for (int kind : kinds) X.XShapeCombineMask(display, xwindow, kind, 0, 0, pixmap, x11::kShapeSet);
  X.XFreePixmap(display, pixmap);
  X.XFlush(display);
  return true;
}

}  // namespace

bool x11_compositor_active(SDL_Window* window) {
  x11::Display* display = nullptr;
  x11::XID xwindow = 0;
  if (!x11::window_of(window, &display, &xwindow) || !x11::functions().ext) return false;
  const x11::Functions& X = x11::functions();
  std::string name = "_NET_WM_CM_S" + std::to_string(X.XDefaultScreen(display));
  unsigned long atom = X.XInternAtom(display, name.c_str(), 0);
  return atom != 0 && X.XGetSelectionOwner(display, atom) != 0;
}

bool x11_set_input_mask(SDL_Window* window, const uint8_t* rgba, int w, int h) {
  x11::Display* display = nullptr;
  x11::XID xwindow = 0;
  if (!x11::window_of(window, &display, &xwindow) || !x11::functions().ext) return false;
  if (!rgba || w <= 0 || h <= 0) return false;
  std::vector<char> bits = bitmap_from_alpha(rgba, w, h, static_cast<size_t>(w) * 4, 3, 8);
  return combine(display, xwindow, bits, w, h, {x11::kShapeInput});
}

bool x11_set_window_shape(SDL_Window* window, SDL_Surface* shape) {
  x11::Display* display = nullptr;
  x11::XID xwindow = 0;
  if (!x11::window_of(window, &display, &xwindow) || !x11::functions().ext) return false;
  const x11::Functions& X = x11::functions();
  if (!shape) {
    // No mask at all gives each region back the whole window rectangle.
    X.XShapeCombineMask(display, xwindow, x11::kShapeInput, 0, 0, 0, x11::kShapeSet);
    X.XShapeCombineMask(display, xwindow, x11::kShapeBounding, 0, 0, 0, x11::kShapeSet);
    X.XFlush(display);
    return true;
  }
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // RGBA32 keeps the alpha as the fourth byte of every pixel whatever the machine's byte order.
  SDL_Surface* stretched = shape->w == w && shape->h == h ? SDL_ConvertSurface(shape, SDL_PIXELFORMAT_RGBA32)
                                                          : SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
  if (!stretched) return false;
  if ((shape->w != w || shape->h != h) && !SDL_BlitSurfaceScaled(shape, nullptr, stretched, nullptr, SDL_SCALEMODE_LINEAR)) {
    SDL_DestroySurface(stretched);
    return false;
  }
  std::vector<char> bits = bitmap_from_alpha(static_cast<const uint8_t*>(stretched->pixels), w, h,
                                             static_cast<size_t>(stretched->pitch), 3, 0);
  SDL_DestroySurface(stretched);
  return combine(display, xwindow, bits, w, h, {x11::kShapeInput, x11::kShapeBounding});
}
