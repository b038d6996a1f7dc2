// Reads an entry's Exec line the way a GLib desktop does: GLib's key-file reader, "%%" to "%", then
// GLib's shell-word splitter, all called in Debian's libglib-2.0 through dlopen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <dlfcn.h>

namespace entry_reader {

struct GErrorRecord {
  uint32_t domain;
  int code;
  char* message;
};

struct Glib {
  void* (*key_file_new)();
  int (*key_file_load_from_data)(void*, const char*, size_t, int, GErrorRecord**);
  char* (*key_file_get_string)(void*, const char*, const char*, GErrorRecord**);
  void (*key_file_free)(void*);
  int (*shell_parse_argv)(const char*, int*, char***, GErrorRecord**);
  void (*strfreev)(char**);
  void (*free)(void*);
  void (*error_free)(GErrorRecord*);
};

// The table, or nullptr when the library or one of its functions is missing.
inline const Glib* glib() {
  static Glib g{};
  static bool ok = [] {
    void* lib = ::dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    auto sym = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(lib, name));
      return slot != nullptr;
    };
    int found = sym(g.key_file_new, "g_key_file_new") + sym(g.key_file_load_from_data, "g_key_file_load_from_data") +
                sym(g.key_file_get_string, "g_key_file_get_string") + sym(g.key_file_free, "g_key_file_free") +
                sym(g.shell_parse_argv, "g_shell_parse_argv") + sym(g.strfreev, "g_strfreev") +
                sym(g.free, "g_free") + sym(g.error_free, "g_error_free");
    return found == 8;
  }();
  return ok ? &g : nullptr;
}

// The words of the entry's Exec command; on a failure `error` says which step refused it.
inline std::vector<std::string> exec_words(const std::string& entry, std::string& error) {
  std::vector<std::string> words;
  const Glib* g = glib();
  if (!g) {
    error = "libglib-2.0.so.0 not loadable";
    return words;
  }
  GErrorRecord* err = nullptr;
  void* file = g->key_file_new();
  auto fail = [&](const char* step) {
    error = std::string(step) + ": " + (err && err->message ? err->message : "?");
    if (err) g->error_free(err);
  };
  char* exec = nullptr;
  if (!g->key_file_load_from_data(file, entry.data(), entry.size(), 0, &err)) {
    fail("key file");
  } else if (!(exec = g->key_file_get_string(file, "Desktop Entry", "Exec", &err))) {
    fail("Exec key");
  } else {
    std::string line;
    for (const char* p = exec; *p; ++p) {
      line += *p;
      if (p[0] == '%' && p[1] == '%') ++p;
    }
    g->free(exec);
    int argc = 0;
    char** argv = nullptr;
    if (!g->shell_parse_argv(line.c_str(), &argc, &argv, &err)) {
      fail("shell words");
    } else {
      for (int i = 0; i < argc; ++i) words.emplace_back(argv[i]);
      g->strfreev(argv);
    }
  }
  g->key_file_free(file);
  return words;
}

}  // namespace entry_reader
