#include "core/domain/documents/document_edit_view.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/domain/documents/document_nodes.h"
#include "core/domain/quotes/quote_conversion.h"
#include "core/domain/quotes/quote_review.h"
#include "core/store/pending_queue.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/sync_rows.h"

namespace tovra::store {

namespace {

using nlohmann::json;

constexpr std::string_view kUnsupportedDocument = "Unsupported document";
constexpr std::string_view kDocumentOperationMember = "__document_operation";

const json* manifest_entry(std::string_view table) {
  const json& manifest = document_manifest();
  auto entry = manifest.find(table);
  return entry == manifest.end() || !entry->is_object() ? nullptr : &*entry;
}

const json& manifest_defaults(const json& entry, std::string_view key) {
  static const json empty = json::object();
  const json& defaults = json_member(entry, key);
  return defaults.is_object() ? defaults : empty;
}

json snapshot_object(const StoredRow& row, const json& defaults) {
  json object = json::object();
  for (const auto& [key, fallback] : defaults.items()) object[key] = snapshot_field_value(row, key, fallback);
  return object;
}

std::int64_t line_number_of(const json& line) { return json_integer_member(line, "lineNumber").value_or(0); }

// One line row of a refused draft: the line's fields under their column
// names, in the document under the company, completed with placeholders.
StoredRow draft_line_row(const json& line, std::string_view parent_column, std::string_view document_id,
                         std::string_view company_id, const TableDescriptor& line_table) {
  StoredRow row = json::object();
  if (line.is_object()) {
    for (const auto& [key, value] : line.items()) row[snake_case_key(key)] = value;
  }
  row[std::string(parent_column)] = document_id;
  row["company_id"] = company_id;
  fill_required_columns(line_table, row);
  return row;
}

}  // namespace

StoreResult<DocumentSchema> document_schema_for_table(Store& store, std::string_view table) {
  if (table == "sales_orders") return sales_order_document_schema(store);
  if (table == "purchase_orders") return purchase_order_document_schema(store);
  if (table == "sales_quotes") return sales_quote_document_schema(store);
  return refuse(std::string(kUnsupportedDocument));
}

StoreResult<std::optional<DocumentHead>> check_document_history(const std::vector<DocumentHead>& nodes,
                                                                 bool follow_pending) {
  std::set<std::string_view> ids;
  for (const DocumentHead& node : nodes) {
    if (!ids.insert(node.operation_id).second) return refuse("Duplicate document event");
  }
  std::multimap<std::string_view, const DocumentHead*> children;
  const DocumentHead* current = nullptr;
  for (const DocumentHead& node : nodes) {
    if (node.parent_id) {
      children.emplace(*node.parent_id, &node);
    } else if (node.accepted) {
      if (current != nullptr) return refuse("Accepted document history forks");
      current = &node;
    }
  }
  if (current == nullptr) return std::optional<DocumentHead>();

  std::set<std::string_view> visited{current->operation_id};
  auto step = [&](bool accepted_children) -> StoreResult<bool> {
    const DocumentHead* next = nullptr;
    int count = 0;
    auto [begin, end] = children.equal_range(current->operation_id);
    for (auto it = begin; it != end; ++it) {
      const DocumentHead& child = *it->second;
      if (accepted_children ? child.accepted : (!child.accepted && child.active)) {
        ++count;
        next = &child;
      }
    }
    if (accepted_children && count > 1) return refuse("Accepted document history forks");
    if (count != 1) return false;
    if (!visited.insert(next->operation_id).second) return refuse("Document history cycle");
    current = next;
    return true;
  };
  while (TOVRA_TRY(step(true))) {
  }
  if (follow_pending) {
    while (TOVRA_TRY(step(false))) {
    }
  }
  return std::optional<DocumentHead>(*current);
}

json snapshot_field_value(const StoredRow& row, std::string_view key, const json& fallback) {
  if (row.is_object()) {
    if (auto it = row.find(key); it != row.end()) return it->is_null() ? fallback : *it;
    if (auto it = row.find(snake_case_key(key)); it != row.end()) return it->is_null() ? fallback : *it;
  }
  return fallback;
}

StoreResult<json> build_document_snapshot(std::string_view table, const StoredRow& header,
                                          const std::vector<StoredRow>& lines, const json& pricing) {
  const json* entry = manifest_entry(table);
  if (entry == nullptr) return refuse(std::string(kUnsupportedDocument));
  const json& line_defaults = manifest_defaults(*entry, "lineDefaults");
  std::vector<json> line_objects;
  line_objects.reserve(lines.size());
  for (const StoredRow& line : lines) line_objects.push_back(snapshot_object(line, line_defaults));
  std::stable_sort(line_objects.begin(), line_objects.end(),
                   [](const json& a, const json& b) { return line_number_of(a) < line_number_of(b); });
  json snapshot = json::object();
  snapshot["header"] = snapshot_object(header, manifest_defaults(*entry, "headerDefaults"));
  snapshot["lines"] = json(std::move(line_objects));
  snapshot["pricing"] = pricing;
  return snapshot;
}

StoreResult<bool> document_recovery_pending(Store& store, const std::optional<std::string>& table,
                                            const std::optional<std::string>& record_id) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_document_node_tables(connection));
  TOVRA_TRY(connection.exec(
      "CREATE TABLE IF NOT EXISTS sync_document_recovery(company_id TEXT NOT NULL, table_name TEXT NOT NULL, "
      "record_id TEXT NOT NULL, PRIMARY KEY(company_id, table_name, record_id))"));
  auto optional_value = [](const std::optional<std::string>& text) -> SqlValue {
    if (text) return *text;
    return nullptr;
  };
  return TOVRA_TRY(connection.query_int64(
             "SELECT EXISTS(SELECT 1 FROM sync_document_recovery WHERE company_id=?1 AND (?2 IS NULL OR "
             "table_name=?2) AND (?3 IS NULL OR record_id=?3))",
             {store.company_id(), optional_value(table), optional_value(record_id)})) != 0;
}

