#pragma once
// Three-state text set: none, any (unrestricted), or a set of texts.

#include <set>
#include <string>
#include <variant>

namespace tovra::store {

struct OptionalSetNone {
  bool operator==(const OptionalSetNone&) const = default;
};
struct OptionalSetAny {
  bool operator==(const OptionalSetAny&) const = default;
};
using OptionalSet = std::variant<OptionalSetNone, OptionalSetAny, std::set<std::string>>;

// any absorbs, none is neutral, two sets give their union.
OptionalSet merge_optional_sets(const OptionalSet& a, const OptionalSet& b);

}  // namespace tovra::store
