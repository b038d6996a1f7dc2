// Sealing and unsealing of the settings text with libsodium; the key exists only inside one call.
#include "core/save_crypt.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "build_settings.h"

namespace {

// Text is packed into a container with XChaCha20-Poly1305 and unpacked again. encrypt fills the
// header fields at their fixed offsets and puts the ciphertext behind them; decrypt checks the
// form first, then lets the tag decide whether any text is handed out. Both derive the same key
// from the build settings, so a container sealed under other constants comes back as kBroken.
constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Ties the library's sizes to the literal offsets, 5 + 24 = 29 and 29 + 16 = 45, so a mismatch
// stops the build instead of shifting the file format.
static_assert(savecrypt::kNonceOffset + kNonceBytes == savecrypt::kTagOffset);
static_assert(savecrypt::kTagOffset + kTagBytes == savecrypt::kHeaderBytes);
static_assert(sizeof build_settings::kSeeds == 32 && sizeof build_settings::kTag == 16);

using Key = std::array<unsigned char, kKeyBytes>;
using Nonce = std::array<unsigned char, kNonceBytes>;

void init_sodium() {
  // Without it the primitives used here run their portable versions; it only selects faster ones.
  static const int g_sodium_ready = sodium_init();
  (void)g_sodium_ready;
}

// The unkeyed BLAKE2b hash with a 32-byte digest of seed and tag; the material is wiped at once.
void derive_key(Key* key) {
  unsigned char material[sizeof build_settings::kSeeds + sizeof build_settings::kTag];
  // Seed first, tag second is part of the format: another order gives another key, and existing
  // files would no longer unseal.
  std::memcpy(material, build_settings::kSeeds, sizeof build_settings::kSeeds);
  std::memcpy(material + sizeof build_settings::kSeeds, build_settings::kTag, sizeof build_settings::kTag);
  crypto_generichash(key->data(), key->size(), material, sizeof material, nullptr, 0);
  sodium_memzero(material, sizeof material);
}

// Six random words; the clock's count is mixed in so that a random device repeating itself still gives
// distinct nonces.
Nonce make_nonce() {
  Nonce nonce{};
  std::random_device device;
  for (size_t i = 0; i < kNonceBytes / 4; ++i) {
    uint32_t v = device();
    for (size_t b = 0; b < 4; ++b) nonce[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  auto count = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
  // XOR mixes the clock into the first 8 bytes without discarding their random bits; the other 16
  // stay as drawn.
  for (size_t k = 0; k < 8; ++k) nonce[k] ^= static_cast<unsigned char>(count >> (8 * k));
  return nonce;
}

unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

namespace savecrypt {

std::string encrypt(const std::string& text) {
  init_sodium();
  Key key;
  derive_key(&key);
  Nonce nonce = make_nonce();
  // The ciphertext is as long as the text, so the final size is known up front: 10 bytes of text
  // give 55.
  std::string sealed(kHeaderBytes + text.size(), '\0');
  std::memcpy(sealed.data(), kMagic.data(), kMagic.size());
  sealed[kMagic.size()] = static_cast<char>(kVersion);
  std::memcpy(sealed.data() + kNonceOffset, nonce.data(), nonce.size());
  // The detached form writes the tag separately, which lets it sit in the header ahead of the
  // ciphertext.
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(bytes(sealed) + kHeaderBytes, bytes(sealed) + kTagOffset, nullptr,
                                                      bytes(text), text.size(), nullptr, 0, nullptr, nonce.data(),
                                                      key.data());
  sodium_memzero(key.data(), key.size());
  return sealed;
}

int decrypt(const std::string& sealed, std::string* out) {
  if (out) out->clear();
  // Kept apart from kBroken because settings::load merely skips an empty file but renames a broken
  // one.
  if (sealed.empty()) return kEmpty;
  // looks_sealed must come first: it ensures at least 45 bytes, so the version byte at index 4
  // exists and the subtraction below cannot wrap.
  if (!looks_sealed(sealed) || static_cast<unsigned char>(sealed[kMagic.size()]) != kVersion) return kBroken;
  init_sodium();
  Key key;
  derive_key(&key);
  std::string work(sealed.size() - kHeaderBytes, '\0');
  int verified = crypto_aead_xchacha20poly1305_ietf_decrypt_detached(bytes(work), nullptr, bytes(sealed) + kHeaderBytes,
                                                                     work.size(), bytes(sealed) + kTagOffset, nullptr,
                                                                     0, bytes(sealed) + kNonceOffset, key.data());
  sodium_memzero(key.data(), key.size());
  // Without `out` the call only checks the seal. The scratch copy is wiped either way.
  if (verified == 0 && out) out->assign(work);
  sodium_memzero(work.data(), work.size());
  return verified == 0 ? kUnsealed : kBroken;
}

bool looks_sealed(std::string_view bytes) {
  return bytes.size() >= kHeaderBytes && bytes.substr(0, kMagic.size()) == kMagic;
}

}  // namespace savecrypt
