// Writes a text sample with the program's own text engine: `text-sample <file.png>` every language's
// native name and one catalog sentence per script; `text-sample --scripts <file.png>` the Christmas
// greeting and the menu's first rows in a sample of scripts.
#include <cstdio>
#include <cstring>

#include "canvas.h"
#include "render/png_file.h"
#include "render/text.h"

int main(int argc, char** argv) {
  const bool scripts = argc == 3 && std::strcmp(argv[1], "--scripts") == 0;
  if (argc != 2 && !scripts) {
    std::fprintf(stderr, "usage: text-sample [--scripts] <file.png>\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  if (!text::init()) {
    std::fprintf(stderr, "text-sample: the built-in fonts cannot be loaded\n");
    return 1;
  }
  sample::Canvas c = scripts ? sample::scripts_sheet() : sample::languages_sheet();
  text::shutdown();
  if (!png_file::write_rgba(path, c.rgba.data(), c.w, c.h)) {
    std::fprintf(stderr, "text-sample: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