StoreResult<void> quote_review_guard(Store& store, std::string_view table, std::string_view document_id) {
  if (table != "sales_quotes") return {};
  if (TOVRA_TRY(has_active_quote_review_intent(store, document_id)) ||
      TOVRA_TRY(quote_review_body_by_source(store, document_id)).has_value()) {
    return refuse("This historical quote has a pending or accepted review. Open its review result instead of "
                  "changing it.");
  }
  return {};
}

StoreResult<void> quote_conversion_pending_guard(Store& store, std::string_view table,
                                                 std::string_view document_id) {
  TOVRA_TRY(quote_review_guard(store, table, document_id));
  if (table == "sales_quotes" && TOVRA_TRY(has_active_quote_conversion_intent(store, document_id))) {
    return refuse("Quote conversion is pending. Wait for its result or explicitly withdraw it before editing.");
  }
  return {};
}

StoreResult<json> failed_document_draft(Store& store, std::string_view table, std::string_view record_id) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_document_node_tables(connection));
  const bool failed = TOVRA_TRY(connection.query_int64(
                          "SELECT EXISTS(SELECT 1 FROM sync_document_nodes WHERE company_id=?1 AND table_name=?2 "
                          "AND record_id=?3 AND accepted=0 AND active=1 AND error IS NOT NULL)",
                          {store.company_id(), std::string(table), std::string(record_id)})) != 0;
  if (!failed) return json();

  const std::vector<PendingMutation> queue = TOVRA_TRY(list_pending_mutations(connection, store.company_id()));
  auto match = std::find_if(queue.rbegin(), queue.rend(), [&](const PendingMutation& mutation) {
    return mutation.table == table && mutation.record_id == record_id && mutation.payload &&
           mutation.payload->is_object() && mutation.payload->contains(kDocumentOperationMember);
  });
  if (match == queue.rend()) return json();

  json row = *match->payload;
  const json operation = row[std::string(kDocumentOperationMember)];
  row.erase(std::string(kDocumentOperationMember));
  const DocumentSchema schema = TOVRA_TRY(document_schema_for_table(store, table));
  const json* entry = manifest_entry(table);
  const std::string* parent_key = entry ? json_text_member(*entry, "parentColumn") : nullptr;
  const std::string parent_column = snake_case_key(parent_key ? *parent_key : std::string(schema.parent_column));
  const json& snapshot = json_member(operation, "snapshot");
  json lines = json::array();
  if (const json& snapshot_lines = json_member(snapshot, "lines"); snapshot_lines.is_array()) {
    for (const json& line : snapshot_lines) {
      lines.push_back(draft_line_row(line, parent_column, record_id, store.company_id(), *schema.lines.table));
    }
  }
  json draft = json::object();
  draft["row"] = std::move(row);
  draft["lines"] = std::move(lines);
  draft["commandId"] = match->id;
  draft["pricing"] = json_member(snapshot, "pricing");
  return draft;
}

StoreResult<json> build_document_edit_view(Store& store, std::string_view table, std::string_view record_id,
                                           const json& pricing) {
  return store_in_savepoint(store, [&]() -> StoreResult<json> {
    const DocumentSchema schema = TOVRA_TRY(document_schema_for_table(store, table));
    const std::optional<StoredRow> header = TOVRA_TRY(store_get_row(schema.header, record_id));
    const std::vector<StoredRow> lines = TOVRA_TRY(list_rows_by_parent(schema, record_id));
    const std::vector<DocumentHead> nodes = TOVRA_TRY(load_document_heads(store, table, record_id));
    const std::optional<DocumentHead> head = TOVRA_TRY(check_document_history(nodes, true));
    std::optional<json> current;
    if (header) current = TOVRA_TRY(build_document_snapshot(table, *header, lines, pricing));
    json refused_draft = TOVRA_TRY(failed_document_draft(store, table, record_id));

    const std::string table_text(table);
    const std::string record_text(record_id);
    const bool recovery = TOVRA_TRY(document_recovery_pending(store, table_text, record_text));
    const bool blocked = TOVRA_TRY(document_projection_blocked(store, table, record_id));
    bool enabled = TOVRA_TRY(document_sync_enabled(store));
    // A failing quote lock, refusal or read error alike, only means that
    // editing is not enabled now.
    if (enabled && !quote_conversion_pending_guard(store, table, record_id)) enabled = false;
    if (enabled && recovery) enabled = false;
    if (enabled) enabled = !blocked;

    json view = json::object();
    view["version"] = 1;
    view["refusedDraft"] = std::move(refused_draft);
    view["enabled"] = enabled;
    view["needsHistory"] = blocked;
    view["needsRefresh"] = recovery;
    view["table"] = table_text;
    view["recordId"] = record_text;
    view["companyId"] = store.company_id();
    view["row"] = header ? *header : json();
    view["lines"] = json(lines);
    if (head) {
      view["parent"] = head->operation_id;
    } else if (current) {
      view["parent"] = std::string(kBaselineOperation);
    } else {
      view["parent"] = nullptr;
    }
    view["base"] = !head && current ? *current : json();
    view["snapshot"] = head ? head->snapshot : (current ? *current : json());
    return view;
  });
}

}  // namespace tovra::store
