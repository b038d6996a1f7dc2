// The tree window: its size from the size step and the display, its place on the desktop and its title.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/tree_size.h"
#include "app/x11.h"
#include "core/logger.h"
#include "core/version.h"

namespace app {

namespace {

constexpr SDL_Rect kFallbackArea = {0, 0, 1280, 720};

SDL_Rect primary_area() {
  SDL_Rect r;
  SDL_DisplayID primary = SDL_GetPrimaryDisplay();
  if (primary && SDL_GetDisplayUsableBounds(primary, &r)) return r;
  return kFallbackArea;
}

std::string area_text(const SDL_Rect& a) {
  return std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.w) + "x" + std::to_string(a.h);
}

}  // namespace

SDL_Rect usable_area_at(int x, int y) {
  SDL_Point p = {x, y};
  SDL_Rect r;
  SDL_DisplayID d = SDL_GetDisplayForPoint(&p);
  if (d && SDL_GetDisplayUsableBounds(d, &r)) return r;
  return primary_area();
}

int tree_w_px() { return window_w(S->tree_h); }
int tree_h_px() { return window_h(S->tree_h); }

float tree_h_for(const SDL_Rect& area) {
  // A desktop scaled up for a dense screen gets a proportionally larger tree than its usable height says.
  float dc = 1;
  if (SDL_Window* w = S->tree.window) {
    float display_scale = SDL_GetWindowDisplayScale(w);
    float density = SDL_GetWindowPixelDensity(w);
    if (display_scale > 0 && density > 0) dc = std::clamp(display_scale / density, 0.75f, 4.0f);
  }
  return tree_height(S->settings.tree_scale, static_cast<float>(area.h), dc);
}

bool create_tree() {
  Settings& s = S->settings;
  SDL_Rect area = primary_area();
  int x = 0, y = 0;
  if (s.tree_x == -1 && s.tree_y == -1) {
    S->tree_h = tree_h_for(area);
    x = area.x + (area.w - tree_w_px()) / 2;
    y = area.y + (area.h - tree_h_px()) / 2;
  } else {
    area = usable_area_at(s.tree_x + 20, s.tree_y + 20);
    S->tree_h = tree_h_for(area);
    x = s.tree_x;
    y = s.tree_y;
  }
  SDL_WindowFlags flags = SDL_WINDOW_TRANSPARENT | SDL_WINDOW_UTILITY | SDL_WINDOW_HIGH_PIXEL_DENSITY |
                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (s.on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  S->tree.window = SDL_CreateWindow(kProductName, tree_w_px(), tree_h_px(), flags);
  if (!S->tree.window) {
    logger::error(std::string("Baumfenster: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowPosition(S->tree.window, x, y);
  logger::info("Baumfenster bei " + std::to_string(x) + "," + std::to_string(y) + " auf " + area_text(area));
  if (!make_renderer(S->tree)) return false;
  x11_plain_title(S->tree.window, kProductName);
  // Mapped by us with a bounded wait, so the library's own show finds it mapped and cannot hang.
  x11_map_window(S->tree.window);
  SDL_ShowWindow(S->tree.window);
  place_tree(x, y);
  apply_tree_size();
  return true;
}

void place_tree(int x, int y) {
  if (!S->tree.window) return;
  const int w = tree_w_px(), h = tree_h_px();
  SDL_Rect a = usable_area_at(x + w / 2, y + h / 2);
  x = std::clamp(x, a.x, std::max(a.x, a.x + a.w - w));
  y = std::clamp(y, a.y, std::max(a.y, a.y + a.h - h));
  SDL_SetWindowPosition(S->tree.window, x, y);
  SDL_SyncWindow(S->tree.window);
}

void apply_tree_size() {
  if (!S->tree.window) return;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  const int old_w = tree_w_px(), old_h = tree_h_px();
  float h = tree_h_for(usable_area_at(wx + old_w / 2, wy + old_h / 2));
  if (std::fabs(h - S->tree_h) < 0.5f) return;
  S->tree_h = h;
  const int new_w = tree_w_px(), new_h = tree_h_px();
  SDL_SetWindowSize(S->tree.window, new_w, new_h);
  // The foot of the tree stays where it stood.
  place_tree(wx + (old_w - new_w) / 2, wy + old_h - new_h);
  S->shape_at = -1;
  store_tree_position();
  S->geo_changed_at = S->clock;
  logger::info("Baumgroesse " + std::to_string(new_w) + "x" + std::to_string(new_h) + " (Stufe " +
               std::to_string(S->settings.tree_scale) + ")");
}

bool window_places_known() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !(driver && std::strcmp(driver, "wayland") == 0);
}

void store_tree_position() {
  // The library answers 0,0 where places are unknown; the place left by an X11 session is kept instead.
  if (!window_places_known()) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(S->tree.window, &x, &y);
  S->settings.tree_x = x;
  S->settings.tree_y = y;
}

void set_on_top(bool on) {
  S->settings.on_top = on;
  if (S->tree.window) SDL_SetWindowAlwaysOnTop(S->tree.window, on);
  save_now();
  logger::info(std::string("Immer im Vordergrund: ") + (on ? "an" : "aus"));
}

}  // namespace app
