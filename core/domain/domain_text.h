#pragma once
// Text rules shared by the domain rules.

#include <string>
#include <string_view>

namespace tovra::domain {

// The text without leading and trailing white space of this set: U+0009 to
// U+000D, U+0020, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000 and U+FEFF. U+0085 is not trimmed. The view points into
// `text`.
std::string_view trim_text(std::string_view text);

}  // namespace tovra::domain
