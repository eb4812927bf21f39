#include "core/domain/domain_text.h"

#include "core/store/text.h"

namespace tovra::domain {

namespace {

bool is_trimmed_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string_view trim_text(std::string_view text) { return store::trim_code_points(text, is_trimmed_space); }

}  // namespace tovra::domain
