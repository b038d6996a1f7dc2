// Console output: formats into a string and writes it with write(2), continuing partial writes.
#include "core/con.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

void write_all(int fd, std::string_view text) {
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n <= 0) return;  // an interrupted or failed write is not retried
    off += static_cast<size_t>(n);
  }
}

void vwrite(int fd, const char* fmt, va_list ap) {
  va_list measure;
  va_copy(measure, ap);
  int len = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (len <= 0) return;
  std::string text(static_cast<size_t>(len), '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, ap);
  write_all(fd, text);
}

}  // namespace

namespace con {

void printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vwrite(1, fmt, ap);
  va_end(ap);
}

void eprintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vwrite(2, fmt, ap);
  va_end(ap);
}

void print(std::string_view text) { write_all(1, text); }
void eprint(std::string_view text) { write_all(2, text); }

}  // namespace con
