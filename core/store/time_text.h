#pragma once
// RFC 3339 time texts in UTC, the two forms the store writes into rows.

#include <chrono>
#include <cstdint>
#include <string>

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

}  // namespace tovra::store
