#include "update/src/signature.h"

#include <fmt/format.h>
#include <sodium.h>

#include "platform/json_record_reader.h"
#include "update/src/text.h"

namespace tovra::update {

namespace {

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::unexpected<UpdateError> sig_fail(std::string text) { return fail(ErrorKind::Signature, std::move(text)); }

// True when the 32 bytes are a canonical encoding of a point on the curve.
bool decodes_to_point(const std::array<std::uint8_t, 32>& key) {
  // y must be below p = 2^255 - 19 (the sign bit aside).
  std::array<std::uint8_t, 32> y = key;
  y[31] &= 0x7F;
  bool below_p = false;
  if (y[31] != 0x7F) below_p = true;
  else {
    for (int i = 30; i >= 1 && !below_p; --i) {
      if (y[i] != 0xFF) below_p = true;
    }
    if (!below_p && y[0] < 0xED) below_p = true;
  }
  if (!below_p) return false;
  // libsodium's point addition decodes both operands and refuses a point off
  // the curve, without the small-order test that verification makes itself.
  unsigned char sum[crypto_core_ed25519_BYTES];
  return crypto_core_ed25519_add(sum, key.data(), key.data()) == 0;
}

}  // namespace

std::optional<std::string> decode_base64_strict(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=') {
        if (!last || k < 2) return std::nullopt;
        v[k] = 0;
        ++pad;
      } else {
        if (pad > 0) return std::nullopt;  // data after a pad character
        v[k] = base64_value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    const std::uint32_t n = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                            (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pad == 2) {
      if ((n & 0xFFFF) != 0) return std::nullopt;  // leftover bits
      break;
    }
    out += static_cast<char>((n >> 8) & 0xFF);
    if (pad == 1) {
      if ((n & 0xFF) != 0) return std::nullopt;
      break;
    }
    out += static_cast<char>(n & 0xFF);
  }
  return out;
}

Status add_trusted_key(TrustedKeyMap& map, std::string_view key_id, std::string_view public_key) {
  const std::string id(trim_unicode_space(key_id));
  if (id.empty()) return sig_fail("a key id is blank");
  auto bytes = decode_base64_strict(trim_unicode_space(public_key));
  if (!bytes) return sig_fail(fmt::format("key {} is not base64", id));
  if (bytes->size() != 32) return sig_fail(fmt::format("key {} is not 32 bytes", id));
  std::array<std::uint8_t, 32> key{};
  std::copy(bytes->begin(), bytes->end(), reinterpret_cast<char*>(key.data()));
  map[id] = key;
  return {};
}

Result<TrustedKeyMap> trusted_release_keys(const ReleaseKeyList& list) {
  TrustedKeyMap map;
  for (const auto& [id, key] : list) {
    if (trim_unicode_space(id).empty() || trim_unicode_space(key).empty()) continue;
    if (auto r = add_trusted_key(map, id, key); !r) return std::unexpected(r.error());
  }
  return map;
}

std::optional<SignatureEnvelope> read_signature_envelope(std::string_view bytes) {
  using platform::JsonShape;
  SignatureEnvelope env;
  const auto shape = JsonShape::record(
      "SignatureEnvelope",
      [&env]() -> platform::JsonMembers {
        return {{"algorithm", JsonShape::text(env.algorithm)},
                {"publicKeyId", JsonShape::text(env.publicKeyId)},
                {"value", JsonShape::text(env.value)}};
      },
      true);
  if (!platform::readJson(bytes, shape)) return std::nullopt;
  return env;
}

std::string signed_manifest_message(std::string_view manifest_bytes) {
  std::string message;
  message.reserve(24 + manifest_bytes.size());
  message += "tovra-files-manifest-v1\n";
  message += manifest_bytes;
  return message;
}

Result<Manifest> verify_signed_manifest(std::string_view manifest_bytes, std::string_view signature_bytes,
                                        const TrustedKeyMap& keys) {
  if (sodium_init() < 0) return sig_fail("the signature cannot be checked on this system");
  auto env = read_signature_envelope(signature_bytes);
  if (!env) return sig_fail("the signature file is not readable");
  if (env->algorithm != "ed25519") return sig_fail(fmt::format("unsupported algorithm {}", env->algorithm));
  const auto key = keys.find(std::string(trim_unicode_space(env->publicKeyId)));
  if (key == keys.end())
    return sig_fail(fmt::format("signed by {}, which this build does not trust", env->publicKeyId));
  auto signature = decode_base64_strict(trim_unicode_space(env->value));
  if (!signature) return sig_fail("the signature is not base64");
  if (signature->size() != crypto_sign_BYTES) return sig_fail("the signature is not 64 bytes");
  if (!decodes_to_point(key->second)) return sig_fail("the trusted key is not a valid key");
  const std::string message = signed_manifest_message(manifest_bytes);
  // libsodium refuses S >= L, a small-order R or key, and a non-canonical key,
  // and compares [S]B - [k]A with R without the cofactor.
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                  reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                  key->second.data()) != 0)
    return sig_fail("the signature does not match files.json");
  auto manifest = parse_manifest(manifest_bytes);
  if (!manifest) return manifest;
  if (auto v = validate_manifest(*manifest); !v) return std::unexpected(v.error());
  return manifest;
}

}  // namespace tovra::update
