// SDL's software renderer drawing into a target texture, for tests that draw and read the pixels back.
#pragma once

#include <SDL3/SDL.h>

namespace testing_render {

struct SoftTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;

  // False when any part could not be made (SDL_GetError says why).
  bool open(int w, int h) {
    surface = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                       : nullptr;
    return texture && SDL_SetRenderTarget(renderer, texture);
  }
  void close() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
    texture = nullptr;
    renderer = nullptr;
    surface = nullptr;
  }
  void clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
  }
};

}  // namespace testing_render
