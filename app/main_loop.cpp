// app::run: the start of the shell, its paced main loop with the per-frame steps, and the shutdown.
#include "app/app.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <malloc.h>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/popups.h"
#include "app/renderer_road.h"
#include "app/x11.h"
#include "app/settings_bridge.h"
#include "core/con.h"
#include "core/logger.h"
#include "core/version.h"
#include "desktop/autostart.h"
#include "desktop/dialogs.h"
#include "desktop/single.h"
#include "render/gpu.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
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

// The sounds are synthesised beside the start, so the first frame does not wait for them; they are
// ready before the first input that could play one and after the first frame.
std::thread g_synthesis;

void start_sounds() {
  g_synthesis = std::thread([] { sfx::init(); });
}

void sounds_ready() {
  if (g_synthesis.joinable()) g_synthesis.join();
}

bool may_sound(const SDL_Event& event) {
  switch (event.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_WHEEL:
    case SDL_EVENT_KEY_DOWN:
      return true;
    default:
      return false;
  }
}

void handle(const SDL_Event& event) {
  if (may_sound(event)) sounds_ready();
  handle_event(event);
}

void set_hints() {
  SDL_SetAppMetadata(kProductName, kVersion, "glimmerpine");
  SDL_SetHint("SDL_VIDEO_ALLOW_SCREENSAVER", "1");
  SDL_SetHint("SDL_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR", "0");
  SDL_SetHint("SDL_AUDIO_DEVICE_STREAM_NAME", kProductName);
  SDL_SetHint("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1");
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
}

// Frames read back or converted are blocks of a few megabytes made and freed every frame; given back to
// the system each time, they come back as page faults that cost more than the drawing around them. Kept
// in the heap they are reused.
void keep_frame_memory() {
  constexpr int kFrameBlockBytes = 32 << 20;  // the largest block the heap may keep, a 4K window's frame
  mallopt(M_MMAP_THRESHOLD, kFrameBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kFrameBlockBytes);
}

void take_settings(const Settings& loaded) {
  S->settings = loaded;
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
  play_click_sound(tree::click(tree::kHitTopper));
}

// A press outside all of the program's windows closes the menu and the box.
void close_on_click_elsewhere() {
  if (!S->menu.window && !S->box.window) {
    S->buttons_down = false;
    return;
  }
  float gx = 0, gy = 0;
  const bool down = SDL_GetGlobalMouseState(&gx, &gy) != 0;
  if (down && !S->buttons_down) {
    SDL_Window* focus = SDL_GetMouseFocus();
    View* view = focus ? view_of(SDL_GetWindowID(focus)) : nullptr;
    if (std::getenv("ZORV_DEBUG_CLICK")) {
      const char* name = !focus ? "keins" : view == &S->menu ? "Menue" : view == &S->tree ? "Deko" : "anderes";
      logger::info("Klick bei " + std::to_string(static_cast<int>(gx)) + "," + std::to_string(static_cast<int>(gy)) +
                   " Fokus " + name);
    }
    if (!view) {
      close_menu("Klick daneben");
      close_box();
    }
  }
  S->buttons_down = down;
}

void draw_tree() {
  View& v = S->tree;
  read_view_size(v);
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
  dialogs::pump();
  sfx::idle();
  close_on_click_elsewhere();
  save_geometry_if_due(false);
  poll_inbox();
  if (sfx::melody_notes_since() > 0) tree::music_note(sfx::melody_last_pitch());
  update_fest(false);
  tree::update(S->dt);
  if (S->tree.window) draw_tree();
  for (View* popup : {&S->menu, &S->langs, &S->profs, &S->box}) frame(*popup);
}

void main_loop() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!S->quit) {
    const bool fast = tree::busy() || menu_open() || S->clock - S->press_at < kPressHoldsFast_s;
    const double interval = fast ? kFastInterval_s : kSlowInterval_s;
    const double threshold = fast ? kFastThreshold_s : kSlowThreshold_s;
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
    const Sint32 timeout_ms = std::max(0, static_cast<int>((interval - since) * 1000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
      handle(event);
      while (SDL_PollEvent(&event)) handle(event);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float frame_s = std::min(kMaxFrame_s, static_cast<float>(static_cast<double>(now - last) / freq));
    if (frame_s < threshold) continue;
    frame_steps(frame_s);
    sounds_ready();
    last = now;
  }
}

// Development aids at start, in this order: the menu (with the language panel for "lang"), the
// demonstration decoration, the ornament box.
void open_dev_aids() {
  if (const char* menu = std::getenv("ZORV_MENU")) {
    S->tree.scale = 1;
    open_menu(0.3f * static_cast<float>(tree_w_px()), 0.35f * static_cast<float>(tree_h_px()));
    if (std::string(menu) == "lang") {
      for (int row = 0; row < kMenuRows; ++row)
        if (kItems[row].action == kActLanguage) S->lang_row = row;
      open_langs();
    }
  }
  if (std::getenv("ZORV_DEMO_DECOR")) add_demo_decoration();
  if (std::getenv("ZORV_BOX")) open_box();
}

// "ZORV_DIALOG": a window to open at start, the way in for tests and screenshots.
void open_dialog_from_env() {
  const char* which = std::getenv("ZORV_DIALOG");
  if (!which) return;
  const std::string name = which;
  if (name == "settings") {
    open_settings();
  } else if (name == "about") {
    open_about();
  } else if (name == "licenses") {
    anchor_dialogs();
    dialogs::show_licenses();
  }
}

void shutdown() {
  close_menu("");
  close_box();
  tree::cancel_place();
  if (S->tree.window) store_tree_position();
  // Always saved at the end, even when nothing changed.
  S->geo_changed_at = S->clock;
  save_geometry_if_due(true);
  sounds_ready();
  sfx::shutdown();
  destroy_view(S->tree);
  SDL_Quit();
}

}  // namespace

int run(const Settings& loaded) {
  keep_frame_memory();
  AppState state;
  S = &state;
  take_settings(loaded);
  autostart::migrate();
  set_hints();
  prepare_renderer();
  if (!SDL_Init(SDL_INIT_VIDEO)) {
    logger::error(std::string("SDL_Init: ") + SDL_GetError());
    // Started from a terminal without a display, the user sees why nothing appears.
    con::eprintf("%s: SDL_Init: %s\n", kProductName, SDL_GetError());
    S = nullptr;
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11") x11_outlive_gone_windows();
  confirm_renderer(driver);
  logger::info(std::string("Videotreiber: ") + (driver ? driver : "?"));
  if (driver && std::string(driver) == "dummy") logger::warn("Kein Bildschirm erreichbar (dummy)");
  start_sounds();
  sfx::set_enabled(S->settings.sound);
  apply_env_overrides(&S->settings);
  settings::ensure_profiles(&S->settings);
  prepare_scene();
  if (!create_tree()) {
    sounds_ready();
    destroy_view(S->tree);
    SDL_Quit();
    S = nullptr;
    return 1;
  }
  const char* renderer = SDL_GetRendererName(S->tree.renderer);
  logger::info(std::string("Renderer: ") + (renderer ? renderer : "?"));
  open_dev_aids();
  open_dialog_from_env();
  main_loop();
  shutdown();
  S = nullptr;
  return 0;
}

}  // namespace app
