#include "core/store/search_text.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "core/store/text.h"

namespace tovra::store {

std::vector<std::string_view> search_words(std::string_view text) {
  std::vector<std::string_view> pieces;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t start = 0;
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t at = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      if (at > start) pieces.push_back(text.substr(start, at - start));
      start = i;
    }
  }
  if (length > start) pieces.push_back(text.substr(start));
  return pieces;
}

std::optional<std::string> search_text_refusal(std::string_view text, std::string_view subject) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  // UTF-8 continuation bytes start no character; an invalid byte counts as one.
  std::size_t characters = 0;
  for (char byte : trimmed) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  if (characters > kSearchTextMaxCharacters) {
    return fmt::format(
        "{} is {} characters long; a search takes at most {} characters. Shorten it and search "
        "again.",
        subject, characters, kSearchTextMaxCharacters);
  }
  const std::size_t words = search_words(trimmed).size();
  if (words > kSearchTextMaxWords) {
    return fmt::format("{} has {} words; a search takes at most {} words. Leave some out and search again.",
                       subject, words, kSearchTextMaxWords);
  }
  return std::nullopt;
}

}  // namespace tovra::store
