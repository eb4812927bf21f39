#include "core/store/optional_set.h"

namespace tovra::store {

OptionalSet merge_optional_sets(const OptionalSet& a, const OptionalSet& b) {
  if (std::holds_alternative<OptionalSetAny>(a) || std::holds_alternative<OptionalSetAny>(b))
    return OptionalSetAny{};
  if (std::holds_alternative<OptionalSetNone>(a)) return b;
  if (std::holds_alternative<OptionalSetNone>(b)) return a;
  auto merged = std::get<std::set<std::string>>(a);
  const auto& other = std::get<std::set<std::string>>(b);
  merged.insert(other.begin(), other.end());
  return merged;
}

}  // namespace tovra::store
