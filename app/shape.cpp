// The tree window's shape: with a compositor only the X11 input region follows a picture of the scene
// drawn on the processor; without one (and under Wayland) the window shape follows the drawn frame.
#include <algorithm>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/opaque_frame.h"
#include "app/x11.h"
#include "core/logger.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"

namespace app {

namespace {

constexpr double kCompositorCheck_s = 3;
constexpr double kSignatureSettle_s = 0.3;  // a running change is collected before the scene is redrawn
constexpr double kShapeBusy_s = 0.08;
constexpr double kShapeIdle_s = 0.5;

bool g_coverage_logged = false;  // the coverage line is written once per process
// An X11 window that no compositor blends: its frames are made opaque and the shape follows each of them.
bool g_unblended_x11 = false;
std::vector<X11Rect> g_applied_rects;  // the shape last applied in that case
std::vector<X11Rect> g_rects;          // the shape of the frame just drawn, its storage kept

bool is_x11_window(SDL_Window* window) {
  return SDL_GetPointerProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
}

// On X11 the library's own shape covers only the input region and is undone by its presents, so the
// shell sets both regions itself; elsewhere (Wayland) the library's shape is the one that works.
void set_shape(SDL_Surface* shape) {
  if (is_x11_window(S->tree.window))
    x11_set_window_shape(S->tree.window, shape);
  else
    SDL_SetWindowShape(S->tree.window, shape);
}

// Everything that can change the silhouette of the tree.
std::string signature() {
  const tree::Options& o = tree::options();
  const Settings& s = S->settings;
  std::string sig = std::to_string(S->tree.w) + "x" + std::to_string(S->tree.h);
  if (o.presents) sig += "p";
  if (o.snow) sig += "s";
  sig += std::to_string(o.topper) + "m" + std::to_string(o.motif);
  if (s.oranges) sig += "o";
  if (s.coins) sig += "c";
  if (s.dreidel) sig += "d";
  sig += "|" + tree::baubles_state() + "|" + tree::presents_state() + "|" + tree::fest().greeting;
  if (tree::fest().unwrapped) sig += "u";
  return sig;
}

void check_compositor() {
  if (S->clock - S->comp_check_at <= kCompositorCheck_s) return;
  S->comp_check_at = S->clock;
  const bool compositor = x11_compositor_active(S->tree.window);
  g_unblended_x11 = !compositor && is_x11_window(S->tree.window);
  if (!g_unblended_x11) g_applied_rects.clear();
  if (compositor && S->shape_mode != 1) {
    S->shape_mode = 1;
    S->shape_sig.clear();
    S->shape_at = -1;
    set_shape(nullptr);
    logger::info("Compositor: ja (Eingabe-Form aus der Zeichnung)");
  } else if (!compositor && S->shape_mode != 0) {
    S->shape_mode = 0;
    S->shape_sig.clear();
    S->shape_at = -1;
    logger::info("Compositor: nein (Form aus dem Bild)");
  }
}

// Input mode; false when the region could not be set and image mode has to take over this frame.
bool update_input_region() {
  const int w = S->tree.w, h = S->tree.h;
  if (tree::dragging()) {
    // The dragged item may go anywhere over the window, so the whole window takes input, once.
    if (S->shape_sig == "full") return true;
    std::vector<uint8_t> all(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    if (x11_set_input_mask(S->tree.window, all.data(), w, h)) S->shape_sig = "full";
    return true;
  }
  if (S->shape_sig == "full") S->shape_sig.clear();
  const std::string sig = signature();
  int sx = 0, sy = 0, sw = 0, sh = 0;
  const bool squirrel = tree::squirrel_rect(static_cast<float>(w), static_cast<float>(h), &sx, &sy, &sw, &sh);
  if (sig != S->shape_sig) {
    if (S->sig_changed_at < 0) {
      S->sig_changed_at = S->clock;
      return true;
    }
    if (S->clock - S->sig_changed_at < kSignatureSettle_s && !S->shape_sig.empty()) return true;
    S->sig_changed_at = -1;
    std::vector<uint8_t> picture = tree::render_rgba(w, h, false, true);
    if (picture.empty() || !x11_set_input_mask(S->tree.window, picture.data(), w, h)) {
      S->shape_mode = 0;
      return false;
    }
    S->shape_sig = sig;
    S->mask = std::move(picture);
    S->mask_squirrel = false;
    logger::info("Eingabe-Form " + sig);
    return true;
  }
  if (S->mask_squirrel == squirrel) return true;
  // The squirrel comes and goes often: patch its rectangle into the stored mask instead of redrawing.
  std::vector<uint8_t> patched = S->mask;
  if (squirrel) {
    for (int y = std::max(0, sy); y < std::min(h, sy + sh); ++y)
      for (int x = std::max(0, sx); x < std::min(w, sx + sw); ++x)
        patched[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] = 255;
  }
  if (patched.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
    x11_set_input_mask(S->tree.window, patched.data(), w, h);
  S->mask_squirrel = squirrel;
  return true;
}

void log_coverage(SDL_Surface* frame) {
  SDL_Surface* rgba = SDL_ConvertSurface(frame, SDL_PIXELFORMAT_RGBA32);
  if (!rgba) return;
  g_coverage_logged = true;
  long opaque = 0;
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) opaque += row[x * 4 + 3] != 0;
  }
  logger::info("Baumform: " + std::to_string(opaque) + " von " +
               std::to_string(static_cast<long>(rgba->w) * rgba->h) + " Pixeln deckend");
  SDL_DestroySurface(rgba);
}

// Unblended, a pixel left transparent inside the shape would show black, so the shape follows every frame
// whose silhouette changed rather than a few times a second.
void update_unblended_shape() {
  SDL_Surface* frame = opaque_frame(S->tree.renderer);
  if (!frame) return;
  if (!g_coverage_logged) log_coverage(frame);
  x11_shape_rects(static_cast<const uint8_t*>(frame->pixels), frame->w, frame->h, static_cast<size_t>(frame->pitch),
                  0, &g_rects);
  if (g_rects != g_applied_rects || S->shape_at < 0) {
    S->shape_at = S->clock;
    if (x11_set_shape_rects(S->tree.window, g_rects, true)) std::swap(g_rects, g_applied_rects);
  }
}

void update_image_shape() {
  if (g_unblended_x11) {
    update_unblended_shape();
    return;
  }
  const double interval = tree::busy() ? kShapeBusy_s : kShapeIdle_s;
  if (S->shape_at >= 0 && S->clock - S->shape_at < interval) return;
  S->shape_at = S->clock;
  SDL_Surface* frame = SDL_RenderReadPixels(S->tree.renderer, nullptr);
  if (!frame) return;
  if (!g_coverage_logged) log_coverage(frame);
  set_shape(frame);
  SDL_DestroySurface(frame);
}

}  // namespace

void update_shape() {
  if (!S->tree.window) return;
  check_compositor();
  if (S->shape_mode == 1 && update_input_region()) return;
  update_image_shape();
}

}  // namespace app
