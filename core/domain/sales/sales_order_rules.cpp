#include "core/domain/sales/sales_order_rules.h"

#include <array>
#include <string>
#include <string_view>

#include "core/domain/domain_text.h"
#include "core/store/json_text.h"
#include "core/store/text.h"

namespace tovra::domain {

namespace {

// Terms of a till sale on credit: trimmed and lower-cased, they begin with
// "pos credit"; what follows (", Net 30", ", due on receipt") does not matter.
bool is_pos_credit_terms(std::string_view terms) {
  return store::unicode_lower(trim_text(terms)).starts_with("pos credit");
}

constexpr std::array<std::string_view, 6> kSalesOrderListViews{
    "all", "unfulfilled", "unpaid", "uninvoiced", "recent", "backorders"};

}  // namespace

// A till receipt: terms "POS receipt" in any case, or a "POS-" number (any
// case) unless the terms mark a credit sale.
bool is_pos_receipt(std::string number, std::string terms) {
  if (store::unicode_lower(trim_text(terms)) == "pos receipt") return true;
  const std::string upper = store::unicode_upper(trim_text(number));
  if (upper.starts_with("POS-")) return !is_pos_credit_terms(terms);
  return false;
}

bool is_pos_sale(std::string number, std::string terms) {
  return is_pos_credit_terms(terms) || is_pos_receipt(std::move(number), std::move(terms));
}

// The argument is the JSON text of the route's view parameter (a JSON string,
// or null when there is none). Names match exactly; anything else is "all".
Result<std::string> sales_order_list_view_from_query(std::string query_json) {
  const store::JsonParseResult parsed = store::parse_json_limited(query_json);
  if (!parsed.ok()) return std::unexpected(Error(parsed.error));
  if (parsed.value.is_string()) {
    const auto& name = parsed.value.get_ref<const std::string&>();
    for (const std::string_view view : kSalesOrderListViews) {
      if (name == view) return std::string(view);
    }
  }
  return std::string("all");
}

}  // namespace tovra::domain
