// Console output straight to the file descriptors, so nothing is lost or reordered by buffering.
#pragma once

#include <string_view>

namespace con {

// printf-style output to standard output (fd 1) and standard error (fd 2); errors are not reported.
void printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void eprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Unformatted output.
void print(std::string_view text);
void eprint(std::string_view text);

}  // namespace con
