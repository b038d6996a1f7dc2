// The shell's one state record and its windows, shared by the units of the app folder while app::run runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;
union SDL_Event;
typedef uint32_t SDL_WindowID;

namespace gpu {
struct Ctx;
}

namespace app {

// One shell window; a closed view has every member at its reset value.
struct View {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  gpu::Ctx* ctx = nullptr;  // owned by the view
  int w = 0, h = 0;         // render output size in pixels, refreshed every frame
  float scale = 1;          // pixels per logical unit of the window
  float px = -1, py = -1;   // last pointer position in pixels; -1, -1 after it left
};

// Shell clock values are doubles: a float stops resolving 0.02 s steps after some days of running, and
// the festival check, the inbox poll and the autosave compare against it.
struct AppState {
  View tree, menu, langs, profs, box;
  int prof_row = -1;
  Settings settings;
  bool quit = false;
  double clock = 0;  // sum of all frame times, seconds
  float dt = 0.016f;
  float tree_h = 360;         // tree height in logical pixels, an integral value
  double shape_at = -1;       // last image-mode shape refresh; -1 forces one
  double geo_changed_at = -1; // last unsaved geometry change; -1 for none
  double press_at = -10;      // last mouse-button press on any shell window
  int press_hit = 0;          // pointer target under the last left press on the tree
  bool buttons_down = false;
  int lang_row = -1;
  float ui = 1;
  double inbox_t = 0;  // frame time gathered since the last inbox poll
  int menu_x = 0, menu_y = 0;
  double popup_at = -10;
  bool win_drag = false;      // a left press that may become a window drag
  bool win_dragging = false;  // the drag passed its threshold
  float press_gx = 0, press_gy = 0;
  int press_wx = 0, press_wy = 0;
  // Window shape: -1 undecided, 0 shape from the drawn picture, 1 X11 input region from a processor picture.
  int shape_mode = -1;
  double comp_check_at = -10;
  std::string shape_sig;       // signature of the applied input region; "full" during a drag
  std::vector<uint8_t> mask;   // RGBA picture of the applied input region
  bool mask_squirrel = false;  // the squirrel's rectangle is part of the applied region
  double sig_changed_at = -10;
};

// Set while app::run runs, null otherwise.
extern AppState* S;

// --- views ---

// The open view (tree, menu, language panel, profile panel, ornament box, in this order) of a window id.
View* view_of(SDL_WindowID id);
// Destroys context, renderer and window (each when present) and resets the view.
void destroy_view(View& view);
// The window's renderer with vsync off and its drawing context; false (with an error line) when none.
bool make_renderer(View& view);
// Reads the render output size into w and h and the pixels per logical unit into scale.
void read_view_size(View& view);

// --- saving ---

// Takes the Hanukkah night and the snow cover back into the settings, then saves them.
bool save_now();
// Saves 0.4 s of shell clock after the last geometry change, or at once when forced.
void save_geometry_if_due(bool force);
// A settings file that exists but cannot have been loaded (over the size limit or unreadable) is renamed
// out of the way, so that no save replaces the user's file; false when there was nothing to set aside.
bool set_aside_unloaded_settings();

// --- the tree window ---

// The window size for the current tree height, rounded half away from zero.
int tree_w_px();
int tree_h_px();
float tree_h_for(const SDL_Rect& area);
// The usable area of the display holding a global point, else the primary display's, else 0, 0, 1280, 720.
SDL_Rect usable_area_at(int x, int y);
bool create_tree();
void place_tree(int x, int y);
void apply_tree_size();
void set_on_top(bool on);
// False under Wayland, where no program learns where its windows stand.
bool window_places_known();
// Reads the tree window's position into "tree_x" and "tree_y"; nothing where places are unknown.
void store_tree_position();

// --- per frame ---

// Keeps the tree window's shape or input region in step with what was just drawn.
void update_shape();
// The festival check, at most once a second unless forced.
void update_fest(bool force);

// --- events and sounds ---

// Dispatches one event of the windowing library to the shell's windows.
void handle_event(const SDL_Event& event);
// The sound for an answer of tree::click (1 chime, 2 bell, 3 chirp) or of tree::motif_click.
void play_click_sound(int answer);
void play_motif_sound(int answer);
// Shakes the tree with its rustle, louder when snow fell.
void shake_with_rustle();

// --- the scene from the settings ---

// Copies the festival scenes' style options from the settings.
void apply_motif_options();
// Hands the scene its options from the settings.
void apply_scene_options();
// Hands the decoration texts, the seed, the options, the night and the snow cover to the scene.
void prepare_scene();

// --- environment overrides ---

// "ZORV_MOTIF", "ZORV_SCALE" and "ZORV_LOOK"; an empty value counts as unset, and only the part of
// "ZORV_LOOK" before its first "|" is taken, so it changes look items but never the decoration.
void apply_env_overrides(Settings* s);

}  // namespace app
