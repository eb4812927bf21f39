#pragma once
// The document history service as the store's document nodes use it: the
// built-in document manifest, the reading of one document's nodes, the
// application of an accepted document event, and the re-projection of the
// company's documents.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// The document manifest: per document table (sales_quotes, sales_orders,
// purchase_orders) its header and line fields with their defaults, the line
// table, the parent column, the editable and creation statuses and the
// pricing choices. Parsed once on first use; the same value on every device,
// so a hub's manifest is compared with it for exact JSON equality.
const nlohmann::json& document_manifest();
bool is_document_table(std::string_view table);

// One stored node of a document's history.
struct DocumentHead {
  std::string operation_id;
  std::optional<std::string> parent_id;
  nlohmann::json snapshot;
  bool accepted = false;
  bool active = true;
};

// Every node of the document (table, record) of the store's company; creates
// the node tables first.
StoreResult<std::vector<DocumentHead>> load_document_heads(Store& store, std::string_view table,
                                                           std::string_view record_id);

// Records one accepted document event (tableName, recordId, operationId,
// optional parentId, snapshot, mutationId, actorDeviceId) as an accepted node
// of the document's history. A required member that is missing or not text
// is refused with "Missing <member>".
StoreResult<void> apply_document_event(Store& store, const nlohmann::json& event);

// Visits every document of the company that has nodes, to project its
// current history onto its business rows.
StoreResult<void> rebuild_document_projections(Store& store);

}  // namespace tovra::store
