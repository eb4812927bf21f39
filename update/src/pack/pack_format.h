#pragma once
// Patch pack (.wvk) layout. All integers little-endian.
//
//   offset  size  field
//   0       4     magic "WVK1"
//   4       4     header length H (at most 4,194,304)
//   8       H     header: JSON {"entries":[PackEntry...]} (or the array form)
//   8+H     rest  data area; entry i's patch is [offset, offset+length) of it
//
// PackEntry: path, fromSha256, toSha256, toSize, offset, length (all required).
// A patch is zstd data that, decoded with the old file as reference prefix and
// a window log of at most 31, gives exactly toSize bytes.
//
// A blob "<sha256>.zst" is one file compressed with zstd, decoded without any
// prefix or dictionary.
#include <cstdint>
#include <string_view>

namespace tovra::update::pack_format {

inline constexpr std::string_view kMagic = "WVK1";
inline constexpr std::uint32_t kMaxHeaderLength = 4194304;
inline constexpr std::size_t kPrefixLength = 8;
inline constexpr int kMaxWindowLog = 31;

}  // namespace tovra::update::pack_format
