// The two question windows of the profile actions: a line of text, and a confirmation. One question is
// open at a time; a new one replaces it.
#include <functional>
#include <string>

#include "core/i18n.h"
#include "desktop/dialogs.h"
#include "desktop/dialogs_internal.h"

namespace dialogs {

namespace {

// Counted in characters, not bytes, so an answer in UTF-8 can take up to 160 bytes.
constexpr int kMaxTextChars = 40;

// Cleared by the window's "destroy", so on_text_ok does not read from an entry that is gone.
Widget* g_ask_entry = nullptr;
std::function<void(const std::string&)> g_ask_text_done;
std::function<void()> g_ask_yes_done;

// Strips spaces at both ends, but not tabs; text of spaces alone comes back empty, which
// on_text_ok treats as no answer.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

// The "destroy" handlers run inside this call, so g_ask is null again when it returns.
void close_question() {
  if (g_ask) G.gtk_widget_destroy(g_ask);
}

// Taken out before the window goes, so a second Enter in the same moment finds nothing to call.
void on_text_ok(Widget*, void*) {
  const char* raw = g_ask_entry ? G.gtk_entry_get_text(g_ask_entry) : nullptr;
  // Copied before the window goes: the pointer belongs to the entry and dies with it.
  const std::string text = trimmed(raw ? raw : "");
  auto done = std::move(g_ask_text_done);
  g_ask_text_done = nullptr;
  close_question();
  // Called last, with the slot already empty, so the callback may itself open the next question
  // without its own callback being wiped.
  if (done && !text.empty()) done(text);
}

void on_yes(Widget*, void*) {
  auto yes = std::move(g_ask_yes_done);
  g_ask_yes_done = nullptr;
  close_question();
  if (yes) yes();
}

void clear_entry(Widget*, void*) { g_ask_entry = nullptr; }

Widget* question_window(const std::string& title) {
  close_question();
  Widget* window = new_window(title, &g_ask);
  G.gtk_window_set_resizable(window, 0);
  Widget* box = G.gtk_box_new(kVertical, 10);
  G.gtk_container_add(window, box);
  return box;
}

// The answer button at the row's end, Cancel to its left.
Widget* answer_buttons(Widget* box, const std::string& label, decltype(&on_yes) handler) {
  Widget* row = button_row(box);
  Widget* ok = G.gtk_button_new_with_label(label.c_str());
  G.gtk_box_pack_end(row, ok, 0, 0, 0);
  connect(ok, "clicked", handler, nullptr);
  return closing_button(row, g_ask, i18n::T("btn.cancel"));
}

// Shown before it is placed, because place works from the window's size.
void show_question(Widget* focus) {
  G.gtk_widget_show_all(g_ask);
  place(g_ask);
  G.gtk_widget_grab_focus(focus);
  G.gtk_window_present(g_ask);
}

}  // namespace

bool ask_text(const std::string& title, const std::string& initial, const std::string& ok_label,
              std::function<void(const std::string&)> done) {
  if (!load()) return false;
  g_ask_text_done = std::move(done);
  Widget* box = question_window(title);
  Widget* entry = G.gtk_entry_new();
  // Set ahead of the text, so a longer initial value is cut to the limit as well.
  G.gtk_entry_set_max_length(entry, kMaxTextChars);
  G.gtk_entry_set_text(entry, initial.c_str());
  G.gtk_widget_set_size_request(entry, 320, -1);
  G.gtk_box_pack_start(box, entry, 0, 0, 0);
  // Must follow question_window, which destroys the previous question and thereby clears this
  // pointer.
  g_ask_entry = entry;
  connect(entry, "activate", on_text_ok, nullptr);
  connect(g_ask, "destroy", clear_entry, nullptr);
  answer_buttons(box, ok_label, on_text_ok);
  show_question(entry);
  return true;
}

bool ask_confirm(const std::string& text, const std::string& yes_label, std::function<void()> yes) {
  if (!load()) return false;
  g_ask_yes_done = std::move(yes);
  Widget* box = question_window("Glimmerpine");
  Widget* label = G.gtk_label_new(text.c_str());
  G.gtk_label_set_line_wrap(label, 1);
  G.gtk_label_set_max_width_chars(label, 46);
  G.gtk_box_pack_start(box, label, 0, 0, 0);
  Widget* cancel = answer_buttons(box, yes_label, on_yes);
  // Cancel takes the focus, so a stray Enter declines.
  show_question(cancel);
  return true;
}

}  // namespace dialogs
