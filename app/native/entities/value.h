#pragma once
// Value<T>: a present-or-absent wrapper for optional fields in copyWith. A
// Value made from x carries x, also when x is null (std::nullopt), and sets
// the field to it; Value<T>::absent() carries nothing and keeps the field.

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/native/entities/entity_text.h"

namespace tovra::app::native {

template <class T>
class Value {
 public:
  // Absent, so that a copyWith argument left out keeps the field.
  constexpr Value() = default;

  template <class U>
  requires std::constructible_from<std::optional<T>, U &&> &&
      (!std::same_as<std::remove_cvref_t<U>, Value>)constexpr Value(U&& value)
      : value_(std::forward<U>(value)),
  present_(true) {}  // NOLINT: implicit by design

  static constexpr Value absent() { return Value(); }

  constexpr bool present() const { return present_; }
  // The carried value; null when absent or when a null is carried.
  constexpr const std::optional<T>& value() const { return value_; }

  // The field after this change: the carried value when present, else `current`.
  constexpr std::optional<T> applyTo(const std::optional<T>& current) const {
    return present_ ? value_ : current;
  }

  friend constexpr bool operator==(const Value& a, const Value& b) {
    return a.present_ == b.present_ && a.value_ == b.value_;
  }

  std::size_t hashCode() const {
    if (!present_ || !value_) return 0;
    return std::hash<T>{}(*value_);
  }

  // "Value(1)", "Value(null)" or "Value.absent()".
  std::string toString() const {
    if (!present_) return "Value.absent()";
    std::string out = "Value(";
    appendEntityText(out, value_);
    out += ')';
    return out;
  }

 private:
  std::optional<T> value_;
  bool present_ = false;
};

}  // namespace tovra::app::native

template <class T>
struct std::hash<tovra::app::native::Value<T>> {
  std::size_t operator()(const tovra::app::native::Value<T>& v) const { return v.hashCode(); }
};
