// Sealing: known answers of the primitives, the container the program writes, and what unsealing refuses.
#include "core/save_crypt.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "build_settings.h"

namespace {

// Two digits make one byte, so "5051" gives the bytes 0x50 and 0x51. A single digit left at the
// end is dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::string from_hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A writable view of the string's own bytes, valid until the string is resized or destroyed.
// Output strings must have their full length before they are passed, since libsodium writes
// through the pointer and cannot grow them.
unsigned char* u8(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// The sealing key as the container format defines it, computed here independently of the unit.
std::string expected_key() {
  std::string material(reinterpret_cast<const char*>(build_settings::kSeeds), sizeof build_settings::kSeeds);
  material.append(reinterpret_cast<const char*>(build_settings::kTag), sizeof build_settings::kTag);
  std::string key(32, '\0');
  crypto_generichash(u8(key), key.size(), u8(material), material.size(), nullptr, 0);
  return key;
}

}  // namespace

// A different library or a different call (a cut 64-byte hash, the non-X construction) changes these.
TEST(SaveCrypt, KnownAnswersOfThePrimitives) {
  // sodium_init gives 0 on the first call, 1 when the library was already set up and -1 on
  // failure, so anything from 0 up is fine.
  ASSERT_GE(sodium_init(), 0);
  struct HashRow {
    const char* input;
    const char* digest;
  } hashes[] = {
      {"", "0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8"},
      {"abc", "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319"},
  };
  for (const HashRow& row : hashes) {
    // The literal is copied because u8 needs a string it may write to.
    std::string in = row.input, out(32, '\0');
    crypto_generichash(u8(out), out.size(), u8(in), in.size(), nullptr, 0);
    EXPECT_EQ(out, from_hex(row.digest)) << "BLAKE2b-256 of \"" << row.input << "\"";
  }

  // The XChaCha20-Poly1305 vector of draft-irtf-cfrg-xchacha-03, appendix A.3.1.
  std::string plain =
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen "
      "would be it.";
  std::string aad = from_hex("50515253c0c1c2c3c4c5c6c7");
  std::string key = from_hex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
  // 24 bytes is the nonce length of the X construction; the plain IETF one takes 12.
  std::string nonce = from_hex("404142434445464748494a4b4c4d4e4f5051525354555657");
  std::string cipher = from_hex(
      "bd6d179d3e83d43b9576579493c0e939572a1700252bfaccbed2902c21396cbb731c7f1b0b4aa6440bf3a82f4eda7e39ae64c67"
      "08c54c216cb96b72e1213b4522f8c9ba40db5d945b11b69b982c1bb9e3f3fac2bc369488f76b2383565d3fff921f9664c97637da"
      "9768812f615c68b13b52e");
  std::string tag = from_hex("c0875924c1c7987947deafd8780acf49");
  // In the detached form the ciphertext is exactly as long as the text, and the 16-byte tag is
  // returned separately.
  std::string got(plain.size(), '\0'), got_tag(16, '\0');
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(u8(got), u8(got_tag), nullptr, u8(plain), plain.size(), u8(aad),
                                                      aad.size(), nullptr, u8(nonce), u8(key));
  EXPECT_EQ(got, cipher);
  EXPECT_EQ(got_tag, tag);
  // Decryption starts from the published ciphertext and tag, not from `got`, so a fault in one
  // direction cannot cancel out the same fault in the other.
  std::string back(cipher.size(), '\0');
  EXPECT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt_detached(u8(back), nullptr, u8(cipher), cipher.size(), u8(tag),
                                                                u8(aad), aad.size(), u8(nonce), u8(key)),
            0);
  EXPECT_EQ(back, plain);
}

// The container is opened here with the primitives directly: the layout, the key derivation and the
// detached construction without associated data are what the unit must have used.
TEST(SaveCrypt, ContainerLayoutAndKey) {
  ASSERT_GE(sodium_init(), 0);
  std::string key = expected_key();
  // An empty text, a short one and one of 5000 bytes: the overhead has to be 45 bytes for each.
  for (std::string text : {std::string(), std::string("v=1\nspeed=7\n"), std::string(5000, 'x')}) {
    std::string sealed = savecrypt::encrypt(text);
    // 4 bytes of magic, 1 of version, 24 of nonce and 16 of tag make 45. The size is asserted
    // because the offsets below (nonce at 5, tag at 29, ciphertext at 45) would otherwise read
    // past the end.
    ASSERT_EQ(sealed.size(), 45 + text.size()) << "text of " << text.size();
    EXPECT_EQ(sealed.substr(0, 4), "ZORV");
    EXPECT_EQ(sealed[4], 1);
    std::string opened(text.size(), '\0');
    ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt_detached(u8(opened), nullptr, u8(sealed) + 45, text.size(),
                                                                  u8(sealed) + 29, nullptr, 0, u8(sealed) + 5, u8(key)),
              0)
        << "text of " << text.size();
    EXPECT_EQ(opened, text);
  }
}

