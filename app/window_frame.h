// The tree window's frame on SDL's software renderer, which draws into the window's own surface: the
// surface itself for work in place, and a present that pushes only what changed since the last one.
#pragma once

struct SDL_Renderer;
struct SDL_Surface;

namespace app {

// The window surface `renderer` draws into, with everything drawn so far flushed into it; owned by the
// window. Null for a renderer that draws elsewhere (GL), for a window that is not an X11 one, or when the
// surface does not match the output size.
SDL_Surface* window_frame(SDL_Renderer* renderer);
// Presents the frame. On a window frame only the row bands that differ from the last present are pushed;
// the whole frame after a size change, after push_whole_frame_next and the first time. Other renderers
// present in their own way.
void present_frame(SDL_Renderer* renderer);
// The window's pixels on the screen were lost (an exposure): the next present pushes everything.
void push_whole_frame_next();
// Forgets the last present, as at start.
void reset_window_frame();

}  // namespace app
