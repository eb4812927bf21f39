#pragma once
// The edit view of a document (sales quote, sales order, purchase order): one
// JSON object that tells the app whether the document can be edited
// coherently now, what its rows hold, which version an edit must name as its
// parent and what that version contains. Built from the stored header and
// lines, the document's history nodes and the document manifest.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/documents/document_history.h"
#include "core/domain/documents/document_numbers.h"

namespace tovra::store {

// The schema whose header table is `table`; "Unsupported document" for any
// other table.
StoreResult<DocumentSchema> document_schema_for_table(Store& store, std::string_view table);

// The head of a document's history. Operation ids must be unique ("Duplicate
// document event"). From the accepted root it follows accepted children
// ("Accepted document history forks" for two, "Document history cycle" for a
// node met twice); with `follow_pending` it then follows the one active,
// not accepted child while there is exactly one. None without an accepted
// root.
StoreResult<std::optional<DocumentHead>> check_document_history(const std::vector<DocumentHead>& nodes,
                                                                 bool follow_pending);

// One manifest field of a row: the camelCase key's value, else the
// snake_case column's, a null or absent value giving the default.
nlohmann::json snapshot_field_value(const StoredRow& row, std::string_view key, const nlohmann::json& fallback);

// {header, lines, pricing} with exactly the manifest's fields; lines ordered
// by lineNumber (stable; a missing or non-integer number counts as 0).
// "Unsupported document" for a table outside the manifest.
StoreResult<nlohmann::json> build_document_snapshot(std::string_view table, const StoredRow& header,
                                                    const std::vector<StoredRow>& lines,
                                                    const nlohmann::json& pricing);

// Whether a recovery of the document (or of any document of the table, or of
// the company, when they are none) is waiting; creates the queue's tables.
StoreResult<bool> document_recovery_pending(Store& store, const std::optional<std::string>& table,
                                            const std::optional<std::string>& record_id);

// The quote locks: a quote with a pending or accepted review, then a quote
// with a pending conversion, is refused. Other tables pass.
StoreResult<void> quote_review_guard(Store& store, std::string_view table, std::string_view document_id);
StoreResult<void> quote_conversion_pending_guard(Store& store, std::string_view table,
                                                 std::string_view document_id);

// The draft of the document's last refused local edit ({row, lines,
// commandId, pricing}), or null.
StoreResult<nlohmann::json> failed_document_draft(Store& store, std::string_view table,
                                                  std::string_view record_id);

// The view, built inside a savepoint of its own (rolled back on error).
StoreResult<nlohmann::json> build_document_edit_view(Store& store, std::string_view table,
                                                     std::string_view record_id, const nlohmann::json& pricing);

}  // namespace tovra::store
