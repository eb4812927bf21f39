#pragma once
// Operation authority state kept in the store: the enrollment floors and the
// runtime guard triggers that keep builds without the authority rules from
// writing an enrolled workspace, the schema upkeep every store open runs, and
// the check that only the verified owning hub executes cloud commands.
//
// Every function runs inside whatever transaction or savepoint its caller
// holds, unless its comment says otherwise.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// The four operation families, in the order the authority code walks them.
inline constexpr std::string_view kOperationFamilies[] = {"stock", "replenishment", "expense",
                                                          "settlement"};
bool is_operation_family(std::string_view family);

// The operation-authority schema check of every store open (file, in-memory,
// fresh schema and migrations): registers the guard-version SQL functions,
// brings older floors and freeze-fence tables to their current layout and
// backfills the floors (and so the guard triggers) from the installed
// authorities. Opens its own transaction for the backfill when none is open
// and rolls it back on failure.
SqliteResult<void> maintain_authority_schema(Connection& connection);

// Adds the columns that earlier stores lack to authority_enrollment_floors
// (the table must exist).
SqliteResult<void> upgrade_enrollment_floors(Connection& connection);

// Raises the floor of (company, family, scope) and installs the runtime guard
// triggers. A floor only rises: a lower epoch, or another authority at the
// same epoch, leaves it unchanged; at the same epoch and authority a missing
// incarnation is filled in. An empty or absent scope means company-wide.
SqliteResult<void> upsert_enrollment_floor(Connection& connection, std::string_view company_id,
                                           std::string_view operation_family,
                                           const std::optional<std::string>& scope_location_id,
                                           std::string_view authority, std::int64_t authority_epoch,
                                           const std::optional<std::string>& authority_incarnation);

// The scope of an authority row: its `scope_location_id` when that is a
// non-empty text, else none.
std::optional<std::string> json_scope_location_id(const nlohmann::json& object);

// Brings `table` to the layout with scope_location_id by rebuilding it with
// `create_sql`, copying `earlier_columns` and '' as the scope. Does nothing
// when the column is already there.
SqliteResult<void> upgrade_authority_scope(Connection& connection, std::string_view table,
                                           std::string_view create_sql,
                                           std::string_view earlier_columns);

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

// The CREATE statements of the floors and freeze-fence tables (with IF NOT
// EXISTS).
extern const char* const kEnrollmentFloorsCreateSql;
extern const char* const kFreezeFencesCreateSql;

}  // namespace tovra::store
