// Frames for an X11 window that no compositor blends: the server shows the window's pixels as they are,
// alpha ignored, so a soft pixel of a premultiplied frame would show darkened towards black.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;

namespace app {

// Pixels whose alpha is at least this take part in the window's shape; fainter ones are left out. Chosen
// on the pictures: it keeps the lantern strings and the snowflakes' cores and drops the wide glows.
constexpr uint8_t kOpaqueFromAlpha = 64;
// A soft pixel that is near black in its own colour is a shadow, which cannot darken the desktop without
// blending; it is kept only when nearly solid, as the dark outlines are.
constexpr uint8_t kDarkOpaqueFromAlpha = 160;
constexpr uint8_t kDarkBelow = 48;  // the brightest channel of such a pixel's own colour is below this

// Makes every pixel of a premultiplied picture of 4-byte pixels whose fourth byte is alpha (R, G, B, A or
// B, G, R, A; `pitch` bytes per row) either opaque in its own colour or fully transparent, by the
// thresholds above, so that it can be shown unblended and cut out.
void make_frame_opaque(uint8_t* pixels, int w, int h, size_t pitch);

// The window surface a software renderer draws into, with everything drawn so far flushed into it; owned
// by the window. Null for a renderer that draws elsewhere (GL), for a window that is not an X11 one, or
// when the surface does not match the output size.
SDL_Surface* window_frame(SDL_Renderer* renderer);

// Makes the frame just drawn by `renderer` opaque. On the software renderer this happens in the window's
// own surface; otherwise the frame is read back into a picture kept with the renderer, made opaque and
// drawn back in its place. Returns that surface or picture (owned by the window or the renderer, alpha as
// the fourth byte of every pixel) for the window's shape; null on failure, when the frame stays as it was
// drawn.
SDL_Surface* opaque_frame(SDL_Renderer* renderer);

}  // namespace app
