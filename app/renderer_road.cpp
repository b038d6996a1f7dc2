// The renderer choice of the shell's windows.
#include "app/renderer_road.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include <SDL3/SDL.h>

#include "app/x11.h"

namespace app {

namespace {

bool g_software = false;

bool exists(const char* path) {
  struct stat st{};
  return ::stat(path, &st) == 0;
}

bool graphics_device() {
  char path[32];
  for (int n = 128; n < 136; ++n) {
    std::snprintf(path, sizeof path, "/dev/dri/renderD%d", n);
    if (exists(path)) return true;
  }
  return exists("/dev/nvidiactl");
}

// The GL renderer Mesa would give, told without loading GL: its software rasteriser when asked for it,
// when the machine has no graphics device, or when the X server offers no direct rendering (as Xvfb).
std::string expected_gl_name(const X11Server& server) {
  const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft && *soft && std::strcmp(soft, "0") != 0) return "llvmpipe";
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  if (gallium && *gallium) return gallium;
  if (!graphics_device() || !server.direct_rendering) return "llvmpipe";
  return "";
}

std::string hint(const char* name) {
  const char* value = SDL_GetHint(name);
  return value ? value : "";
}

}  // namespace

bool software_gl(const std::string& gl_name) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl_name.find(name) != std::string::npos) return true;
  return false;
}

RendererRoad choose_renderer(const RendererMachine& machine) {
  if (!machine.user_driver.empty()) return RendererRoad::user;
  if (machine.video_driver != "x11" || !machine.alpha_visual || !software_gl(machine.gl_name))
    return RendererRoad::library;
  return RendererRoad::software;
}

void prepare_renderer() {
  RendererMachine m;
  m.user_driver = hint(SDL_HINT_RENDER_DRIVER);
  std::string video = hint(SDL_HINT_VIDEO_DRIVER);
  video = video.substr(0, video.find(','));
  if (video.empty() && !std::getenv("WAYLAND_DISPLAY")) video = "x11";
  const X11Server server = video == "x11" ? x11_probe_server() : X11Server{};
  m.video_driver = server.reachable ? "x11" : video;
  m.alpha_visual = server.argb_visual != 0;
  if (m.video_driver == "x11") m.gl_name = expected_gl_name(server);
  const RendererRoad road = choose_renderer(m);
  g_software = road == RendererRoad::software;
  // A user's own choice of the software renderer gets the same framebuffer.
  const bool software_user = road == RendererRoad::user && m.user_driver == "software" &&
                             m.video_driver == "x11" && m.alpha_visual;
  if (!g_software && !software_user) return;
  SDL_SetHint(SDL_HINT_VIDEO_X11_VISUALID, std::to_string(server.argb_visual).c_str());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // GTK's dialogs draw without GL, but GDK would load it to list GL visuals when it opens the display.
  if (g_software) setenv("GDK_GL", "disable", 0);
}

void confirm_renderer(const char* video_driver) {
  if (!video_driver || std::strcmp(video_driver, "x11") != 0) g_software = false;
}

const char* renderer_driver() { return g_software ? "software" : nullptr; }

}  // namespace app
