#pragma once
// The column refresh queue (table sync_column_refresh): business tables that
// gained late columns, or whose late columns were filled by an import, wait
// here until the sync installer has refreshed their columns with the cloud.
// While a table waits, its uploaded changes leave out the late columns that
// hold nothing.
//
// The queue lives in the workspace database itself and has no company column:
// one database serves one company. Every operation creates the table first and
// runs inside whatever transaction or savepoint the caller holds; none opens
// its own, so a caller that needs a multi-name change to be all-or-nothing
// wraps it in a savepoint. next_attempt_at is compared as text, so every
// writer and every caller of the due query uses the one form
// YYYY-MM-DDTHH:MM:SS.mmmZ (rfc3339_millis_text).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"
#include "core/store/time_text.h"

namespace tovra::store {

class Store;

// Creates the queue table when missing and adds a missing later column.
// The Connection forms serve the fresh schema and the migrations.
StoreResult<void> ensure_column_refresh_table(Connection& connection);
StoreResult<void> ensure_column_refresh_table(Store& store);

// Queues each name in order; a name already queued keeps its attempts and
// next attempt. The first failing insert ends the call; earlier names stay.
StoreResult<void> enqueue_column_refresh(Connection& connection, std::span<const std::string> tables);
StoreResult<void> enqueue_column_refresh(Store& store, std::span<const std::string> tables);

// Every queued name, in byte order.
StoreResult<std::vector<std::string>> list_column_refresh_tables(Store& store);

// The queued names due at `now` (the stored text form), in byte order.
StoreResult<std::vector<std::string>> due_column_refresh_tables(Store& store, std::string_view now);

// Deletes each name in order; a name not queued is no error. The first failing
// delete ends the call; earlier names stay deleted.
StoreResult<void> clear_column_refresh(Store& store, std::span<const std::string> tables);

// Records one failed refresh of `table` at `now`: raises its attempts and puts
// its next attempt after the backoff delay. A table that is not queued is
// left alone and the call still succeeds.
StoreResult<void> schedule_column_refresh_retry(Store& store, std::string_view table, Instant now);

// Minutes to wait after a failure, from the attempts stored before it:
// 2, 4, 8, ... 256, then 360 from 8 stored attempts on.
std::int64_t column_refresh_retry_delay_minutes(std::int64_t stored_attempts);

// Removes from `payload` the late columns of `table` that count as empty,
// when `table` waits in the queue. Tables without late columns return at once
// without touching the store. A failing listing leaves the payload untouched.
StoreResult<void> strip_pending_refresh_columns(Store& store, std::string_view table, nlohmann::json& payload);

// The stripping rule on its own: removes the empty late columns of `table`
// from `payload` (an object), as if the table were queued.
void strip_empty_late_columns(std::string_view table, nlohmann::json& payload);

// True when `table` has late columns (stock_movements, customers, suppliers).
bool has_late_columns(std::string_view table);

// The emptiness tests of the stripping rule.
// Null or text that is empty after trimming Unicode white space.
bool late_column_blank_test(const nlohmann::json& value);
// Null or a number equal to 0 (-0.0 included).
bool late_column_zero_test(const nlohmann::json& value);
// Null; text that trims to empty, to exactly "{}" or to exactly "null"; or an
// object with no members.
bool late_column_empty_metadata_test(const nlohmann::json& value);

}  // namespace tovra::store
