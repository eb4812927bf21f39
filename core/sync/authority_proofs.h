#pragma once
// Checks shared by the two freeze-and-prove workflows of operation authority
// (the initial enrollment and the authority freeze before a transfer). Both
// freeze a family at the hub, then prove that nothing is left to upload and
// that the committed download report covers the family's whole scope; they
// differ in their fence tables and in the texts they refuse with.
//
// Every function runs inside the caller's transaction or savepoint.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/domain/authority/operation_authority.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Refusal texts of require_original_hub, one per failed check.
struct OriginalHubRefusals {
  std::string_view in_transaction;  // the caller holds a transaction
  std::string_view no_identity;     // the store has no verified authority identity
  std::string_view from_snapshot;   // the identity was adopted from a hub snapshot
};

// The verified hub identity of this installation and its replica incarnation.
struct HubInstallation {
  std::string hub;
  std::string incarnation;
};

// The installation, when no transaction is open and the store's verified
// authority identity is its own (not adopted from a hub snapshot) and a valid
// device identity (require_device_identity).
StoreResult<HubInstallation> require_original_hub(Store& store, const OriginalHubRefusals& refusals);

// The proof body kept in `proofs_table` (a fixed table name of ours) for the
// command, none when there is none; an unreadable body is refused with
// `unreadable`.
StoreResult<std::optional<nlohmann::json>> load_stored_proof(Store& store, std::string_view proofs_table,
                                                             std::string_view command_id,
                                                             std::string_view unreadable);

// The command may still freeze: its `expires_at` is a readable RFC 3339 time
// (else refused with `invalid`) that has not passed, and it has no
// `cancel_requested_at` (else refused with `expired`).
StoreResult<void> require_command_live(const nlohmann::json& command, std::string_view invalid,
                                       std::string_view expired);

// Nothing waits to be uploaded and no other unacknowledged command of the
// family is addressed to the device (else refused with `pending_work`).
StoreResult<void> require_no_pending_work(Store& store, std::string_view command_id,
                                          std::string_view device_id, std::string_view family,
                                          std::string_view pending_work);

// Refusal texts of require_report_covers_scope, one per failed check.
struct ScopeReportRefusals {
  std::string_view no_report;      // no committed download report
  std::string_view no_resources;   // its `resources` is not an array
  std::string_view no_exceptions;  // its `exceptions` is not an array
  std::string_view incomplete;     // any other check
};

// The device's committed download report, when it is of manifest version 1,
// from `incarnation`, pulled at least to `requested`, lists every resource of
// the family's scope and has no exception touching it.
StoreResult<nlohmann::json> require_report_covers_scope(Store& store, std::string_view device_id,
                                                        std::string_view family, std::string_view incarnation,
                                                        const Cursor& requested,
                                                        const ScopeReportRefusals& refusals);

// The frozen_at of the fence row that `command_id` wrote for the device's
// incarnation in `fence_table` (a fixed table name of ours); a NOTFOUND
// SQLite error when there is none.
StoreResult<std::string> fence_frozen_at(Store& store, std::string_view fence_table, std::string_view command_id,
                                         std::string_view device_id, std::string_view incarnation);

}  // namespace tovra::store
