#pragma once
// Causal field sync, store side: the manifest of the fields that synchronise
// field by field as causal histories, the per-company capability and adoption
// flags, the node table sync_causal_nodes (with its one-time move from the
// layout without table_name) and the application of a hub's causal snapshot.
//
// Recording one node and projecting values live in causal_history.h.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

inline constexpr std::string_view kUnsupportedHubCausalSnapshot = "Unsupported hub causal snapshot";

// The built-in manifest: table name -> field name -> {"columns": [...],
// "type": "..."}. Parsed once, shared read-only for the life of the process.
const nlohmann::json& causal_field_manifest();

// True for products, customers and suppliers (exact names).
bool is_causal_sync_table(std::string_view table);

// The company's capability flag; false when the table or the row is missing.
StoreResult<bool> sync_causal_enabled(Store& store);
// The company's adoption flag; false when the table or the row is missing.
StoreResult<bool> sync_causal_adoption_enabled(Store& store);

// Upserts the company's adoption / capability flag, creating its table.
StoreResult<void> set_causal_adoption(Store& store, bool enabled);
StoreResult<void> set_causal_capability(Store& store, bool enabled);

// Creates sync_causal_nodes when missing; moves a table of the older layout
// (without table_name, every node a products node) to the current one inside
// a store savepoint, all or nothing.
StoreResult<void> ensure_sync_causal_nodes_table(Store& store);

// "causal:<nodes>:<accepted>:<with error>" for the company.
StoreResult<std::string> causal_nodes_summary(Store& store);

// Stores the hub's flags and records every node of its snapshot. Writes
// before a failure stay: the caller holds the transaction and rolls it back.
StoreResult<void> apply_hub_causal_snapshot(Store& store, const nlohmann::json& snapshot);

}  // namespace tovra::store
