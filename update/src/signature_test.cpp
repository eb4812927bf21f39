#include "update/src/signature.h"

#include <gtest/gtest.h>

#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::base64;
using testing::kTestKeyId;

std::string manifest_text() {
  testing::Build b{42, "1.5.0", {{"tovra_app", "app"}, {"tovra_update", "applier"}}};
  return testing::release_manifest(b, "https://cdn.example/").dump(2);
}

std::string envelope(const std::string& algorithm, const std::string& key_id, const std::string& value) {
  return nlohmann::json{{"algorithm", algorithm}, {"publicKeyId", key_id}, {"value", value}}.dump();
}

std::string valid_signature_value(const std::string& manifest) {
  return nlohmann::json::parse(testing::sign_manifest(manifest))["value"];
}

std::string verify_error(const std::string& manifest, const std::string& sig) {
  auto keys = trusted_release_keys(testing::test_release_keys());
  auto r = verify_signed_manifest(manifest, sig, *keys);
  return r ? std::string("ok") : updater_error_code(r.error()) + ": " + r.error().text;
}

TEST(TrustedKeys, BuildsTheMapFromTheList) {
  const std::string key = testing::test_release_keys()[0].second;
  auto map = trusted_release_keys({{" \t", key}, {"a", ""}, {" release-1 ", " " + key + "\n"}});
  ASSERT_TRUE(map);
  EXPECT_EQ(map->size(), 1u);
  EXPECT_TRUE(map->contains("release-1"));

  struct Case {
    std::string id, key, error;
  };
  const std::vector<Case> cases{
      {"k", key.substr(0, 43), "key k is not base64"},
      {"k", key.substr(0, 42) + "==", "key k is not base64"},  // leftover bits
      {"k", base64(reinterpret_cast<const unsigned char*>("short"), 5), "key k is not 32 bytes"},
  };
  for (const Case& c : cases) {
    auto r = trusted_release_keys({{c.id, c.key}});
    ASSERT_FALSE(r);
    EXPECT_EQ(fmt_updater_error(r.error()), "signature: " + c.error);
  }
  TrustedKeyMap direct;
  EXPECT_EQ(add_trusted_key(direct, "  ", key).error().text, "a key id is blank");
  EXPECT_TRUE(trusted_release_keys({})->empty());
}

TEST(SignatureEnvelope, ReadsObjectOrArrayAndNothingElse) {
  EXPECT_TRUE(read_signature_envelope(R"({"algorithm":"a","publicKeyId":"b","value":"c","extra":[1,{}]})"));
  const auto array = read_signature_envelope(R"( ["a","b","c"] )");
  ASSERT_TRUE(array);
  EXPECT_EQ(array->publicKeyId, "b");
  for (const char* bad : {"", R"(["a","b"])", R"(["a","b","c","d"])", R"({"algorithm":"a","publicKeyId":"b"})",
                          R"({"algorithm":"a","publicKeyId":"b","value":"c","value":"c"})",
                          R"({"algorithm":"a","publicKeyId":"b","value":"c"}x)", R"({"algorithm":1,"publicKeyId":"b","value":"c"})"}) {
    EXPECT_FALSE(read_signature_envelope(bad)) << bad;
  }
}

