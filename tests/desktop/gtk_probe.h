// GTK's own introspection over the dialogs the program built in this process: the library the program
// loaded, taken again with RTLD_NOLOAD, and the functions that walk windows, children, labels and pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace gtk_probe {

struct List {
  void* data;
  List* next;
  List* prev;
};

// One row per function: return type, name, parameters.
#define GTK_PROBE_FUNCTIONS(X)                                     \
  X(List*, gtk_window_list_toplevels, ())                          \
  X(List*, gtk_container_get_children, (void*))                    \
  X(void, g_list_free, (List*))                                    \
  X(unsigned long, gtk_container_get_type, ())                     \
  X(int, g_type_check_instance_is_a, (void*, unsigned long))       \
  X(const char*, g_type_name, (unsigned long))                     \
  X(const char*, gtk_window_get_title, (void*))                    \
  X(void*, gtk_window_get_focus, (void*))                          \
  X(void, gtk_window_get_position, (void*, int*, int*))            \
  X(void, gtk_window_move, (void*, int, int))                      \
  X(int, gtk_widget_get_visible, (void*))                          \
  X(void, gtk_widget_destroy, (void*))                             \
  X(const char*, gtk_label_get_text, (void*))                      \
  X(const char*, gtk_button_get_label, (void*))                    \
  X(void, gtk_button_clicked, (void*))                             \
  X(int, gtk_toggle_button_get_active, (void*))                    \
  X(int, gtk_notebook_get_n_pages, (void*))                        \
  X(void*, gtk_notebook_get_nth_page, (void*, int))                \
  X(const char*, gtk_notebook_get_tab_label_text, (void*, void*))  \
  X(int, gtk_notebook_get_current_page, (void*))                   \
  X(void, gtk_notebook_set_current_page, (void*, int))             \
  X(void, gtk_range_set_value, (void*, double))                    \
  X(void, gtk_entry_set_text, (void*, const char*))                \
  X(const char*, gtk_entry_get_text, (void*))                      \
  X(int, gtk_entry_get_max_length, (void*))                        \
  X(void, g_signal_emit_by_name, (void*, const char*, ...))        \
  X(void*, gtk_image_get_pixbuf, (void*))                          \
  X(void, g_object_weak_ref, (void*, void (*)(void*, void*), void*)) \
  X(int, gtk_events_pending, ())                                   \
  X(int, gtk_main_iteration_do, (int))

struct Gtk {
#define GTK_PROBE_MEMBER(ret, name, params) ret(*name) params = nullptr;
  GTK_PROBE_FUNCTIONS(GTK_PROBE_MEMBER)
#undef GTK_PROBE_MEMBER
  bool ok = false;
};

// The functions from the GTK the program already loaded; ok is false when it loaded none.
inline Gtk take() {
  Gtk g;
  void* lib = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return g;
  g.ok = true;
#define GTK_PROBE_LOAD(ret, name, params)                      \
  g.name = reinterpret_cast<ret(*) params>(dlsym(lib, #name)); \
  g.ok &= g.name != nullptr;
  GTK_PROBE_FUNCTIONS(GTK_PROBE_LOAD)
#undef GTK_PROBE_LOAD
  return g;
}

// The type name of a GObject: the first word of an instance points at its class, whose first word is the type.
inline std::string type_of(const Gtk& g, void* object) {
  unsigned long type = **static_cast<unsigned long**>(object);
  return g.g_type_name(type);
}

inline std::vector<void*> children(const Gtk& g, void* widget) {
  std::vector<void*> out;
  if (!g.g_type_check_instance_is_a(widget, g.gtk_container_get_type())) return out;
  List* list = g.gtk_container_get_children(widget);
  for (List* l = list; l; l = l->next) out.push_back(l->data);
  g.g_list_free(list);
  return out;
}

// Every widget below `root`, depth first in packing order, `root` included.
inline std::vector<void*> all(const Gtk& g, void* root) {
  std::vector<void*> out{root};
  for (void* c : children(g, root))
    for (void* w : all(g, c)) out.push_back(w);
  return out;
}

inline std::vector<void*> of_type(const Gtk& g, void* root, const std::string& type) {
  std::vector<void*> out;
  for (void* w : all(g, root))
    if (type_of(g, w) == type) out.push_back(w);
  return out;
}

// The visible top-level windows titled `title`.
inline std::vector<void*> windows(const Gtk& g, const std::string& title) {
  std::vector<void*> out;
  List* list = g.gtk_window_list_toplevels();
  for (List* l = list; l; l = l->next) {
    const char* t = g.gtk_window_get_title(l->data);
    if (t && title == t && g.gtk_widget_get_visible(l->data)) out.push_back(l->data);
  }
  g.g_list_free(list);
  return out;
}

// The texts of the labels below `root`, in packing order.
inline std::vector<std::string> label_texts(const Gtk& g, void* root) {
  std::vector<std::string> out;
  for (void* w : of_type(g, root, "GtkLabel")) out.push_back(g.gtk_label_get_text(w));
  return out;
}

// The first button (of any kind) below `root` whose label is `label`, or null.
inline void* button(const Gtk& g, void* root, const std::string& label) {
  for (void* w : all(g, root)) {
    const std::string type = type_of(g, w);
    if (type != "GtkButton" && type != "GtkRadioButton" && type != "GtkCheckButton") continue;
    const char* l = g.gtk_button_get_label(w);
    if (l && label == l) return w;
  }
  return nullptr;
}

}  // namespace gtk_probe
