// The tree window's frame in its own surface, and the present of what changed since the last one.
#include "app/window_frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL3/SDL.h>

namespace app {

namespace {

// Rows compared and pushed together: a flake or a twinkling light changes a few rows of one band.
constexpr int kBandRows = 8;
constexpr int kChunkPixels = 16;  // the changed part of a band is found to this many pixels

// The frame last pushed, row after row without padding; empty when the next push takes everything.
std::vector<uint8_t> g_last;
int g_last_w = 0, g_last_h = 0;
std::vector<SDL_Rect> g_changed;

// The changed columns of one row as chunk indices [first, last], or false when the row is unchanged.
bool changed_chunks(const uint8_t* now, const uint8_t* before, int w, int* first, int* last) {
  const size_t bytes = static_cast<size_t>(w) * 4;
  if (std::memcmp(now, before, bytes) == 0) return false;
  const int chunks = (w + kChunkPixels - 1) / kChunkPixels;
  auto chunk_differs = [&](int c) {
    const size_t at = static_cast<size_t>(c) * kChunkPixels * 4;
    return std::memcmp(now + at, before + at, std::min(bytes - at, static_cast<size_t>(kChunkPixels) * 4)) != 0;
  };
  int a = 0, b = chunks - 1;
  while (!chunk_differs(a)) ++a;
  while (!chunk_differs(b)) --b;
  *first = std::min(*first, a);
  *last = std::max(*last, b);
  return true;
}

// Fills g_changed with one rectangle per band that differs from g_last, and takes the frame into g_last.
void find_changes(const SDL_Surface* frame) {
  g_changed.clear();
  const size_t row_bytes = static_cast<size_t>(frame->w) * 4;
  for (int band = 0; band < frame->h; band += kBandRows) {
    const int rows = std::min(kBandRows, frame->h - band);
    int first = frame->w, last = -1;
    for (int y = band; y < band + rows; ++y) {
      const uint8_t* now = static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch;
      uint8_t* before = g_last.data() + static_cast<size_t>(y) * row_bytes;
      if (changed_chunks(now, before, frame->w, &first, &last)) std::memcpy(before, now, row_bytes);
    }
    if (last < 0) continue;
    const int x = first * kChunkPixels;
    g_changed.push_back({x, band, std::min(frame->w, (last + 1) * kChunkPixels) - x, rows});
  }
}

void take_whole(const SDL_Surface* frame) {
  const size_t row_bytes = static_cast<size_t>(frame->w) * 4;
  g_last.resize(row_bytes * static_cast<size_t>(frame->h));
  for (int y = 0; y < frame->h; ++y)
    std::memcpy(g_last.data() + static_cast<size_t>(y) * row_bytes,
                static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch, row_bytes);
  g_last_w = frame->w;
  g_last_h = frame->h;
}

}  // namespace

SDL_Surface* window_frame(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_GetRenderWindow(renderer);
  const char* name = SDL_GetRendererName(renderer);
  if (!window || !name || std::strcmp(name, SDL_SOFTWARE_RENDERER) != 0) return nullptr;
  // Elsewhere (Wayland) the library's own present also cuts the window to its shape.
  if (!SDL_GetNumberProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0)) return nullptr;
  if (!SDL_FlushRenderer(renderer)) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  int w = 0, h = 0;
  if (!surface || !SDL_GetCurrentRenderOutputSize(renderer, &w, &h) || surface->w != w || surface->h != h ||
      SDL_BYTESPERPIXEL(surface->format) != 4 || SDL_MUSTLOCK(surface))
    return nullptr;
  return surface;
}

void present_frame(SDL_Renderer* renderer) {
  SDL_Surface* frame = window_frame(renderer);
  if (!frame) {
    SDL_RenderPresent(renderer);
    return;
  }
  SDL_Window* window = SDL_GetRenderWindow(renderer);
  if (g_last.empty() || frame->w != g_last_w || frame->h != g_last_h) {
    take_whole(frame);
    if (!SDL_UpdateWindowSurface(window)) g_last.clear();
    return;
  }
  find_changes(frame);
  if (g_changed.empty()) return;
  if (!SDL_UpdateWindowSurfaceRects(window, g_changed.data(), static_cast<int>(g_changed.size()))) g_last.clear();
}

void push_whole_frame_next() { g_last.clear(); }

void reset_window_frame() {
  g_last.clear();
  g_last_w = g_last_h = 0;
  g_changed.clear();
}

}  // namespace app
