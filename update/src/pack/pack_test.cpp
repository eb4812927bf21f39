#include "update/src/pack/pack.h"

#include <gtest/gtest.h>

#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::make_pack_raw;

std::string header_error(std::string bytes) {
  auto p = read_patch_pack_header(std::move(bytes));
  return p ? std::string("ok") : fmt_updater_error(p.error());
}

std::string entry(std::uint64_t offset, std::uint64_t length) {
  return nlohmann::json{{"entries", {{{"path", "a"}, {"fromSha256", "x"}, {"toSha256", "y"}, {"toSize", 1},
                                      {"offset", offset}, {"length", length}}}}}
      .dump();
}

TEST(PatchPackHeader, Table) {
  std::string max_header = std::string(4194304 - 14, ' ');
  const std::vector<std::pair<std::string, std::string>> cases{
      {"WVK", "pack: not a patch pack"},
      {"wvk1" + std::string(4, '\0'), "pack: not a patch pack"},
      {std::string("WVK1\0\0\0\0", 8), "pack: unreadable header: EOF while parsing a value at line 1 column 1"},
      {make_pack_raw(R"({"entries":[]})", ""), "ok"},
      {make_pack_raw(R"({"entries":[]})" + max_header, ""), "ok"},
      {std::string("WVK1\x01\x00\x40\x00", 8).append(4194305, ' '), "pack: the header is cut short"},
      {std::string("WVK1\x10\x00\x00\x00{}", 10), "pack: the header is cut short"},
      {make_pack_raw(R"({"other":{"x":[1]},"entries":[]})", ""), "ok"},
      {make_pack_raw(R"({"entries":[],"entries":[]})", ""), "pack: unreadable header: duplicate field `entries` at line 1 column 15"},
      {make_pack_raw(R"([[["a","x","y",1,0,2]]])", "ab"), "ok"},
      {make_pack_raw(R"({"entries":[{"path":"a","fromSha256":"x","toSha256":"y","offset":0,"length":0}]})", ""),
       "pack: unreadable header: missing field `toSize` at line 1 column 78"},
      {make_pack_raw(entry(3, 0), "abc"), "ok"},
      {make_pack_raw(entry(4, 0), "abc"), "pack: a patch runs past the end of the pack"},
      {make_pack_raw(entry(2, ~0ull), "abc"), "pack: a patch runs past the end of the pack"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(header_error(cases[i].first), cases[i].second) << "case " << i;
}

TEST(Decoders, ExactSizesOrCodecFailures) {
  const std::string old_bytes(5000, 'o');
  std::string new_bytes = old_bytes;
  new_bytes.replace(100, 5, "new!!");
  const std::string patch = testing::zstd_patch(old_bytes, new_bytes);
  EXPECT_EQ(*apply_zstd_patch(old_bytes, patch, new_bytes.size()), new_bytes);
  auto short_result = apply_zstd_patch(old_bytes, patch, new_bytes.size() + 1);
  EXPECT_EQ(fmt_updater_error(short_result.error()), "codec: apply patch: produced 5000 bytes, expected 5001");
  auto long_result = apply_zstd_patch(old_bytes, patch, new_bytes.size() - 1);
  EXPECT_EQ(updater_error_code(long_result.error()), "codec");
  EXPECT_TRUE(long_result.error().text.starts_with("apply patch: Destination buffer is too small"));
  EXPECT_EQ(updater_error_code(apply_zstd_patch(old_bytes, "garbage", 3).error()), "codec");

  EXPECT_EQ(*unpack_blob(testing::zstd_compress(""), 0), "");
  const std::string blob = testing::zstd_compress("hello");
  EXPECT_EQ(*unpack_blob(blob, 5), "hello");
  EXPECT_EQ(fmt_updater_error(unpack_blob(blob, 6).error()), "codec: unpack blob: produced 5 bytes, expected 6");
  EXPECT_TRUE(fmt_updater_error(unpack_blob(blob.substr(0, blob.size() - 2), 5).error()).starts_with("codec: unpack blob: "));
}

}  // namespace
}  // namespace tovra::update
