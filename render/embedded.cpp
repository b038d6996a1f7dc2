// The table of built-in files; their bytes come from the assembler object that cmake/fonts.cmake generates.
#include "render/embedded.h"

#include <cstring>

#define GLIMMER_FONT(n, name) extern "C" const unsigned char glimmer_font_##n[], glimmer_font_##n##_end[];
#include "embedded_fonts.inc"
#undef GLIMMER_FONT

namespace {

struct Row {
  const char* name;
  const unsigned char* begin;
  const unsigned char* end;
};

constexpr Row kAll[] = {
#define GLIMMER_FONT(n, name) {name, glimmer_font_##n, glimmer_font_##n##_end},
#include "embedded_fonts.inc"
#undef GLIMMER_FONT
};

}  // namespace

namespace embedded {

Blob get(const char* name) {
  if (!name) return {};
  for (const Row& row : kAll) {
    if (std::strcmp(row.name, name) == 0) return {row.begin, std::size_t(row.end - row.begin)};
  }
  return {};
}

}  // namespace embedded
