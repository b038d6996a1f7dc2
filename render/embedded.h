// The font files built into the program, found by file name.
#pragma once

#include <cstddef>

namespace embedded {

// A built-in file: its bytes live as long as the process. Both empty when there is no such file.
struct Blob {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// The file whose name equals `name` byte for byte ("NotoSans-Bold.ttf"), or an empty Blob.
Blob get(const char* name);

}  // namespace embedded