TEST(VerifySignedManifest, RefusesEverythingButAStrictSignatureByATrustedKey) {
  const std::string m = manifest_text();
  const std::string value = valid_signature_value(m);
  const std::string sig = *decode_base64_strict(value);
  auto encoded = [](std::string bytes) {
    return base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  std::string high_s = sig;  // S with its top bits set: not below L
  high_s[63] = static_cast<char>(0xF0);
  std::string small_r = sig;  // R = the point of order 2 (y = -1)
  small_r.replace(0, 32, std::string(32, '\xFF'));
  small_r[0] = static_cast<char>(0xEC);
  small_r[31] = 0x7F;
  std::string url_safe = value;
  for (char& c : url_safe) c = c == '+' ? '-' : c == '/' ? '_' : c;

  struct Case {
    std::string name, manifest, signature, error;
  };
  const std::vector<Case> cases{
      {"valid", m, envelope("ed25519", kTestKeyId, value), "ok"},
      {"spaces around id and value", m, envelope("ed25519", std::string(" ") + kTestKeyId + " ", " " + value + "\n"), "ok"},
      {"array form", m, nlohmann::json{"ed25519", kTestKeyId, value}.dump(), "ok"},
      {"unreadable", m, "{}", "signature: the signature file is not readable"},
      {"algorithm case", m, envelope("Ed25519", "untrusted", value), "signature: unsupported algorithm Ed25519"},
      {"untrusted", m, envelope("ed25519", " RELEASE-0123456789ABCDEF01234567", value),
       "signature: signed by  RELEASE-0123456789ABCDEF01234567, which this build does not trust"},
      {"space inside value", m, envelope("ed25519", kTestKeyId, value.substr(0, 10) + " " + value.substr(10)),
       "signature: the signature is not base64"},
      {"url-safe alphabet", m, envelope("ed25519", kTestKeyId, url_safe.find_first_of("-_") == std::string::npos ? "-" : url_safe),
       "signature: the signature is not base64"},
      {"63 bytes", m, envelope("ed25519", kTestKeyId, encoded(sig.substr(0, 63))), "signature: the signature is not 64 bytes"},
      {"65 bytes", m, envelope("ed25519", kTestKeyId, encoded(sig + "x")), "signature: the signature is not 64 bytes"},
      {"changed byte", m + "\n", envelope("ed25519", kTestKeyId, value), "signature: the signature does not match files.json"},
      {"S not below L", m, envelope("ed25519", kTestKeyId, encoded(high_s)), "signature: the signature does not match files.json"},
      {"small-order R", m, envelope("ed25519", kTestKeyId, encoded(small_r)), "signature: the signature does not match files.json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verify_error(c.manifest, c.signature), c.error) << c.name;
  }
}

TEST(VerifySignedManifest, SignatureIsCheckedBeforeTheManifestIsRead) {
  const std::string not_json = "this is not json";
  EXPECT_TRUE(verify_error(not_json, testing::sign_manifest(not_json)).starts_with("manifest: not a manifest: "));
  EXPECT_EQ(verify_error(not_json, "{}"), "signature: the signature file is not readable");
  testing::Build b{42, "1.5.0", {{"tovra_app", "app"}, {"tovra_update", "applier"}}};
  auto bad = testing::release_manifest(b, "https://cdn.example/");
  bad["schemaVersion"] = 2;
  EXPECT_EQ(verify_error(bad.dump(), testing::sign_manifest(bad.dump())),
            "manifest: schema 2 is not one this build understands");
}

TEST(VerifySignedManifest, KeysThatAreNotPointsOrHaveSmallOrder) {
  const std::string m = manifest_text();
  const std::string value = valid_signature_value(m);
  auto with_key = [&](std::string key) {
    TrustedKeyMap keys;
    std::array<std::uint8_t, 32> bytes{};
    std::copy(key.begin(), key.end(), reinterpret_cast<char*>(bytes.data()));
    keys[kTestKeyId] = bytes;
    auto r = verify_signed_manifest(m, envelope("ed25519", kTestKeyId, value), keys);
    return r ? std::string("ok") : r.error().text;
  };
  std::string off_curve(32, '\0');
  off_curve[0] = 2;  // y = 2 has no x on the curve
  EXPECT_EQ(with_key(off_curve), "the trusted key is not a valid key");
  std::string identity(32, '\0');
  identity[0] = 1;
  EXPECT_EQ(with_key(identity), "the signature does not match files.json");
}

TEST(Base64, StrictDecoding) {
  EXPECT_EQ(decode_base64_strict("YWJj"), "abc");
  EXPECT_EQ(decode_base64_strict("YWI="), "ab");
  EXPECT_EQ(decode_base64_strict("YQ=="), "a");
  EXPECT_EQ(decode_base64_strict(""), "");
  for (const char* bad : {"YQ=", "YQ", "YR==", "YW=j", "Y===", "YWJj\n", "YW_j"}) EXPECT_FALSE(decode_base64_strict(bad)) << bad;
}

}  // namespace
}  // namespace tovra::update
