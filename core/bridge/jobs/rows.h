#pragma once
// The generic row jobs of the workspace: saving, deleting and reading the
// rows of the business tables, searching records and running list queries.
//
// The `rows_*` functions are the bodies of the jobs; writes run on the
// workspace thread with the registry, reads wherever run_workspace_read runs
// them (workspace_read.h). The bridge functions (api::save_row,
// api::read_all, ...) parse their arguments on the caller's thread and send
// one job (or read) each. Table names from the caller are checked against the schema
// descriptor before any SQL is built; values are always bound.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/generated/records.h"
#include "core/bridge/registry.h"
#include "core/store/rows.h"

namespace tovra::bridge {

// The kind of a row write. Business and local-credential writes come from
// the app (WriteKind); replicated writes are applied from other devices and
// never cross the bridge.
enum class RowWriteKind { Business, LocalCredential, Replicated };

RowWriteKind row_write_kind(WriteKind kind);

// What a row call does with the rows of its table.
enum class RowCallUse { Read, Write };

// The row calls' refusal of a table whose rows only the core writes (any
// write) or keeps to itself (reads too), as the schema descriptor marks it;
// a name outside the descriptor passes, for the binding to refuse.
Result<void> check_row_call(std::string_view table, RowCallUse use);

// The table bound for one write with the hooks and checks of its kind: the
// business mark is set for business writes.
Result<store::RowWrite> prepare_row_write(OpenWorkspace& workspace, std::string_view table, RowWriteKind kind);

// The central row save of the workspace. `record` hands the business mark on
// to the store (the checks made only for the app's own writes).
Result<void> save_workspace_row(OpenWorkspace& workspace, std::string_view table, const store::StoredRow& row,
                                RowWriteKind kind, bool record);

// ---- Job bodies (run on the workspace thread)

Result<void> rows_save_row(WorkspaceRegistry& registry, std::int64_t handle, const std::string& table,
                           const store::StoredRow& row, RowWriteKind kind);
// All rows or none: the first failure rolls back the rows saved before it.
Result<void> rows_save_rows(WorkspaceRegistry& registry, std::int64_t handle, const std::string& table,
                            const std::vector<store::StoredRow>& rows, RowWriteKind kind);
// Marks the row deleted (deleted_at and updated_at set, version raised);
// false when the table has no row with that id.
Result<bool> rows_delete_row(WorkspaceRegistry& registry, std::int64_t handle, const std::string& table,
                             const std::string& id, const std::string& deleted_at, RowWriteKind kind);
// ---- Read bodies (run_workspace_read: on a reader, or on the workspace
// thread inside the app's transaction)

// The company's live rows as a JSON array text.
Result<std::string> rows_read_all(store::Store& store, const std::string& table);
// The row with the id (any company, deleted or not) as JSON text, or none.
Result<std::optional<std::string>> rows_read_by_id(store::Store& store, const std::string& table,
                                                   const std::string& id);
Result<std::vector<std::string>> rows_search(store::Store& store, const std::string& kind, const std::string& query);
Result<std::string> rows_sellable_products(store::Store& store);

}  // namespace tovra::bridge
