#pragma once
// files.json.sig and the trusted release keys.
//
// A release is acted on only when files.json carries a valid Ed25519 signature
// by a key in the trusted key map. Verification is strict: S below the group
// order, neither R nor the key of small order, the cofactorless equation.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "update/src/error.h"
#include "update/src/manifest.h"

namespace tovra::update {

using TrustedKeyMap = std::map<std::string, std::array<std::uint8_t, 32>>;
// (key id, public key base64) pairs as a build carries them.
using ReleaseKeyList = std::vector<std::pair<std::string, std::string>>;

Result<TrustedKeyMap> trusted_release_keys(const ReleaseKeyList& list);
Status add_trusted_key(TrustedKeyMap& map, std::string_view key_id, std::string_view public_key);

struct SignatureEnvelope {
  std::string algorithm;
  std::string publicKeyId;
  std::string value;
};
std::optional<SignatureEnvelope> read_signature_envelope(std::string_view bytes);
std::string signed_manifest_message(std::string_view manifest_bytes);
Result<Manifest> verify_signed_manifest(std::string_view manifest_bytes, std::string_view signature_bytes,
                                        const TrustedKeyMap& keys);

// Standard base64 with canonical padding; nullopt when the text is not that.
std::optional<std::string> decode_base64_strict(std::string_view text);

}  // namespace tovra::update
