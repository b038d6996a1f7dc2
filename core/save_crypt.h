// Sealing of the settings text: authenticated encryption under a key derived from built-in constants.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace savecrypt {

// Container: magic, format version, 24-byte nonce, 16-byte tag, then the ciphertext (as long as the text).
constexpr std::string_view kMagic = "ZORV";
constexpr unsigned char kVersion = 1;
constexpr size_t kNonceOffset = 5;
constexpr size_t kTagOffset = 29;
constexpr size_t kHeaderBytes = 45;  // also the size of a sealed empty text

// Results of decrypt.
constexpr int kUnsealed = 0;
constexpr int kEmpty = 1;
constexpr int kBroken = 2;  // not a container, or the seal does not verify

// Seals `text` with a fresh nonce, so two seals of one text differ.
std::string encrypt(const std::string& text);
// Unseals `sealed` into `out` (when given); `out` is cleared first and holds the text only on kUnsealed.
int decrypt(const std::string& sealed, std::string* out = nullptr);
// At least a header long and starting with the magic; says nothing about the seal.
bool looks_sealed(std::string_view bytes);

}  // namespace savecrypt
