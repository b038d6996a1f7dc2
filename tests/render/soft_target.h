// SDL's software renderer drawing into a surface, as it draws into a window's, for tests that draw and read
// the pixels back.
#pragma once

#include <SDL3/SDL.h>

namespace testing_render {

struct SoftTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;

  // False when any part could not be made (SDL_GetError says why).
  bool open(int w, int h) {
    surface = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    return renderer != nullptr;
  }
  void close() {
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
    renderer = nullptr;
    surface = nullptr;
  }
  void clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
  }
};

}  // namespace testing_render
