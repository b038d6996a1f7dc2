// The shell's event roads: window changes, keys, pointer motion, presses, releases and the wheel.
#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "app/app_state.h"
#include "app/popups.h"
#include "desktop/dialogs.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree.h"
#include "sound/sfx.h"

namespace app {

namespace {

constexpr float kWindowDragThreshold = 5;  // global pointer units before a press moves the window
constexpr double kHideGrace_s = 0.5;  // a window manager may hide a popup while it is being shown

// A left press on the tree window whose release has not come yet.
bool g_left_held_on_tree = false;

void pointer_at(View& v, float x, float y) {
  v.px = x * v.scale;
  v.py = y * v.scale;
}

// The dragged item follows the global pointer, inside the window or not.
void drag_to_pointer() {
  float gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(S->tree.window, &wx, &wy);
  const float sc = S->tree.scale;
  tree::drag((gx - static_cast<float>(wx)) * sc, (gy - static_cast<float>(wy)) * sc,
             static_cast<float>(S->tree.w), static_cast<float>(S->tree.h));
}

void on_motion(View* view, const SDL_MouseMotionEvent& e) {
  float gx = 0, gy = 0;
  if (tree::dragging()) {
    drag_to_pointer();
  } else if (S->win_drag) {
    SDL_GetGlobalMouseState(&gx, &gy);
    const float dx = gx - S->press_gx, dy = gy - S->press_gy;
    if (!S->win_dragging && std::hypot(dx, dy) > kWindowDragThreshold) S->win_dragging = true;
    if (S->win_dragging)
      SDL_SetWindowPosition(S->tree.window, S->press_wx + static_cast<int>(std::lround(dx)),
                            S->press_wy + static_cast<int>(std::lround(dy)));
  }
  pointer_at(*view, e.x, e.y);
  if (view == &S->menu) menu_hover(view->py);
}

void on_press(View* view, const SDL_MouseButtonEvent& e) {
  S->press_at = S->clock;
  pointer_at(*view, e.x, e.y);
  if (view != &S->tree || e.button != SDL_BUTTON_LEFT) return;
  close_menu("Klick auf die Deko");
  close_box();
  g_left_held_on_tree = true;
  if (tree::placing()) return;  // the release fixes the placed item
  const float w = static_cast<float>(S->tree.w), h = static_cast<float>(S->tree.h);
  S->press_hit = tree::hit(S->tree.px, S->tree.py, w, h);
  if ((tree::is_present(S->press_hit) || tree::is_ornament(S->press_hit)) && tree::grab(S->press_hit)) {
    SDL_CaptureMouse(true);
    return;
  }
  S->win_drag = true;
  S->win_dragging = false;
  SDL_GetGlobalMouseState(&S->press_gx, &S->press_gy);
  SDL_GetWindowPosition(S->tree.window, &S->press_wx, &S->press_wy);
  SDL_CaptureMouse(true);
}

void end_item_drag() {
  SDL_CaptureMouse(false);
  // Where the button came up counts, also when the last motion seen was still inside the window.
  drag_to_pointer();
  switch (tree::drop()) {
    case tree::kDropChanged:
      S->settings.baubles = tree::baubles_state();
      S->settings.presents_layout = tree::presents_state();
      save_now();
      break;
    case tree::kDropTappedOrnament:
      if (tree::tapped_type() == tree::bell)
        sfx::play(sfx::Sound::bell, 0.9f);
      else
        shake_with_rustle();
      break;
    case tree::kDropTappedPresent: sfx::play(sfx::Sound::bell, 0.8f); break;
    default: break;
  }
  S->press_hit = 0;
}

void on_tree_click() {
  SDL_CaptureMouse(false);
  const bool moved = S->win_dragging;
  S->win_drag = false;
  S->win_dragging = false;
  if (moved) {
    store_tree_position();
    S->geo_changed_at = S->clock;
    S->press_hit = 0;
    return;
  }
  const float w = static_cast<float>(S->tree.w), h = static_cast<float>(S->tree.h);
  const int target = tree::hit(S->tree.px, S->tree.py, w, h);
  if (S->settings.motif != motifs::tree) {
    const int answer = tree::motif_click(S->tree.px, S->tree.py, w, h);
    if (S->settings.motif == motifs::hanukkah && S->settings.menorah == motifs::kMenorahNightByNight) save_now();  // the night shown moved on
    play_motif_sound(answer);
  } else if (target == tree::kHitNothing) {
    shake_with_rustle();
  } else if (target == tree::kHitTopper) {
    if (S->press_hit == tree::kHitTopper) {
      tree::click(tree::kHitTopper);
      if (sfx::melody_playing())
        sfx::stop_melody();
      else if (S->settings.sound)
        sfx::play_melody();
      else
        sfx::play(sfx::Sound::chime, 0.8f);  // dropped while sound is off; kept for the same road
    }
  } else if (target == S->press_hit) {
    play_click_sound(tree::click(target));
  }
  S->press_hit = 0;
}

void on_release(View* view, const SDL_MouseButtonEvent& e) {
  pointer_at(*view, e.x, e.y);
  if (view != &S->tree) {
    if (e.button != SDL_BUTTON_LEFT) return;
    if (view == &S->menu) menu_click(view->py);
    else if (view == &S->profs) profs_click(view->px, view->py);
    else if (view == &S->box) box_click(view->px, view->py);
    else if (view == &S->langs) choose_language(lang_cell_at(view->px, view->py));
    return;
  }
  if (e.button == SDL_BUTTON_RIGHT) {
    if (tree::placing()) tree::cancel_place();
    else if (menu_open()) close_menu("Rechtsklick auf die Deko");
    else open_menu(view->px, view->py);
    return;
  }
  if (e.button != SDL_BUTTON_LEFT) return;
  g_left_held_on_tree = false;
  if (tree::dragging() || tree::placing())
    end_item_drag();
  else
    on_tree_click();
}

void on_wheel(const SDL_MouseWheelEvent& e) {
  if (e.y == 0) return;
  const int step = std::clamp(S->settings.tree_scale + (e.y > 0 ? 1 : -1), 1, 10);
  if (step == S->settings.tree_scale) return;
  S->settings.tree_scale = step;
  apply_tree_size();
  dialogs::relabel();
}

void on_escape() {
  if (tree::placing()) tree::cancel_place();
  else if (S->box.window) destroy_view(S->box);
  else if (S->langs.window) destroy_view(S->langs);
  else if (S->profs.window) destroy_view(S->profs);
  else close_menu("");
}

void on_popup_hidden(View* view) {
  if (S->clock - S->popup_at < kHideGrace_s) return;
  if (view == &S->menu) close_menu("versteckt");
  else destroy_view(*view);
}

}  // namespace

void handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_EVENT_QUIT: S->quit = true; return;
    case SDL_EVENT_KEY_DOWN:
      if (e.key.key == SDLK_ESCAPE) on_escape();
      return;
    default: break;
  }
  // Everything else belongs to a window; events of windows that are not the shell's are dropped.
  View* view = nullptr;
  switch (e.type) {
    case SDL_EVENT_MOUSE_MOTION: view = view_of(e.motion.windowID); break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
      view = view_of(e.button.windowID);
      // Dragged out of the shaped window, the pointer loses its focus and the release comes without a
      // window; the press began on the tree, so the release ends the drag there.
      if (!view && e.button.button == SDL_BUTTON_LEFT && g_left_held_on_tree) view = &S->tree;
      break;
    case SDL_EVENT_MOUSE_WHEEL: view = view_of(e.wheel.windowID); break;
    default:
      if (e.type >= SDL_EVENT_WINDOW_FIRST && e.type <= SDL_EVENT_WINDOW_LAST) view = view_of(e.window.windowID);
      break;
  }
  if (!view) return;
  const bool on_tree = view == &S->tree;
  switch (e.type) {
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
      if (on_tree) S->quit = true;
      else if (view == &S->menu) close_menu("schliessen");
      else destroy_view(*view);
      break;
    case SDL_EVENT_WINDOW_HIDDEN:
      if (!on_tree) on_popup_hidden(view);
      break;
    case SDL_EVENT_WINDOW_MOVED:
      if (on_tree) {
        store_tree_position();
        S->geo_changed_at = S->clock;
      }
      break;
    case SDL_EVENT_WINDOW_MOUSE_LEAVE:
      view->px = view->py = -1;
      break;
    case SDL_EVENT_WINDOW_DISPLAY_CHANGED:
    case SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED:
      if (on_tree) apply_tree_size();
      break;
    case SDL_EVENT_MOUSE_MOTION: on_motion(view, e.motion); break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN: on_press(view, e.button); break;
    case SDL_EVENT_MOUSE_BUTTON_UP: on_release(view, e.button); break;
    case SDL_EVENT_MOUSE_WHEEL:
      if (on_tree) on_wheel(e.wheel);
      break;
    default: break;
  }
}

}  // namespace app
