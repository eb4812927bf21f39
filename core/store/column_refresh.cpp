#include "core/store/column_refresh.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>

#include "core/store/store.h"
#include "core/store/text.h"

namespace tovra::store {

namespace {

constexpr std::string_view kCreateQueue =
    "CREATE TABLE IF NOT EXISTS sync_column_refresh("
    "table_name TEXT NOT NULL PRIMARY KEY,"
    "attempts INTEGER NOT NULL DEFAULT 0,"
    "next_attempt_at TEXT)";

enum class EmptyTest { Null, Blank, Zero, EmptyMetadata };

struct LateColumn {
  std::string_view table;
  std::string_view column;
  EmptyTest test;
};

// The stripping rule, in the order it is applied.
constexpr std::array<LateColumn, 12> kLateColumns{{
    {"stock_movements", "reason_code", EmptyTest::Blank},
    {"stock_movements", "occurred_at", EmptyTest::Null},
    {"stock_movements", "quantity_before", EmptyTest::Null},
    {"stock_movements", "quantity_after", EmptyTest::Null},
    {"stock_movements", "source_system", EmptyTest::Blank},
    {"stock_movements", "source_id", EmptyTest::Blank},
    {"stock_movements", "source_metadata", EmptyTest::EmptyMetadata},
    {"customers", "payment_terms_days", EmptyTest::Null},
    {"customers", "default_discount_percent", EmptyTest::Zero},
    {"customers", "tin", EmptyTest::Blank},
    {"customers", "vrn", EmptyTest::Blank},
    {"suppliers", "payment_terms_days", EmptyTest::Null},
}};

bool counts_as_empty(EmptyTest test, const nlohmann::json& value) {
  switch (test) {
    case EmptyTest::Null:
      return value.is_null();
    case EmptyTest::Blank:
      return late_column_blank_test(value);
    case EmptyTest::Zero:
      return late_column_zero_test(value);
    case EmptyTest::EmptyMetadata:
      return late_column_empty_metadata_test(value);
  }
  return false;
}

}  // namespace

bool late_column_blank_test(const nlohmann::json& value) {
  if (value.is_null()) return true;
  return value.is_string() && is_blank(value.get_ref<const std::string&>());
}

bool late_column_zero_test(const nlohmann::json& value) {
  if (value.is_null()) return true;
  return value.is_number() && value.get<double>() == 0.0;
}

bool late_column_empty_metadata_test(const nlohmann::json& value) {
  if (value.is_null()) return true;
  if (value.is_object()) return value.empty();
  if (!value.is_string()) return false;
  std::string_view trimmed = trim_unicode_whitespace(value.get_ref<const std::string&>());
  return trimmed.empty() || trimmed == "{}" || trimmed == "null";
}

bool has_late_columns(std::string_view table) {
  return table == "stock_movements" || table == "customers" || table == "suppliers";
}

StoreResult<void> ensure_column_refresh_table(Connection& connection) {
  TOVRA_TRY(connection.exec(kCreateQueue));
  // Queues made by early builds lack the later columns.
  std::vector<std::string> columns =
      TOVRA_TRY(connection.query_texts("SELECT name FROM pragma_table_info('sync_column_refresh')"));
  auto has = [&](std::string_view name) { return std::ranges::find(columns, name) != columns.end(); };
  if (!has("attempts")) {
    TOVRA_TRY(connection.exec("ALTER TABLE sync_column_refresh ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0"));
  }
  if (!has("next_attempt_at")) {
    TOVRA_TRY(connection.exec("ALTER TABLE sync_column_refresh ADD COLUMN next_attempt_at TEXT"));
  }
  return {};
}

StoreResult<void> ensure_column_refresh_table(Store& store) { return ensure_column_refresh_table(store.connection()); }

StoreResult<void> enqueue_column_refresh(Connection& connection, std::span<const std::string> tables) {
  TOVRA_TRY(ensure_column_refresh_table(connection));
  for (const std::string& table : tables) {
    TOVRA_TRY(connection.execute("INSERT OR IGNORE INTO sync_column_refresh(table_name) VALUES (?1)", {table}));
  }
  return {};
}

StoreResult<void> enqueue_column_refresh(Store& store, std::span<const std::string> tables) {
  return enqueue_column_refresh(store.connection(), tables);
}

StoreResult<std::vector<std::string>> list_column_refresh_tables(Store& store) {
  TOVRA_TRY(ensure_column_refresh_table(store));
  return TOVRA_TRY(store.connection().query_texts("SELECT table_name FROM sync_column_refresh ORDER BY table_name"));
}

StoreResult<std::vector<std::string>> due_column_refresh_tables(Store& store, std::string_view now) {
  TOVRA_TRY(ensure_column_refresh_table(store));
  return TOVRA_TRY(store.connection().query_texts(
      "SELECT table_name FROM sync_column_refresh "
                              "WHERE next_attempt_at IS NULL OR next_attempt_at <= ?1 ORDER BY table_name",
                              {std::string(now)}));
}

StoreResult<void> clear_column_refresh(Store& store, std::span<const std::string> tables) {
  TOVRA_TRY(ensure_column_refresh_table(store));
  for (const std::string& table : tables) {
    TOVRA_TRY(store.connection().execute("DELETE FROM sync_column_refresh WHERE table_name = ?1", {table}));
  }
  return {};
}

std::int64_t column_refresh_retry_delay_minutes(std::int64_t stored_attempts) {
  const std::int64_t shift = std::min<std::int64_t>(std::max<std::int64_t>(stored_attempts, 0), 10);
  return std::min<std::int64_t>(std::int64_t{2} << shift, 360);
}

StoreResult<void> schedule_column_refresh_retry(Store& store, std::string_view table, Instant now) {
  TOVRA_TRY(ensure_column_refresh_table(store));
  Connection& connection = store.connection();
  // A missing row or a failed read counts as no earlier failure.
  std::int64_t stored = 0;
  if (auto value =
          connection.query_value("SELECT attempts FROM sync_column_refresh WHERE table_name = ?1", {std::string(table)});
      value && value->has_value()) {
    if (const auto* count = std::get_if<std::int64_t>(&**value)) stored = *count;
  }
  // The count saturates rather than wrapping at the top of the range.
  const std::int64_t attempts = stored == std::numeric_limits<std::int64_t>::max() ? stored : stored + 1;
  const Instant next = now + std::chrono::minutes(column_refresh_retry_delay_minutes(stored));
  TOVRA_TRY(connection.execute(
      "UPDATE sync_column_refresh SET attempts = ?2, next_attempt_at = ?3 WHERE table_name = ?1",
      {std::string(table), attempts, rfc3339_millis_text(next)}));
  return {};
}

void strip_empty_late_columns(std::string_view table, nlohmann::json& payload) {
  if (!payload.is_object()) return;
  for (const LateColumn& late : kLateColumns) {
    if (late.table != table) continue;
    auto it = payload.find(late.column);
    if (it != payload.end() && counts_as_empty(late.test, *it)) payload.erase(it);
  }
}

StoreResult<void> strip_pending_refresh_columns(Store& store, std::string_view table, nlohmann::json& payload) {
  if (!has_late_columns(table)) return {};
  std::vector<std::string> queued = TOVRA_TRY(list_column_refresh_tables(store));
  if (std::ranges::find(queued, table) == queued.end()) return {};
  strip_empty_late_columns(table, payload);
  return {};
}

}  // namespace tovra::store
