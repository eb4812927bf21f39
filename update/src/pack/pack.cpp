#include "update/src/pack/pack.h"

#include <cstring>

#include <fmt/format.h>
#include <zstd.h>

#include "platform/json_record_reader.h"
#include "update/src/pack/pack_format.h"

namespace tovra::update {

std::string_view PatchPack::bytes() const {
  if (const auto* s = std::get_if<std::string>(&storage)) return *s;
  return std::get<MappedFile>(storage).bytes();
}

namespace {

std::unexpected<UpdateError> pack_fail(std::string text) { return fail(ErrorKind::Pack, std::move(text)); }

using platform::JsonMembers;
using platform::JsonShape;

JsonShape pack_entry(PackEntry& e) {
  return JsonShape::record(
      "PackEntry",
      [&e]() -> JsonMembers {
        return {{"path", JsonShape::text(e.path)},         {"fromSha256", JsonShape::text(e.fromSha256)},
                {"toSha256", JsonShape::text(e.toSha256)}, {"toSize", JsonShape::whole(e.toSize)},
                {"offset", JsonShape::whole(e.offset)},    {"length", JsonShape::whole(e.length)}};
      },
      true);
}

struct Dctx {
  ZSTD_DCtx* ctx = ZSTD_createDCtx();
  ~Dctx() { ZSTD_freeDCtx(ctx); }
};

Result<std::string> decompress_exact(ZSTD_DCtx* ctx, std::string_view input, std::uint64_t expected,
                                     std::string_view label) {
  std::string out;
  if (expected > out.max_size()) return fail(ErrorKind::Codec, fmt::format("{}: {}", label, "Allocation error : not enough memory"));
  std::size_t produced = 0;
  size_t rc = 0;
  const auto size = static_cast<std::size_t>(expected);
  // The buffer is not zero-filled first; the callback's own size argument is
  // not used, as libstdc++ 12 may pass the capacity there.
  out.resize_and_overwrite(size, [&](char* dst, std::size_t) {
    rc = ZSTD_decompressDCtx(ctx, dst, size, input.data(), input.size());
    produced = ZSTD_isError(rc) ? 0 : rc;
    return size;
  });
  if (ZSTD_isError(rc)) return fail(ErrorKind::Codec, fmt::format("{}: {}", label, ZSTD_getErrorName(rc)));
  if (produced != expected)
    return fail(ErrorKind::Codec, fmt::format("{}: produced {} bytes, expected {}", label, produced, expected));
  return out;
}

}  // namespace

Result<PatchPack> read_patch_pack_header(std::variant<std::string, MappedFile> storage) {
  PatchPack pack;
  pack.storage = std::move(storage);
  const std::string_view data = pack.bytes();
  if (data.size() < pack_format::kPrefixLength || data.substr(0, 4) != pack_format::kMagic)
    return pack_fail("not a patch pack");
  std::uint32_t h = 0;
  for (int i = 3; i >= 0; --i) h = (h << 8) | static_cast<unsigned char>(data[4 + static_cast<std::size_t>(i)]);
  if (h > pack_format::kMaxHeaderLength || data.size() - pack_format::kPrefixLength < h)
    return pack_fail("the header is cut short");
  const auto header = JsonShape::record(
      "PackHeader",
      [&pack]() -> JsonMembers { return {{"entries", JsonShape::list(pack.entries, pack_entry)}}; }, true);
  if (auto r = platform::readJson(data.substr(pack_format::kPrefixLength, h), header); !r)
    return pack_fail("unreadable header: " + r.error().text());
  pack.data_start = pack_format::kPrefixLength + h;
  const std::uint64_t data_length = data.size() - pack.data_start;
  for (const PackEntry& e : pack.entries) {
    std::uint64_t end = 0;
    if (__builtin_add_overflow(e.offset, e.length, &end) || end > data_length)
      return pack_fail("a patch runs past the end of the pack");
  }
  return pack;
}

Result<PatchPack> read_patch_pack(const fs::path& path) {
  auto mapped = MappedFile::open(path);
  if (!mapped) return std::unexpected(mapped.error());
  return read_patch_pack_header(std::move(*mapped));
}

Result<std::string> apply_zstd_patch(std::string_view old_bytes, std::string_view patch, std::uint64_t expected_size) {
  Dctx d;
  if (d.ctx == nullptr) return fail(ErrorKind::Codec, "patch settings: Allocation error : not enough memory");
  size_t rc = ZSTD_DCtx_setParameter(d.ctx, ZSTD_d_windowLogMax, pack_format::kMaxWindowLog);
  if (ZSTD_isError(rc)) return fail(ErrorKind::Codec, fmt::format("patch settings: {}", ZSTD_getErrorName(rc)));
  rc = ZSTD_DCtx_refPrefix(d.ctx, old_bytes.data(), old_bytes.size());
  if (ZSTD_isError(rc)) return fail(ErrorKind::Codec, fmt::format("patch base: {}", ZSTD_getErrorName(rc)));
  return decompress_exact(d.ctx, patch, expected_size, "apply patch");
}

Result<std::string> unpack_blob(std::string_view compressed, std::uint64_t expected_size) {
  Dctx d;
  if (d.ctx == nullptr) return fail(ErrorKind::Codec, "unpack blob: Allocation error : not enough memory");
  return decompress_exact(d.ctx, compressed, expected_size, "unpack blob");
}

}  // namespace tovra::update
