#include "core/domain/inventory/inventory_on_hand.h"

#include <cmath>
#include <charconv>
#include <map>
#include <string>

#include "core/store/json_text.h"

namespace tovra::domain {

namespace {

// The lenient number reading of a JSON value: a finite number as it is; a
// text keeps only its ASCII digits, "-" and "." (nothing left reads 0) and
// must then be an optional leading "-", digits and at most one "."; anything
// else gives the fallback.
double json_to_number(const nlohmann::json& value, double fallback) {
  if (value.is_number()) {
    const double number = value.get<double>();
    return std::isfinite(number) ? number : fallback;
  }
  if (!value.is_string()) return fallback;
  std::string kept;
  for (char c : value.get_ref<const std::string&>()) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') kept += c;
  }
  if (kept.empty()) return 0;
  size_t digits = 0;
  size_t dots = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] == '-') {
      if (i != 0) return fallback;
    } else if (kept[i] == '.') {
      ++dots;
    } else {
      ++digits;
    }
  }
  if (dots > 1 || digits == 0) return fallback;
  if (kept.back() == '.') kept.pop_back();
  double number = 0;
  std::from_chars(kept.data(), kept.data() + kept.size(), number);
  return number;
}

}  // namespace

// Sums the movement quantities per product. Every quantity text is read as
// JSON first; one that does not parse fails the call with the reader's message.
Result<std::vector<DomainOnHandTotal>> compute_on_hand_by_product(
    const std::vector<DomainOnHandMovement>& movements) {
  std::map<std::string, double> totals;
  for (const auto& movement : movements) {
    const store::JsonParseResult parsed = store::parse_json_limited(movement.quantity);
    if (!parsed.ok()) return std::unexpected(Error(parsed.error));
    totals[movement.productId] += json_to_number(parsed.value, 0);
  }
  std::vector<DomainOnHandTotal> out;
  out.reserve(totals.size());
  for (const auto& [product, onHand] : totals) out.push_back(DomainOnHandTotal{product, onHand});
  return out;
}

}  // namespace tovra::domain
