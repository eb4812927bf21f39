#pragma once
// Unicode text helpers (ICU): case mapping, white space, UTF-8 checks.

#include <string>
#include <string_view>

namespace tovra::store {

// Full Unicode lower-case / upper-case mapping (root locale) of UTF-8 text.
// Invalid UTF-8 is first repaired with U+FFFD.
std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

// Removes the leading and trailing code points for which `trimmed` answers
// true; invalid UTF-8 is never trimmed. The view points into `text`.
std::string_view trim_code_points(std::string_view text, bool (*trimmed)(char32_t));
// Removes leading and trailing Unicode white space.
std::string_view trim_unicode_whitespace(std::string_view text);
// True when the text is empty or only Unicode white space.
bool is_blank(std::string_view text);

bool is_valid_utf8(std::string_view bytes);
// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tovra::store
