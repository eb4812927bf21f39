#pragma once
// Document operation nodes: the history of every synchronised sales quote,
// sales order and purchase order as a tree of operations, each carrying the
// full document snapshot after it; the per-company switch of document sync;
// the per-document block of projection onto business rows; and the
// application of the hub's document history on a till.
//
// Nothing here opens a savepoint: what was written before a refusal stays in
// the caller's transaction, which decides whether to commit it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// The node tables, the capability and the archive, created together.
SqliteResult<void> ensure_document_node_tables(Connection& connection);

struct DocumentNode {
  std::string operation_id;
  std::optional<std::string> parent_id;
  nlohmann::json snapshot;  // any JSON value; null when the node carries none
  bool accepted = false;
  bool active = true;
};

inline constexpr std::string_view kBaselineOperation = "baseline:document";

// Inserts a node, or checks a repeat of a stored one: the same parent and an
// equal snapshot (numbers compared as doubles) is the same operation. A
// pending repeat changes nothing; an accepted one accepts the stored node
// under the new actor and command. Refusals: "Document scope mismatch" (not a
// document table), "Document operation identity reused" (another parent or
// snapshot, except when a pending baseline is first accepted: it is re-based),
// "Accepted document command attribution changed" (an accepted node, not the
// baseline, re-accepted under another command).
StoreResult<void> record_document_node(Store& store, std::string_view table, std::string_view record_id,
                                       const DocumentNode& node, std::string_view command_id,
                                       std::string_view actor, const std::optional<std::string>& custody_hub);

// Whether document sync is in force for the company (false without a row).
StoreResult<bool> document_sync_enabled(Store& store);

// Whether the document's nodes must not be projected onto its business rows.
StoreResult<bool> document_projection_blocked(Store& store, std::string_view table,
                                              std::string_view record_id);

// Applies the document section of a LAN history bundle (the value under
// `documentSnapshotsV1`) inside the caller's transaction: the capability,
// then each event (accepted ones through the document history service,
// pending ones as nodes held by the hub), then re-projects the company's
// documents. Refusals: "Unsupported hub document capability", "Missing hub
// document history", "Hub document company mismatch", "Missing <key>".
StoreResult<void> apply_hub_document_history(Store& store, const nlohmann::json& history);

// JSON equality where any two numbers are compared as 64-bit floating-point
// values; object key order never matters.
bool json_equal_numbers_as_doubles(const nlohmann::json& a, const nlohmann::json& b);
// JSON equality where numbers must also match in kind: an integer never
// equals a decimal (0 and 0.0 differ).
bool json_equal_strict(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace tovra::store
