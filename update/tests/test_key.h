#pragma once
// The release key of the test builds: a fixed Ed25519 key pair, so the kit can
// sign releases that the test build of the program trusts. Never part of a
// release build.
#include <array>
#include <cstdint>
#include <string>

#include <sodium.h>

#include "update/src/signature.h"

namespace tovra::update::testing {

inline constexpr const char* kTestKeyId = "release-0123456789abcdef01234567";

struct TestKeyPair {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};
};

inline TestKeyPair test_key_pair() {
  if (sodium_init() < 0) return {};
  std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<unsigned char>(0x40 + i);
  TestKeyPair pair;
  crypto_sign_seed_keypair(pair.public_key.data(), pair.secret_key.data(), seed.data());
  return pair;
}

inline std::string base64(const unsigned char* data, std::size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.find('\0'));
  return out;
}

inline ReleaseKeyList test_release_keys() {
  const TestKeyPair pair = test_key_pair();
  return {{kTestKeyId, base64(pair.public_key.data(), pair.public_key.size())}};
}

}  // namespace tovra::update::testing
