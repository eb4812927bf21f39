#pragma once
// RFC 3339 time texts in UTC, the two forms the store writes into rows.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovra::store {

using Instant = std::chrono::sys_time<std::chrono::nanoseconds>;

// 2024-05-01T08:30:00+00:00, with a fraction only when there are sub-second
// digits: 3 digits for whole milliseconds, 6 for whole microseconds, else 9.
std::string rfc3339_text(Instant instant);
// 2024-05-01T08:30:00.120Z: always exactly three fraction digits and Z.
std::string rfc3339_millis_text(Instant instant);

Instant now_utc();
// rfc3339_millis_text(now_utc())
std::string now_rfc3339_millis();
// rfc3339_text(now_utc())
std::string now_rfc3339();
// Unix milliseconds of now.
std::int64_t now_unix_millis();

// What may stand between the date and the time in a parsed text: 'T' or 't'
// only, or also a space (which RFC 3339 lets applications accept).
enum class DateTimeSeparator { kT, kTOrSpace };

// An RFC 3339 date-time ("2024-05-01T08:30:00.5+03:00", "...Z", any number of
// fraction digits, of which nine count) as a UTC instant; none when the text
// is not one. Instants beyond the nanosecond range (years past 2262) saturate
// to Instant::max() / Instant::min(), so they still compare correctly.
std::optional<Instant> parse_rfc3339(std::string_view text,
                                     DateTimeSeparator separator = DateTimeSeparator::kT);

}  // namespace tovra::store
