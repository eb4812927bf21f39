#include "core/store/time_text.h"

#include <fmt/format.h>

#include <limits>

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

bool take_digits(std::string_view& text, std::size_t count, int& out) {
  if (text.size() < count) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  text.remove_prefix(count);
  return true;
}

bool take_char(std::string_view& text, std::string_view allowed) {
  if (text.empty() || allowed.find(text.front()) == std::string_view::npos) return false;
  text.remove_prefix(1);
  return true;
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

std::optional<Instant> parse_rfc3339(std::string_view text, DateTimeSeparator separator) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::string_view separators = separator == DateTimeSeparator::kT ? "Tt" : "Tt ";
  if (!take_digits(text, 4, y) || !take_char(text, "-") || !take_digits(text, 2, mo) ||
      !take_char(text, "-") || !take_digits(text, 2, d) || !take_char(text, separators) ||
      !take_digits(text, 2, h) || !take_char(text, ":") || !take_digits(text, 2, mi) ||
      !take_char(text, ":") || !take_digits(text, 2, s)) {
    return std::nullopt;
  }
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::int64_t nanos = 0;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    int digits = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
      if (digits < 9) nanos = nanos * 10 + (text.front() - '0');
      ++digits;
      text.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    for (int i = digits; i < 9; ++i) nanos *= 10;
  }
  std::int64_t offset_minutes = 0;
  if (take_char(text, "Zz")) {
    // UTC
  } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    int sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
    int oh = 0, om = 0;
    if (!take_digits(text, 2, oh) || !take_char(text, ":") || !take_digits(text, 2, om) || oh > 23 ||
        om > 59) {
      return std::nullopt;
    }
    offset_minutes = sign * (oh * 60 + om);
  } else {
    return std::nullopt;
  }
  if (!text.empty()) return std::nullopt;
  // Whole seconds first: years past 2262 do not fit nanoseconds in 64 bits,
  // and such instants saturate (they still compare correctly with now).
  sys_seconds whole = sys_days(date) + hours(h) + minutes(mi) + seconds(s) - minutes(offset_minutes);
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000'000'000 - 1;
  std::int64_t count = whole.time_since_epoch().count();
  if (count > kLimit) return Instant::max();
  if (count < -kLimit) return Instant::min();
  return Instant(duration_cast<nanoseconds>(whole.time_since_epoch()) + nanoseconds(nanos));
}

}  // namespace tovra::store
