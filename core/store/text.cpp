#include "core/store/text.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <memory>

namespace tovra::store {

namespace {

struct CaseMapDeleter {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// One root-locale case map per thread (a UCaseMap is not thread-safe).
UCaseMap* case_map() {
  thread_local std::unique_ptr<UCaseMap, CaseMapDeleter> map = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<UCaseMap, CaseMapDeleter>(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status));
  }();
  return map.get();
}

template <class Fn>
std::string map_case(std::string_view input, Fn fn) {
  std::string text = is_valid_utf8(input) ? std::string(input) : utf8_lossy(input);
  if (text.empty()) return text;
  std::string out(text.size() + 16, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = fn(case_map(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                 static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<std::size_t>(n), '\0');
    status = U_ZERO_ERROR;
    n = fn(case_map(), out.data(), static_cast<int32_t>(out.size()), text.data(),
           static_cast<int32_t>(text.size()), &status);
  }
  if (U_FAILURE(status)) return text;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string unicode_lower(std::string_view text) { return map_case(text, ucasemap_utf8ToLower); }
std::string unicode_upper(std::string_view text) { return map_case(text, ucasemap_utf8ToUpper); }

std::string_view trim_code_points(std::string_view text, bool (*trimmed)(char32_t)) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < length) {
    int32_t i = start;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0 || !trimmed(static_cast<char32_t>(c))) break;
    start = i;
  }
  int32_t end = length;
  while (end > start) {
    int32_t i = end;
    UChar32 c;
    U8_PREV(s, start, i, c);
    if (c < 0 || !trimmed(static_cast<char32_t>(c))) break;
    end = i;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::string_view trim_unicode_whitespace(std::string_view text) {
  return trim_code_points(text, [](char32_t c) -> bool { return u_isUWhiteSpace(static_cast<UChar32>(c)); });
}

bool is_blank(std::string_view text) { return trim_unicode_whitespace(text).empty(); }

bool is_valid_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int64_t>(bytes.size());
  if (length > INT32_MAX) {
    // Check in pieces that end on character boundaries is overkill here;
    // such texts do not occur in the store.
    return false;
  }
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, static_cast<int32_t>(length), c);
    if (c < 0) return false;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(bytes.data() + start, static_cast<std::size_t>(i - start));
    }
  }
  return out;
}

}  // namespace tovra::store
