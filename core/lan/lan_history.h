#pragma once
// What a LAN hub remembers across restarts: which till first sent each sale
// (lan_till_sales), the receipt of every command a till sent
// (lan_command_receipts, pruned by age and count), and the schema version
// each hub binding reported (lan_hub_schemas); plus the default tests of the
// columns that an older hub does not know.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// A till's receipt stays while it is among that till's newest
// kLanReceiptFloor receipts, or younger than kLanReceiptWindowSeconds before
// the newest recorded one.
inline constexpr std::int64_t kLanReceiptWindowSeconds = 34'560'000;  // 400 days
inline constexpr std::int64_t kLanReceiptFloor = 5000;

// The first till to send a sale keeps it; later sends change nothing.
StoreResult<void> record_lan_till_sale(Store& store, std::string_view client_id,
                                       std::string_view sales_order_id);
StoreResult<std::optional<std::string>> lan_till_sale_client(Store& store, std::string_view sales_order_id);

// Records the schema version a hub binding reported (creates the table).
StoreResult<void> record_lan_hub_schema(Store& store, std::string_view hub_binding,
                                        std::int64_t schema_version);
// None when the workspace never recorded one; never creates the table.
StoreResult<std::optional<std::int64_t>> hub_binding_schema_version(Store& store,
                                                                    std::string_view hub_binding);

// The payload hash of a recorded command, or none. Creates the receipt table
// and its index, so call it before record_lan_command_receipt.
StoreResult<std::optional<std::string>> find_lan_command_receipt(Store& store, std::string_view client_id,
                                                                 std::string_view command_id);
// Inserts a receipt (a repeat of (client, command) fails with SQLite's
// primary-key error) and prunes the client's old receipts. `created_at` is
// RFC 3339 UTC with milliseconds and Z; a text that does not parse is stored
// as it is and only skips the pruning.
StoreResult<void> record_lan_command_receipt(Store& store, std::string_view client_id,
                                             std::string_view command_id, std::string_view payload_hash,
                                             std::string_view created_at);
// Deletes the client's receipts older than `cutoff` that are not among its
// newest kLanReceiptFloor; none when there was nothing to delete.
StoreResult<std::optional<std::int64_t>> prune_lan_command_receipts(Store& store, std::string_view client_id,
                                                                    std::string_view cutoff);

// Default tests of late columns: unit_factor (null or a number equal to 1) and
// cost_lots (null, an empty array, a blank text or a text that trims to "[]").
bool unit_factor_is_default(const nlohmann::json& value);
bool cost_lots_is_default(const nlohmann::json& value);

}  // namespace tovra::store
