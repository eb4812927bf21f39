#pragma once
// Schema migrations from every older user_version (1..45) to SCHEMA_VERSION,
// and the column check of current databases.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

// One step of the migration table: it runs when from <= stored version <= to.
struct MigrationStep {
  enum class Kind {
    CreateTable,                  // create_descriptor_table(table)
    AddColumn,                    // add_descriptor_column(table, column)
    EnsureColumn,                 // ensure_table_column(table, column)
    SearchIndex,                  // the workspace search table and triggers
    StockMovementIndex,           // stock_movements_by_product
    RelayTables,                  // the four online shop relay tables
    NumberPendingMutations,       // give queued mutations their sequence
    PendingMutationIndexes,       // the two pending-mutation indexes
    BackfillLineSourceLocations,  // sales order line locations from history
  };
  int from;
  int to;
  Kind kind;
  std::string_view table = {};
  std::string_view column = {};
};

// The steps in the order they run.
std::span<const MigrationStep> migration_steps();

// The history of one document as the line-location backfill reads it.
struct DocumentHistoryNode {
  std::string operation_id;
  std::optional<std::string> parent_id;
  nlohmann::json snapshot;
  bool accepted = false;
  bool active = false;
};
// Resolves a document's current snapshot from its history nodes (none when
// it has no single current one). The document history code installs the
// authoritative check; the default takes the one active accepted head.
using DocumentSnapshotResolver =
    std::function<std::optional<nlohmann::json>(const std::vector<DocumentHistoryNode>& nodes)>;
void set_document_snapshot_resolver(DocumentSnapshotResolver resolver);

// Fills empty sales_order_lines.source_location_id from the current snapshot
// of each order's history (when sync_document_nodes exists).
SqliteResult<void> backfill_line_source_locations(Connection& connection);

// Brings a database at `stored_version` (1..45) to 46 in one transaction;
// on failure nothing changes.
StoreResult<void> migrate_schema(Connection& connection, std::int64_t stored_version);
// Adds the columns a version-46 database may lack and queues the tables that
// gained one for a column refresh. `force` checks every late column.
StoreResult<void> ensure_current_schema_columns(Connection& connection, bool force);

// Descriptor-driven steps. Naming a table or column outside the descriptor
// (or adding a NOT NULL column without a default) is a programming fault and
// throws std::logic_error.
SqliteResult<void> create_descriptor_table(Connection& connection, std::string_view table);
SqliteResult<void> add_descriptor_column(Connection& connection, std::string_view table,
                                         std::string_view column);
SqliteResult<bool> ensure_table_column(Connection& connection, std::string_view table,
                                       std::string_view column);

}  // namespace tovra::store
