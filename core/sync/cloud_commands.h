#pragma once
// The cloud command inbox: every back-office command the cloud's command hub
// addresses to this installation is filed here and stays for its whole life
// (custody, dependencies, execution or refusal, the cloud's acknowledgement),
// with two per-device cursors over the hub's command stream.
//
// The tables live outside the business schema; each operation creates the
// ones it touches first. No operation here opens a transaction or savepoint of
// its own; the inbox services it hands work to do (cloud_command_inbox.h).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// One filed command as the store gives it back.
struct CloudCommandRecord {
  std::string local_state;
  std::optional<std::string> custody_grant;
  std::optional<std::string> incarnation;
  nlohmann::json command;
};

// A command's use of a record was refused: the outcome ("refused") and the
// reason to record as the command's outcome.
struct ReferenceRefusal {
  std::string outcome;
  std::string reason;
  bool operator==(const ReferenceRefusal&) const = default;
};

// Either the referenced row or a refusal.
using ReferenceCheck = std::variant<StoredRow, ReferenceRefusal>;

// Creates cloud_command_inbox when missing.
SqliteResult<void> ensure_cloud_command_inbox(Connection& connection);
// Creates the per-device poll cursor table when it is missing.
SqliteResult<void> ensure_command_poll_cursor(Connection& connection);

// Validates a command received from the hub and files it (a new command as
// "custody_pending"; a redelivery is checked against the filed one).
StoreResult<void> accept_cloud_command(Store& store, std::string_view device_id,
                                       const nlohmann::json& command);

// The filed command, or none. "The saved cloud command is unreadable." when
// its JSON text does not parse.
StoreResult<std::optional<CloudCommandRecord>> load_cloud_command(Store& store, std::string_view command_id);

// Counts a failed execution attempt; an unknown id changes nothing.
StoreResult<void> record_cloud_command_attempt(Store& store, std::string_view command_id,
                                               std::string_view error);

// Records a refusal decided on this device: the outcome must be "refused",
// "cancelled" or "expired" and the reason 1 to 2,000 bytes.
StoreResult<void> record_cloud_command_refusal(Store& store, std::string_view command_id,
                                               std::string_view outcome, std::string_view reason);

// Applies the cloud's custody response; refuses an empty incarnation first.
StoreResult<void> require_replica_incarnation(Store& store, std::string_view device_id,
                                              std::string_view replica_incarnation,
                                              const nlohmann::json& custody_response);

// The device's replica incarnation (created on first use); the device id must
// be 1 to 200 bytes.
StoreResult<std::string> require_device_identity(Store& store, std::string_view device_id);

// Ids of the device's commands whose result the cloud has not acknowledged,
// in hub order, whatever their state.
StoreResult<std::vector<std::string>> pending_cloud_commands_for_device(Store& store,
                                                                        std::string_view device_id);

// Moves the device's poll cursor to the command's hub sequence (also down);
// nothing when the command is missing or addressed to another device.
StoreResult<void> record_command_poll_cursor(Store& store, std::string_view device_id,
                                             std::string_view command_id);

StoreResult<std::optional<std::int64_t>> load_command_listing_cursor(Store& store, std::string_view device_id);
// A negative sequence fails on the table's CHECK.
StoreResult<void> save_command_listing_cursor(Store& store, std::string_view device_id,
                                              std::int64_t hub_sequence);

// Queues the command's reports for upload again: its recorded outcome while
// the cloud has not acknowledged it, and its execution result when executed.
StoreResult<void> cloud_command_outcome(Store& store, std::string_view command_id);

// The business table that keeps the command's execution receipt.
std::string_view receipt_table_for_command(const nlohmann::json& command);

// Whether a record a command refers to may be used: the row, or a refusal
// when it is retired, of another company or deleted. A missing row is an
// error to retry after the next download.
StoreResult<ReferenceCheck> check_command_references(Store& store, std::string_view table,
                                                     std::string_view record_id);

// Refuses to move the workspace's rows to another company while the company
// has command, approval or authority history.
StoreResult<void> check_company_move(Store& store);

// Run inside a backup restore's transaction: refuses while commands are
// unsettled or authority must be reconciled, then clears the replica state
// that must not survive a restore.
StoreResult<void> check_restore_custody(Store& store);

}  // namespace tovra::store
