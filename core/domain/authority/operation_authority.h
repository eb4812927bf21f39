#pragma once
// Operation authority rules: the operation families, the check that only the
// verified owning hub executes cloud commands, the command payload check and
// the cursor and scope helpers of the authority proofs. The floors, fences and
// guard triggers every store open maintains are core/store/authority_schema.h.
//
// Every function runs inside whatever transaction or savepoint its caller
// holds, unless its comment says otherwise.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/authority_schema.h"
#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// The four operation families, in the order the authority code walks them.
inline constexpr std::string_view kOperationFamilies[] = {"stock", "replenishment", "expense",
                                                          "settlement"};
bool is_operation_family(std::string_view family);

// The scope of an authority row: its `scope_location_id` when that is a
// non-empty text, else none.
std::optional<std::string> json_scope_location_id(const nlohmann::json& object);

// Passes only when the store has a verified authority identity that was not
// adopted from a hub snapshot and equals `hub_id` byte for byte; otherwise
// "Only the verified owning hub can execute cloud commands.".
StoreResult<void> require_owning_hub(const Store& store, std::string_view hub_id);

// Checks a cloud command's payload against its hash and answers the payload
// object: `payload_wire` and `payload_hash` must be non-empty texts, the hash
// the lower-case hex SHA-256 of the wire bytes, and the wire a JSON object.
StoreResult<nlohmann::json> verify_command_payload(const nlohmann::json& command);

// A cursor "A:B": two decimal integers (optional sign, non-negative, fitting
// 64 bits) split at the first colon; none for anything else ("7", "7:",
// "7:-1", "7:8:9"). Cursors compare as pairs.
using Cursor = std::pair<std::int64_t, std::int64_t>;
std::optional<Cursor> split_colon_fields(std::string_view text);
// The cursor of a JSON value that is a readable cursor text.
std::optional<Cursor> json_cursor(const nlohmann::json& value);

// Report checks shared by the freeze and enrollment proofs and the release:
// every scope resource is a text element of `resources`; some exception's
// `resource` is "*" or one of the scope names.
bool all_scope_resources_listed(const std::vector<std::string>& scope, const nlohmann::json& resources);
bool exceptions_touch_scope(const nlohmann::json& exceptions, const std::vector<std::string>& scope_names);

}  // namespace tovra::store
