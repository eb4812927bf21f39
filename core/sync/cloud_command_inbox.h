#pragma once
// The command inbox's own records: filing and redelivery, the cloud's custody
// answers, refusals decided on this device and the upload of outcomes and
// execution receipts. Reached through the checks of cloud_commands.h.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Files a first delivery as "custody_pending", or checks a redelivery: its 19
// immutable members must equal the filed ones; the only change it may bring
// is a first cancellation request. Runs in its own savepoint.
StoreResult<void> file_cloud_command(Store& store, std::string_view device_id, const nlohmann::json& command);

// Applies the cloud's answer about one command (custody grant,
// acknowledgement, cancellation, expiry): the answer is the command object
// with `state`, `custody_grant`, `custody_incarnation` and `result_receipt_id`.
// All or nothing, in its own savepoint.
StoreResult<void> apply_cloud_custody_response(Store& store, std::string_view device_id,
                                               std::string_view replica_incarnation,
                                               const nlohmann::json& response);

// Records a refusal ("refused", "cancelled", "expired") decided on this
// device for a command in custody and queues it for upload; a repeat of the
// same refusal queues it again.
StoreResult<void> store_cloud_command_refusal(Store& store, std::string_view command_id,
                                              std::string_view outcome, std::string_view reason);

// Queues a command's outcome (or its execution result) for upload under the
// change id "cloud-result-" + command id.
StoreResult<void> queue_saved_command_outcome(Store& store, std::string_view command_id,
                                              const nlohmann::json& outcome);
StoreResult<void> queue_command_execution_result(Store& store, std::string_view command_id,
                                                 std::string_view receipt_table, const StoredRow& receipt);

// The execution receipt row of an executed command, from its receipt table.
StoreResult<StoredRow> load_command_execution_receipt(Store& store, std::string_view command_id);

// Up to `limit` unacknowledged commands of the device, those above its poll
// cursor first, each group in hub order.
StoreResult<std::vector<std::string>> next_device_commands(Store& store, std::string_view device_id,
                                                           std::int64_t limit);

}  // namespace tovra::store
