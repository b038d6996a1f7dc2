// The shell's state record, its views' renderers and contexts, and the shell's saving.
#include "app/app_state.h"

#include <cmath>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL3/SDL.h>

#include "app/renderer_road.h"
#include "core/logger.h"
#include "core/paths.h"
#include "render/gpu.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree.h"

namespace app {

AppState* S = nullptr;

namespace {

constexpr double kGeometrySaveDelay_s = 0.4;  // a wheel or a drag settles before the file is written

// Why the last save failed, so that a reason is logged once and not at every change while it lasts.
std::string g_save_failure;

// True when `path` leads to a regular file that settings::load skipped: too large, or not openable (the
// same reading as the loader, links followed).
bool unloadable(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) > settings::kMaxFileBytes) return true;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

}  // namespace

// --- views ---

View* view_of(SDL_WindowID id) {
  if (!S || id == 0) return nullptr;
  for (View* v : {&S->tree, &S->menu, &S->langs, &S->profs, &S->box})
    if (v->window && SDL_GetWindowID(v->window) == id) return v;
  return nullptr;
}

void destroy_view(View& view) {
  if (view.ctx) gpu::destroy(view.ctx);
  if (view.renderer) SDL_DestroyRenderer(view.renderer);
  if (view.window) SDL_DestroyWindow(view.window);
  view = View{};
}

bool make_renderer(View& view) {
  view.renderer = SDL_CreateRenderer(view.window, renderer_driver());
  if (!view.renderer) {
    logger::error(std::string("Renderer: ") + SDL_GetError());
    return false;
  }
  // The loop paces itself; a vsync wait would hold it a whole refresh per present.
  SDL_SetRenderVSync(view.renderer, 0);
  view.ctx = gpu::create(view.renderer);
  return true;
}

void read_view_size(View& view) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(view.window, &ww, &wh);
  SDL_GetCurrentRenderOutputSize(view.renderer, &view.w, &view.h);
  view.scale = ww > 0 ? static_cast<float>(view.w) / static_cast<float>(ww) : 1.0f;
}

// --- saving ---

bool save_now() {
  S->settings.night = motifs::night();
  S->settings.snow_level = static_cast<int>(std::lround(tree::snow_amount() * 100.0f));
  std::string why;
  if (settings::save(S->settings, &why)) {
    g_save_failure.clear();
    return true;
  }
  logger::warn("Einstellungen nicht gespeichert");
  if (why != g_save_failure) logger::warn(why);
  g_save_failure = why;
  return false;
}

void save_geometry_if_due(bool force) {
  if (S->geo_changed_at < 0) return;
  if (!force && S->clock - S->geo_changed_at < kGeometrySaveDelay_s) return;
  S->geo_changed_at = -1;
  save_now();
  logger::info("[tree] " + std::to_string(S->settings.tree_x) + "," + std::to_string(S->settings.tree_y) +
               " Stufe " + std::to_string(S->settings.tree_scale));
}

bool set_aside_unloaded_settings() {
  const std::string file = paths::config_dir() + "/settings.dat";
  if (!unloadable(file)) return false;
  const std::string aside = paths::unused_name(file + ".nicht-geladen");
  if (aside.empty() || ::rename(file.c_str(), aside.c_str()) != 0) {
    logger::warn("settings.dat nicht geladen und nicht beiseitelegbar: " + file);
    return false;
  }
  logger::warn("settings.dat nicht geladen, beiseitegelegt: " + aside);
  return true;
}

}  // namespace app
