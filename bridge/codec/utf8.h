#pragma once
// Strict UTF-8 validation for texts read off the bridge: the bytes are never
// repaired or replaced, so a malformed text is refused as a whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovra::bridge::codec {

// Why the bytes are not UTF-8 (the position of the first invalid sequence and
// its bytes), or nothing when they are.
inline std::optional<std::string> utf8_error(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;       // no overlong forms
      if (c == 0xED) hi = 0x9F;       // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;       // no overlong forms
      if (c == 0xF4) hi = 0x8F;       // nothing above U+10FFFF
    }
    size_t valid = 0;
    if (need != 0) {
      valid = 1;
      for (size_t k = 1; k <= need && i + k < n; ++k) {
        unsigned char b = s[i + k];
        unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) break;
        ++valid;
      }
      if (valid == need + 1) {
        i += valid;
        continue;
      }
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string bytes;
    size_t shown = valid == 0 ? 1 : valid;
    for (size_t k = 0; k < shown; ++k) {
      if (k) bytes += ' ';
      bytes += kHex[s[i + k] >> 4];
      bytes += kHex[s[i + k] & 0xF];
    }
    std::string why = i + valid >= n && need != 0 ? "incomplete utf-8 byte sequence" : "invalid utf-8 sequence";
    return why + " from index " + std::to_string(i) + " (bytes " + bytes + ")";
  }
  return std::nullopt;
}

}  // namespace tovra::bridge::codec
