#include "core/store/time_text.h"

#include <fmt/format.h>

namespace tovra::store {

namespace {

struct Parts {
  std::string date_time;  // YYYY-MM-DDTHH:MM:SS
  std::int64_t nanos;     // 0..999'999'999
};

Parts split(Instant instant) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(instant);
  const auto nanos = (instant - seconds).count();
  const auto days = floor<std::chrono::days>(seconds);
  const year_month_day ymd{days};
  const hh_mm_ss<std::chrono::seconds> hms{seconds - days};
  return {fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      hms.hours().count(), hms.minutes().count(), hms.seconds().count()),
          nanos};
}

}  // namespace

std::string rfc3339_text(Instant instant) {
  auto [text, nanos] = split(instant);
  if (nanos != 0) {
    if (nanos % 1'000'000 == 0) {
      text += fmt::format(".{:03}", nanos / 1'000'000);
    } else if (nanos % 1'000 == 0) {
      text += fmt::format(".{:06}", nanos / 1'000);
    } else {
      text += fmt::format(".{:09}", nanos);
    }
  }
  text += "+00:00";
  return text;
}

std::string rfc3339_millis_text(Instant instant) {
  auto [text, nanos] = split(instant);
  return text + fmt::format(".{:03}Z", nanos / 1'000'000);
}

Instant now_utc() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string now_rfc3339_millis() { return rfc3339_millis_text(now_utc()); }
std::string now_rfc3339() { return rfc3339_text(now_utc()); }

std::int64_t now_unix_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now_utc().time_since_epoch()).count();
}

}  // namespace tovra::store
