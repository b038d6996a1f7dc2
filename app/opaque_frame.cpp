// Frames for an X11 window without a compositor: soft pixels become opaque in their own colour or go.
#include "app/opaque_frame.h"

#include <algorithm>
#include <array>

#include <SDL3/SDL.h>

#include "app/pixel_blocks.h"
#include "render/gpu.h"

namespace app {

namespace {

// The texture and the picture live in the renderer's properties, so they go with the renderer and are
// never used after.
constexpr const char* kTextureProperty = "glimmerpine.opaque_frame";
constexpr const char* kPictureProperty = "glimmerpine.opaque_picture";

SDL_Texture* frame_texture(SDL_Renderer* renderer, int w, int h) {
  SDL_PropertiesID props = SDL_GetRendererProperties(renderer);
  auto* texture = static_cast<SDL_Texture*>(SDL_GetPointerProperty(props, kTextureProperty, nullptr));
  if (texture && texture->w == w && texture->h == h) return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (texture) {
    // Replaced, not blended: the transparent pixels must end up with alpha 0 again.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
  }
  SDL_SetPointerProperty(props, kTextureProperty, texture);
  return texture;
}

// The read-back frame in R, G, B, A order, in a picture kept from frame to frame: a large block allocated
// and freed every frame costs page faults when the heap gives it back each time.
SDL_Surface* frame_picture(SDL_Renderer* renderer, const SDL_Surface* read) {
  SDL_PropertiesID props = SDL_GetRendererProperties(renderer);
  auto* picture = static_cast<SDL_Surface*>(SDL_GetPointerProperty(props, kPictureProperty, nullptr));
  if (!picture || picture->w != read->w || picture->h != read->h) {
    picture = SDL_CreateSurface(read->w, read->h, SDL_PIXELFORMAT_RGBA32);
    SDL_SetPointerPropertyWithCleanup(
        props, kPictureProperty, picture, [](void*, void* old) { SDL_DestroySurface(static_cast<SDL_Surface*>(old)); },
        nullptr);
    if (!picture) return nullptr;
  }
  if (!SDL_ConvertPixels(read->w, read->h, read->format, read->pixels, read->pitch, picture->format, picture->pixels,
                         picture->pitch))
    return nullptr;
  return picture;
}

// 2^32 / a rounded up, for each alpha: (x * it) >> 32 is x / a exactly for every x below 2^16, since
// the rounding error times x stays below 2^32. A multiplication costs a fraction of a division.
const std::array<uint64_t, 256> kReciprocals = [] {
  std::array<uint64_t, 256> r{};
  for (uint64_t a = 1; a < 256; ++a) r[a] = ((uint64_t{1} << 32) + a - 1) / a;
  return r;
}();

void make_pixel_opaque(uint8_t* p) {
  const unsigned a = p[3];
  if (a == 255) return;
  if (a == 0) {
    p[0] = p[1] = p[2] = 0;
    return;
  }
  uint8_t own[3];
  // Undo the premultiplication, rounded; additive light can leave a channel above its alpha.
  for (int c = 0; c < 3; ++c)
    own[c] = static_cast<uint8_t>(std::min<uint64_t>(255, ((p[c] * 255u + a / 2) * kReciprocals[a]) >> 32));
  const bool dark = std::max({own[0], own[1], own[2]}) < kDarkBelow;
  const bool kept = a >= (dark ? kDarkOpaqueFromAlpha : kOpaqueFromAlpha);
  p[0] = kept ? own[0] : 0;
  p[1] = kept ? own[1] : 0;
  p[2] = kept ? own[2] : 0;
  p[3] = kept ? 255 : 0;
}

}  // namespace

void make_frame_opaque(uint8_t* pixels, int w, int h, size_t pitch) {
  for (int y = 0; y < h; ++y) {
    uint8_t* p = pixels + static_cast<size_t>(y) * pitch;
    int x = 0;
    for (; x + 4 <= w; x += 4, p += 16) {
      if (four_solid(p) || four_empty(p, true)) continue;
      for (int i = 0; i < 4; ++i) make_pixel_opaque(p + i * 4);
    }
    for (; x < w; ++x, p += 4) make_pixel_opaque(p);
  }
}

SDL_Surface* window_frame(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_GetRenderWindow(renderer);
  // Elsewhere (Wayland) the window's surface may be a texture of the library's own.
  if (!window || !SDL_GetNumberProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0))
    return nullptr;
  SDL_Surface* surface = gpu::software_frame(renderer);
  if (!surface || !SDL_FlushRenderer(renderer)) return nullptr;
  int w = 0, h = 0;
  if (!SDL_GetCurrentRenderOutputSize(renderer, &w, &h) || surface->w != w || surface->h != h ||
      SDL_BYTESPERPIXEL(surface->format) != 4 || SDL_MUSTLOCK(surface))
    return nullptr;
  return surface;
}

SDL_Surface* opaque_frame(SDL_Renderer* renderer) {
  SDL_Surface* own = window_frame(renderer);
  if (own && (own->format == SDL_PIXELFORMAT_BGRA32 || own->format == SDL_PIXELFORMAT_RGBA32)) {
    make_frame_opaque(static_cast<uint8_t*>(own->pixels), own->w, own->h, static_cast<size_t>(own->pitch));
    return own;
  }
  SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
  if (!read) return nullptr;
  SDL_Surface* frame = frame_picture(renderer, read);
  SDL_DestroySurface(read);
  if (!frame) return nullptr;
  make_frame_opaque(static_cast<uint8_t*>(frame->pixels), frame->w, frame->h, static_cast<size_t>(frame->pitch));
  SDL_Texture* texture = frame_texture(renderer, frame->w, frame->h);
  if (!texture || !SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch)) return nullptr;
  SDL_RenderTexture(renderer, texture, nullptr, nullptr);
  return frame;
}

}  // namespace app
