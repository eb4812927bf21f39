#pragma once
// Local terminal groups: the rows of one till sale (the header mutation of
// its sales order and the mutations that depend on it) remembered by the id
// of the header mutation: the header as the till wrote it (the original) and,
// once the header is accepted upstream, the acceptance proof. On a hub, the
// custody table remembers which LAN peer handed each group in.
//
// Originals, proofs and custody are set once; an equal repeat is accepted
// without a write and a different value refused. No operation opens a
// savepoint; a refusal leaves both tables as they were.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Creates local_terminal_groups and local_terminal_custody when missing.
SqliteResult<void> ensure_terminal_group_schema(Connection& connection);

struct LocalTerminalGroup {
  nlohmann::json original;
  std::optional<nlohmann::json> proof;
};

StoreResult<std::optional<LocalTerminalGroup>> load_local_terminal_group(Store& store,
                                                                         std::string_view group_id);
// The originals of the company's groups, by group id.
StoreResult<std::vector<nlohmann::json>> list_local_terminal_groups(Store& store);

// Records the acceptance proof once; the same proof again is a success
// without a write. Refusals: "TERMINAL_PROOF_IMMUTABLE" (another proof),
// "TERMINAL_GROUP_MISSING" (no such group).
StoreResult<void> set_terminal_group_proof(Store& store, std::string_view group_id,
                                           const nlohmann::json& proof);

// Records which peer handed the group in. A second row for the same group
// fails with SQLite's primary-key error: ask check_terminal_custody first.
StoreResult<void> record_terminal_custody(Store& store, std::string_view group_id, std::string_view peer_id,
                                          const nlohmann::json& original);
// False when nobody holds the group; true when this peer already handed in
// this original; any other holder or original is refused with
// "TERMINAL_CUSTODY_MISMATCH".
StoreResult<bool> check_terminal_custody(Store& store, std::string_view group_id, std::string_view peer_id,
                                         const nlohmann::json& original);

// Checks a group marker (__terminal_sale_dependency): version the integer 1,
// non-empty text id, salesOrderId and createdAt, and a terminalOrigin of
// version 1; else "TERMINAL_GROUP_INVALID".
StoreResult<void> check_terminal_group_original(const nlohmann::json& marker);

// Stores a group's original: the parent mutation (id, table, recordId,
// payload) must be the sales order header the marker names, carrying the
// marker's terminal origin, else "TERMINAL_GROUP_PARENT_MISMATCH". A group
// already stored must have the same original ("TERMINAL_GROUP_IMMUTABLE")
// and is left as it is.
StoreResult<void> apply_terminal_group(Connection& connection, std::string_view company_id,
                                       std::string_view group_id, const nlohmann::json& marker,
                                       const nlohmann::json& parent);

}  // namespace tovra::store
