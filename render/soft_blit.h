// Premultiplied blends of cached pictures into a software frame. SDL's software renderer blends tinted,
// premultiplied and rotated pictures with generic per-pixel code; these give the same bytes, faster, for
// the few kinds of copy the scene draws every frame.
#pragma once

#include <cstdint>

namespace soft_blit {

// A picture or frame of 0xAARRGGBB words, `pitch` words per row.
struct Pixels {
  const uint32_t* data = nullptr;
  int w = 0;
  int h = 0;
  int pitch = 0;
};
struct Frame {
  uint32_t* data = nullptr;
  int w = 0;
  int h = 0;
  int pitch = 0;
};

// SDL's colour and alpha modulation as the bytes its software renderer applies (255: none).
struct Mod {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
};

// A premultiplied picture at its own size with its top-left pixel at (x, y), clipped to the frame: what
// SDL's software renderer draws for SDL_BLENDMODE_BLEND_PREMULTIPLIED, byte for byte.
void blend(const Pixels& src, const Frame& dst, int x, int y, Mod mod);

// The same picture rotated by `angle_deg` (clockwise) about `centre` (relative to the top-left corner of
// the unrotated rectangle at (x, y)), sampled linearly as SDL's software renderer rotates it, then
// blended as above: what SDL_RenderTextureRotated draws without flip for a rectangle of the picture's own
// size whose corner truncates to (x, y). As in SDL, a sample starts only at a pixel with neighbours to its
// right and below, so a picture one pixel wide or high shows only at whole quarter turns.
void blend_rotated(const Pixels& src, const Frame& dst, int x, int y, double angle_deg, float centre_x,
                   float centre_y, Mod mod);

}  // namespace soft_blit
