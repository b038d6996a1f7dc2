// Loads libX11 and libXext through SDL's shared-object loader and looks up the shell's X11 functions.
#include "app/x11_internal.h"

#include <string>

#include <SDL3/SDL.h>

#include "core/logger.h"

namespace x11 {

namespace {

// Each row of the list expands to `+1`, so the constant is the sum 0 +1 +1 and so on, 15 for the
// present list.
constexpr int kFunctionCount = 0
#define GLIMMER_X11_COUNT(lib, ret, name, params) +1
    GLIMMER_X11_FUNCTIONS(GLIMMER_X11_COUNT)
#undef GLIMMER_X11_COUNT
    ;
static_assert(kFunctionCount == 15, "a row of the X11 list was added or removed: check the callers");

Functions load() {
  Functions f;
  SDL_SharedObject* libs[2] = {SDL_LoadObject("libX11.so.6"), SDL_LoadObject("libXext.so.6")};
  bool found[2] = {libs[0] != nullptr, libs[1] != nullptr};
// `lib` indexes both arrays: 0 is libX11, 1 is libXext. A missing function clears its library's
// flag, but the other pointers are still filled in, so a caller can test a single one, as
// `x11_plain_title` does with `XStoreName`.
#define GLIMMER_X11_LOAD(lib, ret, name, params)                                              \
  if (libs[lib]) {                                                                            \
    f.name = reinterpret_cast<ret(*) params>(SDL_LoadFunction(libs[lib], #name));             \
    if (!f.name) logger::warn(std::string("X11-Funktion fehlt: ") + #name);                   \
    found[lib] &= f.name != nullptr;                                                          \
  }
  GLIMMER_X11_FUNCTIONS(GLIMMER_X11_LOAD)
#undef GLIMMER_X11_LOAD
  // The libraries stay loaded for the life of the process: the table points into them.
  f.core = found[0];
  // Shape requests are followed by `XFlush` from libX11, so `ext` also demands a complete core.
  f.ext = found[0] && found[1];
  return f;
}

}  // namespace

// The first call loads the table; later calls return the same one.
const Functions& functions() {
  static const Functions f = load();
  return f;
}

// False when the window has no X11 display or id, as under another video driver. True says nothing
// about the loaded functions, so callers check the table too.
bool window_of(SDL_Window* window, Display** display, XID* xwindow) {
  if (!window) return false;
  SDL_PropertiesID props = SDL_GetWindowProperties(window);
  *display = SDL_GetPointerProperty(props, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
  *xwindow = static_cast<XID>(SDL_GetNumberProperty(props, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
  return *display && *xwindow;
}

}  // namespace x11
