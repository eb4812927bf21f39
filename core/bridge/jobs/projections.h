#pragma once
// Small conversions between stored rows and the records other code works
// with, and the filter that trims a till event's metadata before the hub
// stores it. None of them touches a store or keeps state.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/pending_mutations.h"

namespace tovra::bridge {

// Records that the import previews match incoming data against, read from
// rows keyed by the app's camelCase names. A text field is the member's text,
// "" when missing or not text; a number field is the member's number, none
// when missing or not a number; isActive is false unless the member is true.
struct ProductPriceMatch {
  std::string id;
  std::string sku;
  std::string name;
  std::optional<double> unit_price;
  std::optional<double> unit_cost;
  bool operator==(const ProductPriceMatch&) const = default;
};

struct PartyMatch {
  std::string id;
  std::string name;
  std::string email;
  bool operator==(const PartyMatch&) const = default;
};

struct DocumentNumberMatch {
  std::string id;
  std::string number;
  bool operator==(const DocumentNumberMatch&) const = default;
};

struct ProductCostMatch {
  std::string id;
  std::string sku;
  std::string name;
  std::optional<double> unit_cost;
  bool operator==(const ProductCostMatch&) const = default;
};

struct LocationMatch {
  std::string id;
  std::string code;
  std::string name;
  bool is_active = false;
  bool operator==(const LocationMatch&) const = default;
};

// Each: one record per row, in order.
std::vector<ProductPriceMatch> product_price_match(const std::vector<nlohmann::json>& rows);
std::vector<PartyMatch> party_match(const std::vector<nlohmann::json>& rows);
std::vector<DocumentNumberMatch> document_number_match(const std::vector<nlohmann::json>& rows);
std::vector<ProductCostMatch> product_cost_match(const std::vector<nlohmann::json>& rows);
std::vector<LocationMatch> location_match(const std::vector<nlohmann::json>& rows);

// The text ids of the rows, in order; rows whose id is not text are skipped.
std::vector<std::string> row_id_text(const std::vector<nlohmann::json>& rows);

// One object per queued mutation: id, company_id, table, operation,
// record_id, created_at, and payload as its compact JSON text (null when the
// mutation has none).
std::vector<nlohmann::json> pending_mutation_row_json(std::string_view company_id,
                                                      const std::vector<store::PendingMutation>& mutations);

// The longest text a till event's metadata value may hold, in characters.
inline constexpr std::size_t kTillEventTextLimit = 120;

// Keeps only the members of a till event's metadata whose key is one of the
// allowed keys and whose value is null, a boolean, a number or a text of at
// most 120 characters; removes every other member. A value that is not an
// object is left alone.
void filter_till_event_metadata(nlohmann::json& metadata);

}  // namespace tovra::bridge
