// The GTK binding of the dialogs: loading GTK 3 at run time, pumping it from the shell's loop, the anchor
// over which windows open, the window constructor, markup escaping and links.
#include "desktop/dialogs.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <SDL3/SDL.h>
#include <dlfcn.h>

#include "core/i18n.h"
#include "core/logger.h"
#include "desktop/dialogs_internal.h"

namespace dialogs {

namespace {

constexpr int kMaxPumpSteps = 200;  // a frame never waits for GTK
constexpr int kBorder_px = 18;

constexpr int kFunctionCount = 0
#define GLIMMER_GTK_COUNT(ret, name, params) +1
    GLIMMER_GTK_FUNCTIONS(GLIMMER_GTK_COUNT)
#undef GLIMMER_GTK_COUNT
    ;
static_assert(kFunctionCount == 89, "a row of the GTK list was added or removed: check the callers");

int g_state = 0;  // 0 not tried, -1 failed or switched off or loading, 1 ready
bool g_rebuild_settings = false;
int g_ax = -1, g_ay = -1, g_aw = 0, g_ah = 0;

bool sym(void* lib, const char* name, void** slot) {
  *slot = dlsym(lib, name);
  if (!*slot) logger::warn(std::string("GTK: Symbol fehlt: ") + name);
  return *slot != nullptr;
}

// gtk_init_check takes the whole locale from the environment, whatever it answers. Our texts are written
// with a point and read as UTF-8, so the two categories that matter go back to what the program chose.
bool init_keeping_locale() {
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved_ctype = ctype ? ctype : "C.UTF-8";
  const bool ok = G.gtk_init_check(nullptr, nullptr) != 0;
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_CTYPE, saved_ctype.c_str());
  return ok;
}

void clear_slot(Widget*, void* slot) { *static_cast<Widget**>(slot) = nullptr; }

void destroy_window(Widget*, void* window) { G.gtk_widget_destroy(window); }

}  // namespace

Gtk G;
Widget* g_settings = nullptr;
Widget* g_about = nullptr;
Widget* g_licenses = nullptr;
Widget* g_ask = nullptr;

bool load() {
  if (g_state != 0) return g_state == 1;
  g_state = -1;
  if (std::getenv("ZORV_NO_GTK")) return false;
  // Never closed: the table points into it for the life of the process.
  void* lib = dlopen("libgtk-3.so.0", RTLD_NOW);
  if (!lib) {
    logger::info("GTK 3 nicht vorhanden — Dialoge werden gezeichnet");
    return false;
  }
  bool found = true;
#define GLIMMER_GTK_LOAD(ret, name, params) found &= sym(lib, #name, reinterpret_cast<void**>(&G.name));
  GLIMMER_GTK_FUNCTIONS(GLIMMER_GTK_LOAD)
#undef GLIMMER_GTK_LOAD
  if (!found) return false;
  G.g_set_prgname("glimmerpine");
  const char* driver = SDL_GetCurrentVideoDriver();
  // GTK would otherwise pick Wayland while our windows live on XWayland, and the anchor would not match.
  if (driver && std::string(driver) == "x11") setenv("GDK_BACKEND", "x11", 1);
  if (!init_keeping_locale()) {
    logger::warn("GTK: keine Anzeige — Dialoge werden gezeichnet");
    return false;
  }
  g_state = 1;
  logger::info("Dialoge: GTK 3");
  return true;
}

Widget* new_window(const std::string& title, Widget** slot) {
  // GTK takes its direction from its own translations of the process locale, which need not be the
  // interface language; windows in Arabic, Hebrew, Persian or Urdu are laid out from the right.
  G.gtk_widget_set_default_direction(i18n::rtl() ? kTextDirRtl : kTextDirLtr);
  Widget* w = G.gtk_window_new(kWindowToplevel);
  G.gtk_window_set_title(w, title.c_str());
  G.gtk_window_set_position(w, kWinPosCenter);
  G.gtk_window_set_keep_above(w, 1);
  G.gtk_container_set_border_width(w, kBorder_px);
  *slot = w;
  connect(w, "destroy", clear_slot, slot);
  return w;
}

void place(Widget* window) {
  if (g_aw < 1) return;
  int w = 0, h = 0;
  G.gtk_window_get_size(window, &w, &h);
  G.gtk_window_move(window, g_ax + (g_aw - w) / 2, g_ay + (g_ah - h) / 2);
}

bool outside_anchor(int x, int y) {
  return g_aw >= 1 && (x < g_ax || y < g_ay || x >= g_ax + g_aw || y >= g_ay + g_ah);
}

std::string esc(const std::string& text) {
  char* escaped = G.g_markup_escape_text(text.c_str(), -1);
  if (!escaped) return std::string();
  std::string out = escaped;
  G.g_free(escaped);
  return out;
}

int on_link(Widget*, const char* uri, void*) {
  open_link(uri ? uri : "");
  return 1;
}

Widget* closing_button(Widget* row, Widget* window, const char* label) {
  Widget* b = G.gtk_button_new_with_label(label);
  G.gtk_box_pack_end(row, b, 0, 0, 0);
  connect(b, "clicked", destroy_window, window);
  return b;
}

std::string small(const std::string& text) { return "<span size=\"small\">" + esc(text) + "</span>"; }

void add_dim_class(Widget* widget) {
  G.gtk_style_context_add_class(G.gtk_widget_get_style_context(widget), "dim-label");
}

Widget* button_row(Widget* box) {
  Widget* row = G.gtk_box_new(kHorizontal, 8);
  G.gtk_widget_set_margin_top(row, 10);
  G.gtk_box_pack_end(box, row, 0, 0, 0);
  return row;
}

// --- public ---

bool available() { return load(); }

void pump() {
  if (g_state != 1) return;
  for (int i = 0; i < kMaxPumpSteps && G.gtk_events_pending(); ++i) G.gtk_main_iteration_do(0);
  if (!g_rebuild_settings) return;
  g_rebuild_settings = false;
  // A mark whose window the user closed meanwhile lapses: the window is not opened again unasked.
  if (!g_settings) return;
  int x = 0, y = 0;
  G.gtk_window_get_position(g_settings, &x, &y);
  G.gtk_widget_destroy(g_settings);
  build_settings(x, y);
}

void relabel() {
  if (g_settings) g_rebuild_settings = true;
}

void set_anchor(int x, int y, int w, int h) {
  g_ax = x;
  g_ay = y;
  g_aw = w;
  g_ah = h;
}

void open_link(const std::string& url) {
  if (std::getenv("ZORV_NO_BROWSER")) {
    logger::info("Link (Test, nicht geoeffnet): " + url);
    return;
  }
  logger::info("Link: " + url);
  if (!SDL_OpenURL(url.c_str())) logger::warn(std::string("Link nicht geoeffnet: ") + SDL_GetError());
}

bool any_open() { return g_settings || g_about || g_licenses || g_ask; }

}  // namespace dialogs
