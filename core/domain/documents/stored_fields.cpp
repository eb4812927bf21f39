#include "core/domain/documents/stored_fields.h"

#include "core/store/schema.h"
#include "core/store/store.h"

namespace tovra::store {

using nlohmann::json;

std::string sales_order_edit_status(std::string_view stored, std::string_view candidate) {
  if (candidate == "open" || candidate == "cancelled" || candidate == "draft" || candidate == stored) {
    return std::string(candidate);
  }
  return std::string(stored);
}

StoreResult<void> stored_fields_from_json(Store& store, std::string_view table, json& row) {
  if (!row.is_object()) return {};
  auto found = row.find("__from_stored");
  if (found == row.end()) return {};
  const json marker = std::move(*found);
  row.erase(found);

  auto id = row.find("id");
  if (id == row.end() || !id->is_string()) return {};
  TOVRA_TRY(require_table(table));
  auto stored =
      TOVRA_TRY(table_rows_for_descriptor(store.connection(), table, id->get_ref<const std::string&>()));
  if (!stored) return {};

  auto fields = marker.is_object() ? marker.find("fields") : marker.end();
  if (marker.is_object() && fields != marker.end() && fields->is_array()) {
    for (const json& field : *fields) {
      if (!field.is_string()) continue;
      auto value = stored->find(field.get_ref<const std::string&>());
      if (value != stored->end()) row[field.get_ref<const std::string&>()] = *value;
    }
  }

  auto stored_status_value = stored->find("status");
  const std::string stored_status = stored_status_value != stored->end() && stored_status_value->is_string()
                                        ? stored_status_value->get<std::string>()
                                        : std::string();
  std::string candidate = stored_status;
  auto mapping = marker.is_object() ? marker.find("status") : marker.end();
  if (marker.is_object() && mapping != marker.end() && mapping->is_object()) {
    auto mapped = mapping->find(stored_status);
    if (mapped != mapping->end() && mapped->is_string()) candidate = mapped->get<std::string>();
  } else {
    auto own = row.find("status");
    if (own != row.end() && own->is_string()) candidate = own->get<std::string>();
  }
  row["status"] = table == "sales_orders" ? sales_order_edit_status(stored_status, candidate) : candidate;

  auto version = stored->find("version");
  if (version != stored->end() && version->is_number_integer()) {
    const auto stored_version = version->get<std::int64_t>();
    if (stored_version < INT64_MAX) row["version"] = stored_version + 1;
  }
  return {};
}

}  // namespace tovra::store
