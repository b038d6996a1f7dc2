// The about window with the tree picture and the licences window with the components of this build.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/i18n.h"
#include "core/paths.h"
#include "core/version.h"
#include "desktop/dialogs.h"
#include "desktop/dialogs_internal.h"
#include "desktop/licenses_data.h"

namespace dialogs {

namespace {

// Builds two GTK windows: one with a picture, version lines and credits, the other with a
// scrolling list of components, their licences and links. Both entry points take the same course:
// load() has to succeed before the function table G is used, a window already held in g_about or
// g_licenses is only presented, and otherwise a new one is filled from top to bottom, shown,
// placed and given focus on its close button. The row helpers expect finished Pango markup, so
// plain text goes through esc, span or small first.
constexpr int kAboutWidthChars = 54;
constexpr int kLicensesWidthChars = 70;

// An unset variable reads as empty, since a std::string must not be built from a null pointer;
// callers only test for empty.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Escapes the text itself, so callers pass it raw; text escaped beforehand would show its
// entities. The size goes in unchanged.
std::string span(const char* size, const std::string& text) {
  return std::string("<span size=\"") + size + "\">" + esc(text) + "</span>";
}

// Takes finished markup, which the caller must have escaped. The width limit works together with
// wrapping: without it a long text would ask for its full unwrapped width. The label is returned
// for callers that adjust it further.
Widget* line(Widget* box, const std::string& markup, bool dim) {
  Widget* l = G.gtk_label_new(nullptr);
  G.gtk_label_set_markup(l, markup.c_str());
  G.gtk_label_set_justify(l, kJustifyCenter);
  G.gtk_label_set_line_wrap(l, 1);
  G.gtk_label_set_max_width_chars(l, kAboutWidthChars);
  if (dim) add_dim_class(l);
  connect(l, "activate-link", on_link, nullptr);
  G.gtk_box_pack_start(box, l, 0, 0, 0);
  return l;
}

// Empty catalog texts (a language without a disclaimer) leave no empty row behind.
void text_line(Widget* box, const char* size, const char* key) {
  const std::string text = i18n::T(key);
  if (!text.empty()) line(box, span(size, text), true);
}

void separator(Widget* box) {
  Widget* s = G.gtk_separator_new(kHorizontal);
  G.gtk_widget_set_margin_top(s, 6);
  G.gtk_widget_set_margin_bottom(s, 5);
  G.gtk_box_pack_start(box, s, 0, 0, 0);
}

void make_selectable(Widget* label) {
  // Must follow the call above: GTK makes a label focusable when it becomes selectable, and Tab
  // would then stop here.
  G.gtk_label_set_selectable(label, 1);
  G.gtk_widget_set_can_focus(label, 0);
}

// Counterpart of the malloc in add_picture; GdkPixbuf calls it when the last reference to the
// picture goes.
void free_pixels(unsigned char* pixels, void*) { std::free(pixels); }

void add_picture(Widget* window, Widget* box, const AboutInfo& info) {
  if (info.w <= 0 || info.h <= 0) return;
  // Computed in 64 bits because the product can exceed an int: 32768 x 16384 x 4 is 2147483648,
  // one more than a 32-bit int holds.
  const uint64_t bytes = static_cast<uint64_t>(info.w) * static_cast<uint64_t>(info.h) * 4;
  // The size must match exactly, as both the copy and the pixbuf read that many bytes: 200 x 300
  // needs 240000. Otherwise the window opens without a picture.
  if (info.rgba.size() != bytes) return;
  // The pixbuf keeps the pixels for as long as the image or the icon holds it, so it gets its own copy.
  auto* pixels = static_cast<unsigned char*>(std::malloc(bytes));
  if (!pixels) return;
  std::memcpy(pixels, info.rgba.data(), bytes);
  // Alpha is on, with 8 bits per channel and rows of w * 4 bytes without padding. On success the
  // pixbuf owns the pixels and releases them through free_pixels.
  void* pixbuf = G.gdk_pixbuf_new_from_data(pixels, kColorspaceRgb, 1, 8, info.w, info.h, info.w * 4, free_pixels,
                                            nullptr);
  if (!pixbuf) {
    // Without a pixbuf nobody will call free_pixels, so the buffer is released here.
    std::free(pixels);
    return;
  }
  Widget* image = G.gtk_image_new_from_pixbuf(pixbuf);
  G.gtk_widget_set_margin_bottom(image, 4);
  G.gtk_box_pack_start(box, image, 0, 0, 0);
  G.gtk_window_set_icon(window, pixbuf);
  G.g_object_unref(pixbuf);  // the image and the icon hold their own references
}

void on_licenses(Widget*, void*) { show_licenses(); }

void about_lines(Widget* box) {
  line(box, "<span size=\"x-large\" weight=\"bold\">" + esc(kProductName) + "</span>", false);
  line(box, span("small", std::string(i18n::T("about.version")) + " " + kVersion + " (Build " + kBuild + ")"), true);
  // Snap sets both variables for its programs. Version "2.3" with revision "17" gives "Snap 2.3
  // (Revision 17)"; a revision without a version adds no row.
  const std::string snap = env("SNAP_VERSION"), revision = env("SNAP_REVISION");
  if (!snap.empty()) {
    std::string text = "Snap " + snap;
    if (!revision.empty()) text += " (Revision " + revision + ")";
    make_selectable(line(box, span("small", text), true));
  }
  separator(box);
  line(box, esc(i18n::T("about.tagline")), false);
  separator(box);
  line(box, span("small", "Quillmere Software"), true);
  separator(box);
  text_line(box, "small", "about.channels");
  separator(box);
  text_line(box, "x-small", "about.libs");
  text_line(box, "x-small", "about.gtk");
  Widget* title = line(box, "<span size=\"small\" weight=\"bold\">" + esc(i18n::T("about.disclaimer.title")) + "</span>",
                       true);
  G.gtk_widget_set_margin_top(title, 6);
  text_line(box, "x-small", "about.disclaimer.text");
}

Widget* lic_label(Widget* box, const std::string& markup, bool dim, bool selectable) {
  Widget* l = G.gtk_label_new(nullptr);
  G.gtk_label_set_markup(l, markup.c_str());
  G.gtk_label_set_line_wrap(l, 1);
  G.gtk_label_set_max_width_chars(l, kLicensesWidthChars);
  G.gtk_label_set_xalign(l, 0);
  if (dim) add_dim_class(l);
  if (selectable) make_selectable(l);
  connect(l, "activate-link", on_link, nullptr);
  G.gtk_box_pack_start(box, l, 0, 0, 0);
  return l;
}

void license_row(Widget* content, const licenses_data::Entry& e) {
  Widget* row = G.gtk_box_new(kHorizontal, 12);
  G.gtk_widget_set_margin_top(row, 6);
  std::string name = "<b>" + esc(e.name) + "</b>";
  if (e.version[0] != '\0') name += "  " + esc(e.version);
  Widget* n = G.gtk_label_new(nullptr);
  G.gtk_label_set_markup(n, name.c_str());
  G.gtk_label_set_line_wrap(n, 1);
  G.gtk_label_set_max_width_chars(n, 46);
  G.gtk_label_set_xalign(n, 0);
  // The name takes all spare width, which pushes the licence to the right edge of the row.
  G.gtk_widget_set_hexpand(n, 1);
  G.gtk_box_pack_start(row, n, 1, 1, 0);
  Widget* l = G.gtk_label_new(nullptr);
  G.gtk_label_set_markup(l, small(e.license).c_str());
  G.gtk_label_set_line_wrap(l, 1);
  G.gtk_label_set_max_width_chars(l, 26);
  // This moves the text block to the right; the justification below aligns its wrapped lines with
  // each other. A licence that wraps needs both.
  G.gtk_label_set_xalign(l, 1);
  G.gtk_label_set_justify(l, kJustifyRight);
  add_dim_class(l);
  G.gtk_box_pack_end(row, l, 0, 0, 0);
  G.gtk_box_pack_start(content, row, 0, 0, 0);
  // Escaped once for both uses, as attribute and as visible text; a bare & would make the markup
  // invalid.
  const std::string link = esc(e.link);
  lic_label(content, "<span size=\"small\"><a href=\"" + link + "\">" + link + "</a></span>", false, false);
}

void license_rows(Widget* content) {
  int group = -1;
  for (const licenses_data::Entry& e : licenses_data::kEntries) {
    // A heading appears whenever the group changes, so entries of one group must be adjacent in
    // the table: the order A, A, B gives two headings, A, B, A gives three.
    if (e.group != group) {
      group = e.group;
      const char* key = group == licenses_data::kCarried ? "lic.group0" : "lic.group1";
      Widget* heading = lic_label(content, "<b>" + esc(i18n::T(key)) + "</b>", false, false);
      G.gtk_widget_set_margin_top(heading, 14);
      separator(content);
    }
    license_row(content, e);
  }
}

}  // namespace

// The picture is copied, so info need not outlive the call; when the window is already open, info
// is ignored.
bool show_about(const AboutInfo& info) {
  if (!load()) return false;
  if (g_about) {
    G.gtk_window_present(g_about);
    return true;
  }
  Widget* window = new_window(i18n::T("menu.about"), &g_about);
  G.gtk_window_set_resizable(window, 0);
  Widget* box = G.gtk_box_new(kVertical, 1);
  G.gtk_container_add(window, box);
  add_picture(window, box, info);
  about_lines(box);
  Widget* row = button_row(box);
  Widget* close = closing_button(row, window, i18n::T("btn.close"));
  Widget* licenses = G.gtk_button_new_with_label(i18n::T("menu.licenses"));
  G.gtk_box_pack_start(row, licenses, 0, 0, 0);
  connect(licenses, "clicked", on_licenses, nullptr);
  G.gtk_widget_show_all(window);
  place(window);
  G.gtk_widget_grab_focus(close);
  G.gtk_window_present(window);
  return true;
}

bool show_licenses() {
  if (!load()) return false;
  if (g_licenses) {
    G.gtk_window_present(g_licenses);
    return true;
  }
  Widget* window = new_window(i18n::T("menu.licenses"), &g_licenses);
  G.gtk_window_set_default_size(window, 640, 600);
  Widget* outer = G.gtk_box_new(kVertical, 0);
  G.gtk_container_add(window, outer);
  Widget* scroll = G.gtk_scrolled_window_new(nullptr, nullptr);
  // No sideways scrolling: the labels wrap to the window's width and only the height scrolls.
  G.gtk_scrolled_window_set_policy(scroll, kPolicyNever, kPolicyAutomatic);
  G.gtk_box_pack_start(outer, scroll, 1, 1, 0);
  Widget* content = G.gtk_box_new(kVertical, 2);
  G.gtk_container_set_border_width(content, 14);
  G.gtk_container_add(scroll, content);
  const std::string intro = i18n::T("lic.intro");
  if (!intro.empty()) lic_label(content, small(intro), true, false);
  license_rows(content);
  Widget* full = lic_label(content, small(i18n::T("lic.fulltext")), true, false);
  G.gtk_widget_set_margin_top(full, 16);
  const std::string path = paths::third_party_licenses_file();
  if (!path.empty()) lic_label(content, "<span size=\"small\"><tt>" + esc(path) + "</tt></span>", false, true);
  // The button row belongs to the outer box, not the scrolled content, so it stays in view while
  // the list moves.
  Widget* close = closing_button(button_row(outer), window, i18n::T("btn.close"));
  G.gtk_widget_show_all(window);
  place(window);
  G.gtk_widget_grab_focus(close);
  G.gtk_window_present(window);
  return true;
}

}  // namespace dialogs
