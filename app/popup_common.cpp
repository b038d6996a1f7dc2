// What the four popups share: the interface scale, their windows, the background, border, highlight and
// check mark, and drawing one popup per frame.
#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/popup_internal.h"
#include "app/popups.h"
#include "render/gpu.h"
#include "render/text.h"

namespace app {

// Opens, shows and draws the popups along one path: open_popup creates a hidden window, show_popup
// gives it a renderer and reveals it, and frame then picks the drawing routine by comparing the
// view's address with the views held in S. The measuring helpers work in logical units, the
// painting helpers in renderer pixels. Painting goes through gpu calls that take no view, so it
// needs the context which frame selects first.
float compute_ui() {
  if (!S->tree.window) return 1;
  const float display_scale = SDL_GetWindowDisplayScale(S->tree.window);
  const float density = SDL_GetWindowPixelDensity(S->tree.window);
  if (display_scale <= 0 || density <= 0) return 1;
  return std::clamp(display_scale / density, 1.0f, 4.0f);
}

float half_px(float size) { return std::round(size * 2) / 2; }

int measure_logical(const std::string& text, float size, bool bold) {
  return text::measure(text, half_px(size), bold);
}

// Without the 1e-4 a float sum such as 240.00002 would become 241; with it the result is 240.
int logical_ceil(float v) { return static_cast<int>(std::ceil(v - 1e-4f)); }

bool open_popup(View& view, SDL_Window* parent, int x, int y, int w, int h) {
  view.window = SDL_CreatePopupWindow(parent, x, y, w, h,
                                      SDL_WINDOW_POPUP_MENU | SDL_WINDOW_HIGH_PIXEL_DENSITY | SDL_WINDOW_HIDDEN);
  return view.window != nullptr;
}

bool show_popup(View& view) {
  if (!make_renderer(view)) {
    destroy_view(view);
    return false;
  }
  SDL_ShowWindow(view.window);
  if (S->settings.on_top) SDL_SetWindowAlwaysOnTop(view.window, true);
  S->popup_at = S->clock;
  return true;
}

void paint_back(const View& view) {
  SDL_Renderer* r = view.renderer;
  SDL_SetRenderDrawColor(r, 22, 27, 29, 255);  // kMenuBack in bytes
  SDL_RenderClear(r);
  const float w = static_cast<float>(view.w), h = static_cast<float>(view.h);
  gpu::rect(0, 0, w, 1, kMenuEdge);
  gpu::rect(0, h - 1, w, 1, kMenuEdge);
  gpu::rect(0, 0, 1, h, kMenuEdge);
  gpu::rect(w - 1, 0, 1, h, kMenuEdge);
}

void check_mark(float x, float top, float e) {
  // For e = 13 the stroke runs from (0, 6.5) down to (4.94, 11.44) and up to (13, 0.65), relative
  // to x and top.
  const float pts[] = {x, top + 0.5f * e, x + 0.38f * e, top + 0.88f * e, x + e, top + 0.05f * e};
  gpu::polyline(pts, 3, std::max(1.6f, 0.16f * e), kGold);
}

void separator_line(const View& view, float y) {
  const float u = S->ui * view.scale;
  // Flooring puts the 1-pixel line on a whole pixel row.
  gpu::rect(10 * u, std::floor(y + 5.5f * u), static_cast<float>(view.w) - 20 * u, 1, {1, 1, 1, 0.1f});
}

void frame(View& view) {
  if (!view.window) return;
  read_view_size(view);
  gpu::use(view.ctx);
  gpu::begin_frame();
  if (&view == &S->menu) draw_menu();
  else if (&view == &S->langs) draw_langs();
  else if (&view == &S->profs) draw_profs();
  else if (&view == &S->box) draw_box();
  SDL_RenderPresent(view.renderer);
}

}  // namespace app
