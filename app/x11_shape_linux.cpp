// The tree window's shape on X11: the compositor check, the input region alone, and the shape on both the
// input and the visible region (the windowing library's own shape sets only the input region on X11).
// Shapes go to the server as banded rectangles, which it takes as they are; a bitmap would have to be
// turned into a region by the server first.
#include "app/x11.h"

#include <algorithm>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "app/pixel_blocks.h"
#include "app/x11_internal.h"

namespace {

// The first pixel of a row from `x` on whose alpha is at most `threshold` (`inside` a run) or above it
// (outside one); `w` when there is none.
int run_end(const uint8_t* line, int x, int w, int threshold, bool inside) {
  while (x < w) {
    if (x + 4 <= w && (inside ? app::four_solid(line + x * 4) : app::four_empty(line + x * 4, false))) {
      x += 4;
      continue;
    }
    if ((line[x * 4 + 3] > threshold) != inside) return x;
    ++x;
  }
  return w;
}

// Whether the `n` runs starting at index `b` lie where the `n` starting at index `a` lie.
bool same_runs(const std::vector<X11Rect>& rects, size_t a, size_t b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (rects[a + i].x != rects[b + i].x || rects[a + i].w != rects[b + i].w) return false;
  return true;
}

bool combine(x11::Display* display, x11::XID xwindow, const std::vector<X11Rect>& rects,
             std::initializer_list<int> kinds) {
  const x11::Functions& X = x11::functions();
  for (int kind : kinds)
    X.XShapeCombineRectangles(display, xwindow, kind, 0, 0, rects.data(), static_cast<int>(rects.size()),
                              x11::kShapeSet, x11::kYXBanded);
  X.XFlush(display);
  return true;
}

// The alpha of `shape` at the window's pixel size, as a picture whose fourth byte per pixel is alpha:
// the shape itself when it has that size and layout, else a converted or linearly stretched copy.
SDL_Surface* alpha_picture(SDL_Surface* shape, int w, int h) {
  const bool alpha_last = shape->format == SDL_PIXELFORMAT_RGBA32 || shape->format == SDL_PIXELFORMAT_BGRA32;
  if (shape->w == w && shape->h == h)
    return alpha_last ? shape : SDL_ConvertSurface(shape, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* stretched = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
  if (stretched && !SDL_BlitSurfaceScaled(shape, nullptr, stretched, nullptr, SDL_SCALEMODE_LINEAR)) {
    SDL_DestroySurface(stretched);
    return nullptr;
  }
  return stretched;
}

}  // namespace

void x11_shape_rects(const uint8_t* pixels, int w, int h, size_t pitch, int threshold, std::vector<X11Rect>* rects) {
  rects->clear();
  size_t band = 0, band_runs = 0;  // the last band: its first rectangle and how many it has
  for (int y = 0; y < h; ++y) {
    const uint8_t* line = pixels + static_cast<size_t>(y) * pitch;
    const size_t row = rects->size();
    for (int x = run_end(line, 0, w, threshold, false); x < w; x = run_end(line, x, w, threshold, false)) {
      const int end = run_end(line, x, w, threshold, true);
      rects->push_back({static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(end - x), 1});
      x = end;
    }
    const size_t runs = rects->size() - row;
    if (runs > 0 && runs == band_runs && same_runs(*rects, band, row, runs)) {
      // The row repeats the band above it: the band grows by one row.
      rects->resize(row);
      for (size_t i = band; i < band + runs; ++i) ++(*rects)[i].h;
    } else {
      band = row;
      band_runs = runs;  // an empty row ends the band
    }
  }
}

bool x11_set_shape_rects(SDL_Window* window, const std::vector<X11Rect>& rects, bool visible) {
  x11::Display* display = nullptr;
  x11::XID xwindow = 0;
  if (!x11::window_of(window, &display, &xwindow) || !x11::functions().ext) return false;
  if (visible) return combine(display, xwindow, rects, {x11::kShapeInput, x11::kShapeBounding});
  return combine(display, xwindow, rects, {x11::kShapeInput});
}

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
  std::vector<X11Rect> rects;
  x11_shape_rects(rgba, w, h, static_cast<size_t>(w) * 4, 8, &rects);
  return combine(display, xwindow, rects, {x11::kShapeInput});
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
  SDL_Surface* picture = alpha_picture(shape, w, h);
  if (!picture) return false;
  std::vector<X11Rect> rects;
  x11_shape_rects(static_cast<const uint8_t*>(picture->pixels), w, h, static_cast<size_t>(picture->pitch), 0, &rects);
  if (picture != shape) SDL_DestroySurface(picture);
  return combine(display, xwindow, rects, {x11::kShapeInput, x11::kShapeBounding});
}
