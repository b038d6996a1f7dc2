// Frames for an X11 window without a compositor: soft pixels become opaque in their own colour or go.
#include "app/opaque_frame.h"

#include <algorithm>

#include <SDL3/SDL.h>

namespace app {

void make_frame_opaque(uint8_t* rgba, int w, int h, size_t pitch) {
  for (int y = 0; y < h; ++y) {
    uint8_t* p = rgba + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x, p += 4) {
      const unsigned a = p[3];
      uint8_t own[3] = {0, 0, 0};
      if (a > 0)
        // Undo the premultiplication; additive light can leave a channel above its alpha.
        for (int c = 0; c < 3; ++c) own[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
      const bool dark = std::max({own[0], own[1], own[2]}) < kDarkBelow;
      const bool kept = a >= (dark ? kDarkOpaqueFromAlpha : kOpaqueFromAlpha);
      p[0] = kept ? own[0] : 0;
      p[1] = kept ? own[1] : 0;
      p[2] = kept ? own[2] : 0;
      p[3] = kept ? 255 : 0;
    }
  }
}

SDL_Surface* opaque_frame(SDL_Renderer* renderer) {
  SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
  if (!read) return nullptr;
  SDL_Surface* frame = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32);
  SDL_DestroySurface(read);
  if (!frame) return nullptr;
  make_frame_opaque(static_cast<uint8_t*>(frame->pixels), frame->w, frame->h, static_cast<size_t>(frame->pitch));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, frame);
  if (!texture) {
    SDL_DestroySurface(frame);
    return nullptr;
  }
  // Replaced, not blended: the transparent pixels must end up with alpha 0 again.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
  SDL_RenderTexture(renderer, texture, nullptr, nullptr);
  SDL_DestroyTexture(texture);
  return frame;
}

}  // namespace app
