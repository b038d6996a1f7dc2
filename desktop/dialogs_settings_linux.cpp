// The settings window: six pages of radio groups, checks and two scales that show the shell's settings
// and report every change at once through the shell's hooks; rebuilt in place when relabelled.
#include <array>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/i18n.h"
#include "desktop/dialogs.h"
#include "desktop/dialogs_internal.h"

namespace dialogs {

namespace {

using IntHook = std::function<void(int)>;
using BoolHook = std::function<void(bool)>;

// The six pages use 5 + 24 + 13 + 11 + 6 + 9 = 68. A new group must keep the sum within this
// limit, since radio_grid takes its slots by plain index.
constexpr int kMaxPicks = 96;  // radio buttons of the window, with room to spare

constexpr const char* kMotif[] = {"motif.tree", "motif.hanukkah", "motif.diwali", "motif.ramadan", "motif.lunar"};
constexpr int kMotifIds[] = {0, 1, 2, 3, 4};
constexpr const char* kLights[] = {"lights.colorful", "lights.rainbow", "lights.warm", "lights.cold",
                                   "lights.gold", "lights.orange", "lights.red", "lights.pink",
                                   "lights.purple", "lights.blue", "lights.green"};
// Pairs with kLights by position: the labels stand in display order, the numbers are what the
// shell stores. The third label, lights.warm, reports 1. Both lists must change together.
constexpr int kLightIds[] = {0, 2, 1, 4, 3, 6, 5, 9, 10, 8, 7};
constexpr const char* kBlink[] = {"blink.twinkle", "blink.chase", "blink.breathe", "blink.steady"};
constexpr int kBlinkIds[] = {0, 1, 2, 3};
constexpr const char* kTop[] = {"topper.gold_star", "topper.silver_star", "topper.bright_star", "topper.spire",
                                "topper.snowflake"};
// Here too display order and stored value differ: the bright star is shown third but reports 3,
// the spire fourth but reports 2.
constexpr int kTopIds[] = {0, 1, 3, 2, 4};
constexpr const char* kSq[] = {"freq.off", "freq.rare", "freq.sometimes", "freq.often"};
constexpr int kSqIds[] = {0, 1, 2, 3};
constexpr const char* kMen[] = {"menorah.all", "menorah.nightly"};
constexpr int kMenIds[] = {0, 1};
constexpr const char* kCs[] = {"candles.blue_white", "candles.white", "candles.colorful"};
constexpr int kCsIds[] = {0, 1, 2};
constexpr const char* kMetal[] = {"metal.gold", "metal.silver", "metal.bronze"};
constexpr const char* kFl[] = {"flicker.calm", "flicker.lively"};
constexpr const char* kCl[] = {"cloth.none", "cloth.blue", "cloth.white"};
constexpr const char* kRg[] = {"lights.colorful", "rangoli.red_gold", "rangoli.pastel"};
constexpr const char* kDy[] = {"amount.few", "amount.many"};
constexpr const char* kKc[] = {"lights.orange", "lights.red", "lights.gold"};
constexpr const char* kFw[] = {"freq.off", "freq.rare", "freq.often"};
constexpr const char* kCnt[] = {"count.one", "count.three", "count.five"};
constexpr const char* kGl[] = {"lights.colorful", "glass.amber", "lights.blue"};
constexpr const char* kLc[] = {"lights.red", "lights.gold", "color.mixed"};
constexpr const char* kBl[] = {"lights.pink", "color.white", "lights.red"};
// Shared by the groups whose value equals the button's position; a group of two reads just the
// first two entries.
constexpr int k012[] = {0, 1, 2};

// What a radio button's "toggled" handler receives: the hook to call and the value to hand it. The
// hook pointer leads into g_hooks or g_opt_int, which outlive the window.
struct Pick {
  const IntHook* hook = nullptr;
  int value = 0;
};

// Lives just long enough for add_checks to build the button. The signal keeps the hook pointer,
// not the Check, so the hook must be a lasting object.
struct Check {
  const char* key;
  bool on;
  const BoolHook* hook;
};

// The buttons hold pointers to members of this object. Assigning new hooks replaces the functions
// in place, so a window already open calls the new ones.
SettingsHooks g_hooks;
int g_tab = -1;  // the page remembered during this run
// Mutes the radio, check and scale handlers while the window is filled. Selecting a later radio
// button, for instance, switches off the first one, which is already connected by then.
bool g_building = false;
std::array<IntHook, kOptionCount> g_opt_int;
std::array<BoolHook, kOptionCount> g_opt_bool;
// Signal data for the radio buttons. A fixed array, because GTK keeps the addresses and a growing
// container would move its elements.
std::array<Pick, kMaxPicks> g_picks;
int g_pick_count = 0;

// --- handlers ---

void on_pick(Widget* button, void* data) {
  // Choosing a radio button fires "toggled" twice, for the one switched off and the one switched
  // on; the first is dropped here so that one choice makes one report.
  if (g_building || !G.gtk_toggle_button_get_active(button)) return;
  const Pick* pick = static_cast<const Pick*>(data);
  (*pick->hook)(pick->value);
}

void on_check(Widget* button, void* data) {
  if (g_building) return;
  (*static_cast<const BoolHook*>(data))(G.gtk_toggle_button_get_active(button) != 0);
}

// Adding a half and truncating rounds correctly because the scales run from 1 to 10: 6.4 gives 6,
// 6.5 gives 7. Negative values would need another way.
int rounded(Widget* range) { return static_cast<int>(G.gtk_range_get_value(range) + 0.5); }

// A scale reports only a whole step that differs from what the shell holds, so a drag within one step
// reports nothing.
void on_size(Widget* range, void*) {
  if (g_building) return;
  const int v = rounded(range);
  if (v != g_hooks.state().tree_scale) g_hooks.tree_scale(v);
}

void on_speed(Widget* range, void*) {
  if (g_building) return;
  const int v = rounded(range);
  if (v != g_hooks.state().speed) g_hooks.speed(v);
}

// The dialog_moved hook is optional, and calling an empty std::function would throw. The page goes
// along as -1 as long as none is remembered.
void report_position() {
  if (!g_settings || !g_hooks.dialog_moved) return;
  int x = 0, y = 0;
  G.gtk_window_get_position(g_settings, &x, &y);
  g_hooks.dialog_moved(x, y, g_tab);
}

void on_page(Widget*, Widget*, unsigned page, void*) {
  g_tab = static_cast<int>(page);
  report_position();
}

// Returning 0 lets GTK carry on with its own handling of the event.
int on_configure(Widget*, void*, void*) {
  report_position();
  return 0;
}

// --- building blocks ---

Widget* plain_label(const char* key) {
  // Aligned to the top with a small margin, so the label stands level with the first line of a
  // control that has several.
  Widget* l = G.gtk_label_new(i18n::T(key));
  G.gtk_label_set_xalign(l, 0);
  G.gtk_widget_set_valign(l, kAlignStart);
  G.gtk_widget_set_margin_top(l, 4);
  return l;
}

// The text goes in as markup, escaped by small, so an ampersand in a translation cannot break it.
// The width limit makes a long hint wrap instead of stretching the window.
Widget* hint(const char* key) {
  Widget* l = G.gtk_label_new(nullptr);
  G.gtk_label_set_markup(l, small(i18n::T(key)).c_str());
  G.gtk_label_set_line_wrap(l, 1);
  G.gtk_label_set_max_width_chars(l, 46);
  G.gtk_label_set_xalign(l, 0);
  add_dim_class(l);
  return l;
}

// Builds one group of linked buttons, filled row by row. With three columns, index 7 lands in
// column 1 of row 2; in the lights group that is lights.pink, which reports 9. `values` needs at
// least N entries. If `current` matches none of them, the first button stays selected, as GTK does
// for a new group, and nothing is reported.
template <size_t N>
Widget* radio_grid(const char* const (&keys)[N], const int* values, int columns, int current, const IntHook* hook) {
  Widget* grid = G.gtk_grid_new();
  G.gtk_grid_set_row_spacing(grid, 4);
  G.gtk_grid_set_column_spacing(grid, 14);
  Widget* first = nullptr;
  for (size_t i = 0; i < N; ++i) {
    // A null `first` starts a new group; the later buttons join it through the first.
    Widget* b = G.gtk_radio_button_new_with_label_from_widget(first, i18n::T(keys[i]));
    if (!first) first = b;
    if (values[i] == current) G.gtk_toggle_button_set_active(b, 1);
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    G.gtk_grid_attach(grid, b, col, row, 1, 1);
    // The slot is taken from the global array because the handler reads it long after this
    // function has returned.
    Pick* pick = &g_picks[static_cast<size_t>(g_pick_count++)];
    *pick = Pick{hook, values[i]};
    connect(b, "toggled", on_pick, pick);
  }
  return grid;
}

// A group of three or fewer buttons stands in one row.
template <size_t N>
Widget* radio_row(const char* const (&keys)[N], const int* values, int current, const IntHook* hook) {
  return radio_grid(keys, values, static_cast<int>(N), current, hook);
}

// A slider from 1 to 10 with a tick at each step. Text stands at 1, 5 and 10 only, and a null
// `mid` leaves the tick at 5 bare, as the speed scale does.
Widget* scale(int current, decltype(&on_size) handler, const char* low, const char* mid, const char* high) {
  Widget* s = G.gtk_scale_new_with_range(kHorizontal, 1, 10, 1);
  G.gtk_scale_set_digits(s, 0);
  G.gtk_scale_set_draw_value(s, 0);
  G.gtk_widget_set_size_request(s, 300, -1);
  for (int i = 1; i <= 10; ++i) {
    const char* key = i == 1 ? low : i == 5 ? mid : i == 10 ? high : nullptr;
    // Mark texts are read as markup, hence the escaping; the string is held in a local so that its
    // pointer stays valid during the call.
    const std::string markup = key ? esc(i18n::T(key)) : std::string();
    G.gtk_scale_add_mark(s, i, kPosBottom, key ? markup.c_str() : nullptr);
  }
  // Set before the handler is connected, so showing the current value does not count as a change.
  G.gtk_range_set_value(s, current);
  connect(s, "value-changed", handler, nullptr);
  return s;
}

Widget* vbox_of(int spacing, Widget* top, Widget* below) {
  Widget* box = G.gtk_box_new(kVertical, spacing);
  G.gtk_box_pack_start(box, top, 0, 0, 0);
  G.gtk_box_pack_start(box, below, 0, 0, 0);
  return box;
}

// A page under construction: the grid of labelled rows is the first child of the box, so checks
// and hints packed later stand below it. `rows` is the next free grid row. The widgets belong to
// the window, and the struct can go once the page is built.
struct Page {
  Widget* box;
  Widget* grid;
  int rows = 0;
};

// The order of calls fixes the page numbers, on which build_settings relies when it picks the
// opening page.
Page add_page(Widget* notebook, const char* tab_key) {
  Page p{G.gtk_box_new(kVertical, 10), G.gtk_grid_new()};
  G.gtk_container_set_border_width(p.box, 14);
  G.gtk_notebook_append_page(notebook, p.box, G.gtk_label_new(i18n::T(tab_key)));
  G.gtk_grid_set_row_spacing(p.grid, 14);
  G.gtk_grid_set_column_spacing(p.grid, 18);
  G.gtk_box_pack_start(p.box, p.grid, 0, 0, 0);
  return p;
}

// The label goes in column 0 and the control in column 1, which takes the spare width.
void add_row(Page* p, const char* key, Widget* control) {
  G.gtk_grid_attach(p->grid, plain_label(key), 0, p->rows, 1, 1);
  G.gtk_widget_set_hexpand(control, 1);
  G.gtk_grid_attach(p->grid, control, 1, p->rows, 1, 1);
  ++p->rows;
}

// Fills the grid row by row: with five checks in two columns, the fifth (i = 4) stands alone in
// column 0 of row 2.
void add_checks(Page* p, std::initializer_list<Check> checks, int columns) {
  Widget* grid = G.gtk_grid_new();
  G.gtk_grid_set_row_spacing(grid, 4);
  G.gtk_grid_set_column_spacing(grid, 24);
  int i = 0;
  for (const Check& c : checks) {
    Widget* b = G.gtk_check_button_new_with_label(i18n::T(c.key));
    G.gtk_toggle_button_set_active(b, c.on ? 1 : 0);
    G.gtk_grid_attach(grid, b, i % columns, i / columns, 1, 1);
    // The const is cast away just to pass through the signal's void pointer; on_check puts it
    // back.
    connect(b, "toggled", on_check, const_cast<BoolHook*>(c.hook));
    ++i;
  }
  G.gtk_box_pack_start(p->box, grid, 0, 0, 0);
}

void add_hint(Page* p, const char* key) { G.gtk_box_pack_start(p->box, hint(key), 0, 0, 0); }

// --- the pages ---

void general_page(Widget* nb, const SettingsState& st) {
  Page p = add_page(nb, "prefs.tab_general");
  add_row(&p, "prefs.motif", radio_grid(kMotif, kMotifIds, 2, st.motif, &g_hooks.motif));
  add_row(&p, "prefs.tree_size",
          vbox_of(2, scale(st.tree_scale, on_size, "size.small", "size.medium", "size.large"),
                  hint("prefs.size_hint")));
  add_checks(&p,
             {{"menu.snow", st.snow, &g_hooks.snow},
              {"menu.sound", st.sound, &g_hooks.sound},
              {"prefs.festdays", st.festdays, &g_hooks.festdays},
              {"menu.autostart", st.autostart, &g_hooks.autostart},
              {"menu.always_on_top", st.on_top, &g_hooks.on_top}},
             2);
  add_hint(&p, "prefs.on_top_hint");
}

void tree_page(Widget* nb, const SettingsState& st) {
  Page p = add_page(nb, "motif.tree");
  add_row(&p, "prefs.lights", radio_grid(kLights, kLightIds, 3, st.lights, &g_hooks.lights));
  add_row(&p, "prefs.blink", radio_grid(kBlink, kBlinkIds, 2, st.blink, &g_hooks.blink));
  add_row(&p, "prefs.speed", scale(st.speed, on_speed, "speed.slow", nullptr, "speed.fast"));
  add_row(&p, "prefs.topper",
          vbox_of(4, radio_grid(kTop, kTopIds, 3, st.topper, &g_hooks.topper), hint("prefs.decorate_hint")));
  // Two settings share this group: a squirrel that is switched off shows as freq.off, value 0,
  // whatever frequency is stored. A choice goes out through squirrel_freq alone, so 0 reaches the
  // shell as a frequency.
  add_row(&p, "menu.squirrel",
          radio_grid(kSq, kSqIds, 4, st.squirrel ? st.squirrel_freq : 0, &g_hooks.squirrel_freq));
  add_checks(&p, {{"menu.presents", st.presents, &g_hooks.presents}}, 1);
}

void hanukkah_page(Widget* nb, const SettingsState& st) {
  Page p = add_page(nb, "motif.hanukkah");
  add_row(&p, "prefs.candles_lit",
          vbox_of(4, radio_grid(kMen, kMenIds, 1, st.menorah, &g_hooks.menorah), hint("menorah.hint")));
  add_row(&p, "prefs.candle_colors", radio_row(kCs, kCsIds, st.candles, &g_hooks.candles));
  // Settings with a hook of their own point into g_hooks; those kept in st.opts go through the
  // adapter with the same index, so the two indexes in a row must match.
  add_row(&p, "prefs.menorah_metal", radio_row(kMetal, k012, st.opts[kOptMetal], &g_opt_int[kOptMetal]));
  add_row(&p, "prefs.flicker", radio_grid(kFl, k012, 2, st.opts[kOptFlick], &g_opt_int[kOptFlick]));
  add_row(&p, "prefs.cloth", radio_row(kCl, k012, st.opts[kOptCloth], &g_opt_int[kOptCloth]));
  add_checks(&p,
             {{"hanukkah.dreidel", st.dreidel, &g_hooks.dreidel},
              {"hanukkah.coins", st.coins, &g_hooks.coins},
              {"hanukkah.embers", st.opts[kOptEmbers] != 0, &g_opt_bool[kOptEmbers]}},
             3);
  add_hint(&p, "hanukkah.hint");
}

void diwali_page(Widget* nb, const SettingsState& st) {
  Page p = add_page(nb, "motif.diwali");
  add_row(&p, "prefs.rangoli", radio_row(kRg, k012, st.opts[kOptRangoli], &g_opt_int[kOptRangoli]));
  add_row(&p, "prefs.diyas", radio_grid(kDy, k012, 2, st.opts[kOptDiyas], &g_opt_int[kOptDiyas]));
  add_row(&p, "prefs.lantern_color", radio_row(kKc, k012, st.opts[kOptKcol], &g_opt_int[kOptKcol]));
  add_row(&p, "prefs.fireworks", radio_row(kFw, k012, st.opts[kOptFw], &g_opt_int[kOptFw]));
  add_checks(&p,
             {{"diwali.lantern", st.opts[kOptKandil] != 0, &g_opt_bool[kOptKandil]},
              {"diwali.garland", st.opts[kOptGarland] != 0, &g_opt_bool[kOptGarland]}},
             2);
  add_hint(&p, "diwali.hint");
}

void ramadan_page(Widget* nb, const SettingsState& st) {
  Page p = add_page(nb, "motif.ramadan");
  // The hook gets the position, not the number of lanterns: count.five reports 2.
  add_row(&p, "prefs.lantern_count", radio_row(kCnt, k012, st.opts[kOptRlan], &g_opt_int[kOptRlan]));
  add_row(&p, "prefs.glass", radio_row(kGl, k012, st.opts[kOptGlass], &g_opt_int[kOptGlass]));
  add_checks(&p,
             {{"ramadan.crescent", st.opts[kOptCrescent] != 0, &g_opt_bool[kOptCrescent]},
              {"ramadan.string", st.opts[kOptString] != 0, &g_opt_bool[kOptString]},
              {"ramadan.shooting_stars", st.shoot, &g_hooks.shoot}},
             2);
  add_hint(&p, "ramadan.hint");
}

void lunar_page(Widget* nb, const SettingsState& st) {
  Page p = add_page(nb, "motif.lunar");
  add_row(&p, "prefs.lantern_count", radio_row(kCnt, k012, st.opts[kOptLlan], &g_opt_int[kOptLlan]));
  add_row(&p, "prefs.lantern_color", radio_row(kLc, k012, st.opts[kOptLcol], &g_opt_int[kOptLcol]));
  add_row(&p, "prefs.blossom", radio_row(kBl, k012, st.opts[kOptBlossom], &g_opt_int[kOptBlossom]));
  add_checks(&p, {{"lunar.petals", st.petals, &g_hooks.petals}, {"lunar.oranges", st.oranges, &g_hooks.oranges}},
             2);
  add_hint(&p, "lunar.hint");
}

// Gives the motif options, which share one hook, the one-argument form that buttons need, with the
// option's index captured. g_hooks is looked up at the click, so replaced hooks take effect. A
// check arrives as 1 or 0.
void refill_option_adapters() {
  for (int i = 0; i < kOptionCount; ++i) {
    g_opt_int[static_cast<size_t>(i)] = [i](int v) { g_hooks.motif_option(i, v); };
    g_opt_bool[static_cast<size_t>(i)] = [i](bool b) { g_hooks.motif_option(i, b ? 1 : 0); };
  }
}

// Where a rebuilt or newly opened window goes: a position stored for a display that is gone, or
// otherwise out of sight of the tree's display, is not used.
void position_window(Widget* window, int x, int y, bool stored) {
  // Only x carries the mark for "no position"; y is not looked at then.
  bool centre = x == kNoPosition;
  if (!centre && stored) {
    int w = 0, h = 0;
    G.gtk_window_get_size(window, &w, &h);
    // The window's centre decides: stored at x 1800 and 400 wide, it has its centre at 2000,
    // outside an anchor that spans 0 to 1919, and is centred instead. Without an anchor the stored
    // position is kept. A rebuild skips this test, so the window stays where the user had it.
    centre = outside_anchor(x + w / 2, y + h / 2);
  }
  if (centre)
    place(window);
  else
    G.gtk_window_move(window, x, y);
}

}  // namespace

// Called with kNoPosition for a fresh opening, or with the old window's position after pump has
// destroyed it. The previous window must be gone first, since the pick slots are handed out again
// from 0.
void build_settings(int x, int y) {
  g_building = true;
  const SettingsState st = g_hooks.state();
  // A page remembered in this run wins over the stored one.
  if (g_tab < 0 && st.dlg_tab >= 0) g_tab = st.dlg_tab;
  bool stored = false;
  // Only the pair -1, -1 means that nothing is stored; a single -1, as in -1, 300, is a real
  // position just off the left edge.
  if (x == kNoPosition && !(st.dlg_x == -1 && st.dlg_y == -1)) {
    x = st.dlg_x;
    y = st.dlg_y;
    stored = true;
  }
  refill_option_adapters();
  g_pick_count = 0;
  Widget* window = new_window(i18n::T("prefs.title"), &g_settings);
  G.gtk_window_set_resizable(window, 0);
  Widget* outer = G.gtk_box_new(kVertical, 10);
  G.gtk_container_add(window, outer);
  Widget* nb = G.gtk_notebook_new();
  G.gtk_box_pack_start(outer, nb, 1, 1, 0);
  general_page(nb, st);
  tree_page(nb, st);
  hanukkah_page(nb, st);
  diwali_page(nb, st);
  ramadan_page(nb, st);
  lunar_page(nb, st);
  Widget* close = closing_button(button_row(outer), window, i18n::T("btn.close"));
  G.gtk_widget_show_all(window);
  // Without a remembered page the window opens at the current motif. Motif 0 gives the general
  // page; the others are shifted by one because the general and tree pages come first, so motif 1
  // opens page 2 and motif 4 page 5. This runs after show_all because a notebook refuses to switch
  // to a page that is not visible.
  G.gtk_notebook_set_current_page(nb, g_tab >= 0 ? g_tab : st.motif == 0 ? 0 : st.motif + 1);
  // Connected after the opening page is set, so that page is not remembered as the user's choice.
  connect(nb, "switch-page", on_page, nullptr);
  connect(window, "configure-event", on_configure, nullptr);
  position_window(window, x, y, stored);
  G.gtk_widget_grab_focus(close);
  G.gtk_window_present(window);
  g_building = false;
}

// Forgets the page, so the next opening starts from the stored one again. The hooks stay.
void reset_settings_state() {
  g_tab = -1;
  g_building = false;
}

// An open window is just brought forward and keeps the values it shows. The result is false when
// GTK cannot be used, and the hooks are then left untouched.
bool show_settings(const SettingsHooks& hooks) {
  if (!load()) return false;
  // Stored before building, because build_settings reads the state through them.
  g_hooks = hooks;
  if (g_settings)
    G.gtk_window_present(g_settings);
  else
    build_settings(kNoPosition, 0);
  return true;
}

}  // namespace dialogs
