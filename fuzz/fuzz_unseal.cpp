// Unsealing arbitrary bytes never reads out of bounds and never succeeds by chance; a sealed text with one
// byte changed is always refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/save_crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text = "left over";
  int result = savecrypt::decrypt(bytes, &text);
  if (result == savecrypt::kUnsealed || !text.empty()) std::abort();
  if (result != (size == 0 ? savecrypt::kEmpty : savecrypt::kBroken)) std::abort();

  const std::string sealed = savecrypt::encrypt(bytes);
  if (savecrypt::decrypt(sealed, &text) != savecrypt::kUnsealed || text != bytes) std::abort();
  // One byte changed, at a place and by a value the input picks.
  std::string changed = sealed;
  size_t at = size > 0 ? (static_cast<size_t>(data[0]) * 257 + size) % changed.size() : 0;
  changed[at] = static_cast<char>(changed[at] ^ (size > 1 && data[1] != 0 ? data[1] : 0x01));
  if (savecrypt::decrypt(changed, &text) != savecrypt::kBroken || !text.empty()) std::abort();
  return 0;
}
