// What the files of the dialogs unit share: the GTK 3, GDK-Pixbuf and GLib functions looked up by name at
// run time from one list, the window slots, and the building blocks of every window.
#pragma once

#include <string>

namespace dialogs {

// GTK's enumerations as the library's ABI fixes them.
constexpr int kWindowToplevel = 0;
constexpr int kWinPosCenter = 1;
constexpr int kHorizontal = 0, kVertical = 1;
constexpr int kJustifyLeft = 0, kJustifyRight = 1, kJustifyCenter = 2;
constexpr int kAlignFill = 0, kAlignStart = 1, kAlignEnd = 2, kAlignCenter = 3;
constexpr int kPosBottom = 3;
constexpr int kPolicyAutomatic = 1, kPolicyNever = 2;
constexpr int kColorspaceRgb = 0;
constexpr int kTextDirLtr = 1, kTextDirRtl = 2;

using Widget = void;
using Callback = void (*)();  // GLib's GCallback: every handler is cast to it and back by GLib

// One row per function: return type, name, parameters. Every row must resolve for GTK to count as present.
#define GLIMMER_GTK_FUNCTIONS(X)                                                                  \
  X(int, gtk_init_check, (int*, char***))                                                         \
  X(int, gtk_events_pending, ())                                                                  \
  X(int, gtk_main_iteration_do, (int))                                                            \
  X(Widget*, gtk_window_new, (int))                                                               \
  X(void, gtk_window_set_title, (Widget*, const char*))                                           \
  X(void, gtk_window_set_default_size, (Widget*, int, int))                                       \
  X(void, gtk_window_set_position, (Widget*, int))                                                \
  X(void, gtk_window_set_keep_above, (Widget*, int))                                              \
  X(void, gtk_window_present, (Widget*))                                                          \
  X(void, gtk_window_set_resizable, (Widget*, int))                                               \
  X(void, gtk_window_set_icon, (Widget*, void*))                                                  \
  X(void, gtk_window_get_position, (Widget*, int*, int*))                                         \
  X(void, gtk_window_move, (Widget*, int, int))                                                   \
  X(void, gtk_window_get_size, (Widget*, int*, int*))                                             \
  X(void, gtk_container_add, (Widget*, Widget*))                                                  \
  X(void, gtk_container_set_border_width, (Widget*, unsigned))                                    \
  X(Widget*, gtk_box_new, (int, int))                                                             \
  X(void, gtk_box_pack_start, (Widget*, Widget*, int, int, unsigned))                             \
  X(void, gtk_box_pack_end, (Widget*, Widget*, int, int, unsigned))                               \
  X(Widget*, gtk_label_new, (const char*))                                                        \
  X(void, gtk_label_set_markup, (Widget*, const char*))                                           \
  X(void, gtk_label_set_justify, (Widget*, int))                                                  \
  X(void, gtk_label_set_line_wrap, (Widget*, int))                                                \
  X(void, gtk_label_set_max_width_chars, (Widget*, int))                                          \
  X(void, gtk_label_set_xalign, (Widget*, float))                                                 \
  X(void, gtk_label_set_selectable, (Widget*, int))                                               \
  X(Widget*, gtk_separator_new, (int))                                                            \
  X(void, gtk_widget_set_margin_top, (Widget*, int))                                              \
  X(void, gtk_widget_set_margin_bottom, (Widget*, int))                                           \
  X(void, gtk_widget_show_all, (Widget*))                                                         \
  X(void, gtk_widget_destroy, (Widget*))                                                          \
  X(void, gtk_widget_set_halign, (Widget*, int))                                                  \
  X(void, gtk_widget_set_sensitive, (Widget*, int))                                               \
  X(void, gtk_widget_set_can_focus, (Widget*, int))                                               \
  X(void, gtk_widget_grab_focus, (Widget*))                                                       \
  X(void*, gtk_widget_get_style_context, (Widget*))                                               \
  X(void, gtk_style_context_add_class, (void*, const char*))                                      \
  X(Widget*, gtk_button_new_with_label, (const char*))                                            \
  X(Widget*, gtk_check_button_new_with_label, (const char*))                                      \
  X(Widget*, gtk_radio_button_new_with_label_from_widget, (Widget*, const char*))                 \
  X(void, gtk_toggle_button_set_active, (Widget*, int))                                           \
  X(int, gtk_toggle_button_get_active, (Widget*))                                                 \
  X(Widget*, gtk_scale_new_with_range, (int, double, double, double))                             \
  X(void, gtk_scale_set_digits, (Widget*, int))                                                   \
  X(void, gtk_scale_add_mark, (Widget*, double, int, const char*))                                \
  X(void, gtk_scale_set_draw_value, (Widget*, int))                                               \
  X(void, gtk_range_set_value, (Widget*, double))                                                 \
  X(double, gtk_range_get_value, (Widget*))                                                       \
  X(void, gtk_range_set_round_digits, (Widget*, int))                                             \
  X(void, gtk_widget_set_size_request, (Widget*, int, int))                                       \
  X(Widget*, gtk_combo_box_text_new, ())                                                          \
  X(Widget*, gtk_grid_new, ())                                                                    \
  X(void, gtk_grid_attach, (Widget*, Widget*, int, int, int, int))                                \
  X(void, gtk_grid_set_row_spacing, (Widget*, unsigned))                                          \
  X(void, gtk_grid_set_column_spacing, (Widget*, unsigned))                                       \
  X(void, gtk_widget_set_hexpand, (Widget*, int))                                                 \
  X(void, gtk_widget_set_valign, (Widget*, int))                                                  \
  X(void, gtk_combo_box_text_append, (Widget*, const char*, const char*))                         \
  X(int, gtk_combo_box_set_active_id, (Widget*, const char*))                                     \
  X(const char*, gtk_combo_box_get_active_id, (Widget*))                                          \
  X(Widget*, gtk_scrolled_window_new, (void*, void*))                                             \
  X(void, gtk_scrolled_window_set_policy, (Widget*, int, int))                                    \
  X(Widget*, gtk_text_view_new, ())                                                               \
  X(void*, gtk_text_view_get_buffer, (Widget*))                                                   \
  X(void, gtk_text_buffer_set_text, (void*, const char*, int))                                    \
  X(void, gtk_text_view_set_editable, (Widget*, int))                                             \
  X(void, gtk_text_view_set_cursor_visible, (Widget*, int))                                       \
  X(void, gtk_text_view_set_monospace, (Widget*, int))                                            \
  X(void, gtk_text_view_set_left_margin, (Widget*, int))                                          \
  X(Widget*, gtk_image_new_from_pixbuf, (void*))                                                  \
  X(Widget*, gtk_message_dialog_new, (Widget*, int, int, int, const char*, ...))                  \
  X(void, gtk_message_dialog_format_secondary_text, (Widget*, const char*, ...))                  \
  X(Widget*, gtk_dialog_add_button, (Widget*, const char*, int))                                  \
  X(void, gtk_dialog_set_default_response, (Widget*, int))                                        \
  X(void*, gdk_pixbuf_new_from_data,                                                              \
    (const unsigned char*, int, int, int, int, int, int, void (*)(unsigned char*, void*), void*)) \
  X(unsigned long, g_signal_connect_data, (void*, const char*, Callback, void*, void*, int))      \
  X(char*, g_markup_escape_text, (const char*, long))                                             \
  X(void, g_free, (void*))                                                                        \
  X(void, g_set_prgname, (const char*))                                                           \
  X(Widget*, gtk_notebook_new, ())                                                                \
  X(int, gtk_notebook_append_page, (Widget*, Widget*, Widget*))                                   \
  X(void, gtk_notebook_set_current_page, (Widget*, int))                                          \
  X(int, gtk_notebook_get_current_page, (Widget*))                                                \
  X(Widget*, gtk_entry_new, ())                                                                   \
  X(void, gtk_entry_set_text, (Widget*, const char*))                                             \
  X(const char*, gtk_entry_get_text, (Widget*))                                                   \
  X(void, gtk_entry_set_max_length, (Widget*, int))                                               \
  X(void, g_object_unref, (void*))                                                                \
  X(void, gtk_widget_set_default_direction, (int))

struct Gtk {
#define GLIMMER_GTK_MEMBER(ret, name, params) ret(*name) params = nullptr;
  GLIMMER_GTK_FUNCTIONS(GLIMMER_GTK_MEMBER)
#undef GLIMMER_GTK_MEMBER
};

// Filled by the loader; called only once available() answered true.
extern Gtk G;

// --- window slots, cleared by each window's "destroy" ---
extern Widget* g_settings;
extern Widget* g_about;
extern Widget* g_licenses;
extern Widget* g_ask;

// The loader behind available(); every window function calls it first.
bool load();
// A top-level window titled `title`, kept above, border 18, stored in `*slot` until it is destroyed.
Widget* new_window(const std::string& title, Widget** slot);
// Moves the window so that its centre lies over the anchor's centre; nothing while no anchor is set.
void place(Widget* window);
// True only while an anchor is set and the point lies outside it.
bool outside_anchor(int x, int y);
// `text` escaped for GTK markup.
std::string esc(const std::string& text);
// Connects a handler of any signature to a signal.
template <typename F>
void connect(void* instance, const char* signal, F* handler, void* data) {
  G.g_signal_connect_data(instance, signal, reinterpret_cast<Callback>(handler), data, nullptr, 0);
}
// The "activate-link" handler: the link goes through open_link, never through GTK.
int on_link(Widget* label, const char* uri, void* data);
// A button at the row's end whose click destroys `window`.
Widget* closing_button(Widget* row, Widget* window, const char* label);
// A small span around the escaped text.
std::string small(const std::string& text);
void add_dim_class(Widget* widget);
// A horizontal row of buttons (spacing 8, top margin 10) packed at the end of `box`.
Widget* button_row(Widget* box);

// --- the settings window, built by show_settings and by the rebuild in pump ---
constexpr int kNoPosition = -2147483648;
void build_settings(int x, int y);
// Restores the initial state of the settings window's file-level values (its remembered page).
void reset_settings_state();

}  // namespace dialogs
