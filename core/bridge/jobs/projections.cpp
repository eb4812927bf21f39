#include "core/bridge/jobs/projections.h"

#include <algorithm>
#include <array>

#include "core/store/json_text.h"
#include "core/store/stored_json.h"

namespace tovra::bridge {

namespace {

std::string text_field(const nlohmann::json& row, std::string_view key) {
  const std::string* text = store::json_text_member(row, key);
  return text ? *text : std::string();
}

std::optional<double> number_field(const nlohmann::json& row, std::string_view key) {
  const nlohmann::json& value = store::json_member(row, key);
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

template <class Record, class Project>
std::vector<Record> project_rows(const std::vector<nlohmann::json>& rows, Project project) {
  std::vector<Record> records;
  records.reserve(rows.size());
  for (const nlohmann::json& row : rows) records.push_back(project(row));
  return records;
}

constexpr std::array<std::string_view, 28> kTillEventMetadataKeys = {
    "deviceId", "deviceName", "terminalName", "shiftId", "shiftNumber", "openingFloat", "reason",
    "method",   "attempts",   "purpose",      "credential", "channel",   "label",        "product",
    "quantity", "unitPrice",  "lines",        "discount",  "target",    "format",       "report",
    "source",   "rows",       "created",      "updated",   "deleted",   "file",         "bytes"};

// Unicode scalar values of UTF-8 text: every byte that does not continue a
// sequence starts a character.
std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool allowed_metadata_value(const nlohmann::json& value) {
  if (value.is_null() || value.is_boolean() || value.is_number()) return true;
  return value.is_string() && character_count(value.get_ref<const std::string&>()) <= kTillEventTextLimit;
}

}  // namespace

std::vector<ProductPriceMatch> product_price_match(const std::vector<nlohmann::json>& rows) {
  return project_rows<ProductPriceMatch>(rows, [](const nlohmann::json& row) {
    return ProductPriceMatch{text_field(row, "id"), text_field(row, "sku"), text_field(row, "name"),
                             number_field(row, "unitPrice"), number_field(row, "unitCost")};
  });
}

std::vector<PartyMatch> party_match(const std::vector<nlohmann::json>& rows) {
  return project_rows<PartyMatch>(rows, [](const nlohmann::json& row) {
    return PartyMatch{text_field(row, "id"), text_field(row, "name"), text_field(row, "email")};
  });
}

std::vector<DocumentNumberMatch> document_number_match(const std::vector<nlohmann::json>& rows) {
  return project_rows<DocumentNumberMatch>(rows, [](const nlohmann::json& row) {
    return DocumentNumberMatch{text_field(row, "id"), text_field(row, "number")};
  });
}

std::vector<ProductCostMatch> product_cost_match(const std::vector<nlohmann::json>& rows) {
  return project_rows<ProductCostMatch>(rows, [](const nlohmann::json& row) {
    return ProductCostMatch{text_field(row, "id"), text_field(row, "sku"), text_field(row, "name"),
                            number_field(row, "unitCost")};
  });
}

std::vector<LocationMatch> location_match(const std::vector<nlohmann::json>& rows) {
  return project_rows<LocationMatch>(rows, [](const nlohmann::json& row) {
    const nlohmann::json& active = store::json_member(row, "isActive");
    return LocationMatch{text_field(row, "id"), text_field(row, "code"), text_field(row, "name"),
                         active.is_boolean() && active.get<bool>()};
  });
}

std::vector<std::string> row_id_text(const std::vector<nlohmann::json>& rows) {
  std::vector<std::string> ids;
  for (const nlohmann::json& row : rows) {
    if (const std::string* id = store::json_text_member(row, "id")) ids.push_back(*id);
  }
  return ids;
}

std::vector<nlohmann::json> pending_mutation_row_json(std::string_view company_id,
                                                      const std::vector<store::PendingMutation>& mutations) {
  std::vector<nlohmann::json> rows;
  rows.reserve(mutations.size());
  for (const store::PendingMutation& mutation : mutations) {
    nlohmann::json row = nlohmann::json::object();
    row["id"] = mutation.id;
    row["company_id"] = company_id;
    row["table"] = mutation.table;
    row["operation"] = mutation.operation;
    row["record_id"] = mutation.record_id;
    row["created_at"] = mutation.created_at;
    row["payload"] = mutation.payload ? nlohmann::json(store::canonical_json(*mutation.payload)) : nlohmann::json();
    rows.push_back(std::move(row));
  }
  return rows;
}

void filter_till_event_metadata(nlohmann::json& metadata) {
  if (!metadata.is_object()) return;
  for (auto it = metadata.begin(); it != metadata.end();) {
    const bool known = std::find(kTillEventMetadataKeys.begin(), kTillEventMetadataKeys.end(), it.key()) !=
                       kTillEventMetadataKeys.end();
    if (known && allowed_metadata_value(it.value())) {
      ++it;
    } else {
      it = metadata.erase(it);
    }
  }
}

}  // namespace tovra::bridge
