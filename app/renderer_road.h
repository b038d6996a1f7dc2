// Which renderer draws the shell's windows. Without a GPU the GL renderer runs on Mesa's software
// rasteriser, which costs more than SDL's own software renderer for the same picture; that one then draws
// into the window's own X11 framebuffer on a visual with alpha, and no GL library is loaded.
#pragma once

#include <string>

namespace app {

enum class RendererRoad {
  user,      // SDL_RENDER_DRIVER names one: the library takes it
  library,   // the library's default choice: a GPU, or no alpha framebuffer of X11 (as under Wayland)
  software,  // SDL's software renderer on the window's X11 framebuffer
};

// What the choice depends on.
struct RendererMachine {
  std::string user_driver;   // SDL_RENDER_DRIVER, empty when unset
  std::string video_driver;  // the windowing library's video driver
  std::string gl_name;       // the GL renderer the machine would give; empty when a GPU is expected
  bool alpha_visual = true;  // the X server has a 32-bit visual for a transparent framebuffer
};

RendererRoad choose_renderer(const RendererMachine& machine);
// Mesa's software rasterisers by the names their GL renderer strings carry.
bool software_gl(const std::string& gl_name);

// Before the windowing library starts: decides the road and, where the software renderer will draw on
// X11, asks for window framebuffers without GL on a visual with alpha.
void prepare_renderer();
// After it started: the software road holds only on X11.
void confirm_renderer(const char* video_driver);
// The driver to create a window's renderer with: "software" on that road, else null (the library's own).
const char* renderer_driver();

}  // namespace app