TEST(SaveCrypt, FreshNonceAndRoundTrip) {
  const std::string text = "v=1\nseed=42\n";
  std::string a = savecrypt::encrypt(text), b = savecrypt::encrypt(text);
  EXPECT_NE(a, b);
  // Bytes 5 to 28 are the nonce. Comparing them alone shows that the difference between the
  // containers starts there, as text and key are the same for both.
  EXPECT_NE(a.substr(5, 24), b.substr(5, 24));
  for (const std::string& sealed : {a, b}) {
    // The old content shows that decrypt replaces the output and does not append to it.
    std::string out = "stale";
    EXPECT_EQ(savecrypt::decrypt(sealed, &out), savecrypt::kUnsealed);
    EXPECT_EQ(out, text);
  }
  EXPECT_EQ(savecrypt::decrypt(a), savecrypt::kUnsealed);  // the output is optional
}

TEST(SaveCrypt, RefusedContainers) {
  const std::string good = savecrypt::encrypt("v=1\nspeed=7\n");
  // Works on a copy, so each broken input differs from `good` in a single bit of one byte.
  auto flipped = [&](size_t at) {
    std::string s = good;
    s[at] = static_cast<char>(s[at] ^ 0x01);
    return s;
  };
  std::string other_magic = good;
  other_magic[0] = 'X';
  std::string other_version = good;
  other_version[4] = 2;
  // 45 bytes is the smallest possible container, the sealed empty text. The 44-byte row is one
  // short of it; the row with magic, version 1 and 40 zero bytes has the right length but no
  // matching tag. An empty input has a result of its own, apart from kBroken.
  struct Row {
    const char* what;
    std::string input;
    int result;
  } rows[] = {
      {"empty", "", savecrypt::kEmpty},
      {"one byte", "Z", savecrypt::kBroken},
      {"44 bytes with the magic", "ZORV" + std::string(40, '\0'), savecrypt::kBroken},
      {"45 zero bytes after the magic", "ZORV\x01" + std::string(40, '\0'), savecrypt::kBroken},
      {"other magic", other_magic, savecrypt::kBroken},
      {"other version", other_version, savecrypt::kBroken},
      {"nonce changed", flipped(5), savecrypt::kBroken},
      {"tag changed", flipped(29), savecrypt::kBroken},
      {"last byte changed", flipped(good.size() - 1), savecrypt::kBroken},
      {"cut by one byte", good.substr(0, good.size() - 1), savecrypt::kBroken},
      {"one byte added", good + "x", savecrypt::kBroken},
      {"plain settings text", "v=1\ntree_x=-1\ntree_y=-1\ntree_scale=4\non_top=0\nlights=0\n", savecrypt::kBroken},
      {"the empty text sealed", savecrypt::encrypt(""), savecrypt::kUnsealed},
  };
  for (const Row& row : rows) {
    std::string out = "stale";
    EXPECT_EQ(savecrypt::decrypt(row.input, &out), row.result) << row.what;
    // A refused container must also clear the output, so a caller that ignores the result does not
    // go on with old text.
    if (row.result != savecrypt::kUnsealed) {
      EXPECT_EQ(out, "") << row.what;
    }
  }
}

TEST(SaveCrypt, LooksSealed) {
  // The check covers magic and length only: 45 bytes of "ZORV" followed by letters pass, although
  // byte 4 is no valid version and nothing in them would unseal.
  struct Row {
    const char* what;
    std::string bytes;
    bool sealed;
  } rows[] = {
      {"plain settings text", "v=1\ntree_x=-1\ntree_y=-1\ntree_scale=4\non_top=0\nlights=0\nblink=0\n", false},
      {"44 bytes with the magic", "ZORV" + std::string(40, 'a'), false},
      {"45 bytes with the magic", "ZORV" + std::string(41, 'a'), true},
      {"45 bytes, other magic", "ZORW" + std::string(41, 'a'), false},
      {"a sealed text", savecrypt::encrypt("v=1\n"), true},
  };
  for (const Row& row : rows) EXPECT_EQ(savecrypt::looks_sealed(row.bytes), row.sealed) << row.what;
}
