#pragma once
// Unicode text services of the applier.
#include <string>
#include <string_view>

namespace tovra::update {

// The text without White_Space characters at either end. Bytes that are not
// valid UTF-8 are kept as they are.
std::string_view trim_unicode_space(std::string_view text);
// Unicode default full lower-case mapping (final sigma included).
std::string unicode_lower(std::string_view text);
bool is_valid_utf8(std::string_view text);

}  // namespace tovra::update
