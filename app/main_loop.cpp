// app::run: the start of the shell, its paced main loop with the per-frame steps, and the shutdown.
#include "app/app.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "core/logger.h"
#include "core/version.h"
#include "desktop/single.h"
#include "render/gpu.h"
#include "scene/tree.h"
#include "scene/tree_draw.h"
#include "sound/sfx.h"

namespace app {

namespace {

// While something moves a frame is due every 0.02 s, otherwise every 0.05 s; a frame is drawn only after
// the threshold, however many events woke the loop.
constexpr double kFastInterval_s = 0.02, kFastThreshold_s = 0.017;
constexpr double kSlowInterval_s = 0.05, kSlowThreshold_s = 0.0425;
constexpr float kMaxFrame_s = 0.1f;     // animations never jump after a stall
constexpr double kPressHoldsFast_s = 1;
constexpr double kInboxPoll_s = 0.5;
constexpr int kTopper = 2;

void set_hints() {
  SDL_SetAppMetadata(kProductName, kVersion, "glimmerpine");
  SDL_SetHint("SDL_VIDEO_ALLOW_SCREENSAVER", "1");
  SDL_SetHint("SDL_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR", "0");
  SDL_SetHint("SDL_AUDIO_DEVICE_STREAM_NAME", kProductName);
  SDL_SetHint("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1");
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
}

void load_settings() {
  settings::load(&S->settings);
  set_aside_unloaded_settings();
  if (S->settings.seed == 0) {
    std::random_device device;
    S->settings.seed = static_cast<uint32_t>(device()) | 1u;
    // The first save stores only the new seed; nothing of the scene exists yet to take back.
    settings::save(S->settings);
  }
}

void add_demo_decoration() {
  tree::clear_ornaments();
  for (int round = 0; round < 2; ++round)
    for (int kind = 0; kind < tree::kOrnamentKinds; ++kind) tree::add_ornament(kind);
  for (int k = 0; k < tree::kPresentKinds; ++k)
    tree::add_present(k, 0.06f + 0.125f * static_cast<float>(k), k % 2 == 0 ? 0.975f : 0.93f);
}

void poll_inbox() {
  S->inbox_t += S->dt;
  if (S->inbox_t <= kInboxPoll_s) return;
  S->inbox_t = 0;
  std::vector<single::Request> requests = single::take();
  if (requests.empty()) return;
  for (const single::Request& r : requests) logger::info("Anfrage eines zweiten Starts: " + single::printable(r.name));
  // However many came, the tree comes forward once; the carol is not started.
  SDL_RaiseWindow(S->tree.window);
  play_click_sound(tree::click(kTopper));
}

void draw_tree() {
  View& v = S->tree;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(v.window, &ww, &wh);
  SDL_GetCurrentRenderOutputSize(v.renderer, &v.w, &v.h);
  v.scale = ww > 0 ? static_cast<float>(v.w) / static_cast<float>(ww) : 1.0f;
  gpu::use(v.ctx);
  gpu::begin_frame();
  SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 0);
  SDL_RenderClear(v.renderer);
  tree::draw(static_cast<float>(v.w), static_cast<float>(v.h));
  update_shape();
  SDL_RenderPresent(v.renderer);
}

void frame_steps(float frame_s) {
  S->clock += frame_s;
  S->dt = frame_s;
  sfx::idle();
  save_geometry_if_due(false);
  poll_inbox();
  if (sfx::melody_notes_since() > 0) tree::music_note(sfx::melody_last_pitch());
  update_fest(false);
  tree::update(S->dt);
  if (S->tree.window) draw_tree();
}

void main_loop() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!S->quit) {
    const bool fast = tree::busy() || S->clock - S->press_at < kPressHoldsFast_s;
    const double interval = fast ? kFastInterval_s : kSlowInterval_s;
    const double threshold = fast ? kFastThreshold_s : kSlowThreshold_s;
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
    const Sint32 timeout_ms = std::max(0, static_cast<int>((interval - since) * 1000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
      handle_event(event);
      while (SDL_PollEvent(&event)) handle_event(event);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float frame_s = std::min(kMaxFrame_s, static_cast<float>(static_cast<double>(now - last) / freq));
    if (frame_s < threshold) continue;
    frame_steps(frame_s);
    last = now;
  }
}

void shutdown() {
  tree::cancel_place();
  if (S->tree.window) store_tree_position();
  // Always saved at the end, even when nothing changed.
  S->geo_changed_at = S->clock;
  save_geometry_if_due(true);
  sfx::shutdown();
  destroy_view(S->tree);
  SDL_Quit();
}

}  // namespace

int run() {
  AppState state;
  S = &state;
  load_settings();
  set_hints();
  if (!SDL_Init(SDL_INIT_VIDEO)) {
    logger::error(std::string("SDL_Init: ") + SDL_GetError());
    S = nullptr;
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  logger::info(std::string("Videotreiber: ") + (driver ? driver : "?"));
  if (driver && std::string(driver) == "dummy") logger::warn("Kein Bildschirm erreichbar (dummy)");
  sfx::init();
  sfx::set_enabled(S->settings.sound);
  apply_env_overrides(&S->settings);
  settings::ensure_profiles(&S->settings);
  prepare_scene();
  if (!create_tree()) {
    destroy_view(S->tree);
    SDL_Quit();
    S = nullptr;
    return 1;
  }
  const char* renderer = SDL_GetRendererName(S->tree.renderer);
  logger::info(std::string("Renderer: ") + (renderer ? renderer : "?"));
  if (std::getenv("ZORV_DEMO_DECOR")) add_demo_decoration();
  main_loop();
  shutdown();
  S = nullptr;
  return 0;
}

}  // namespace app
