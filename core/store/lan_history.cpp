#include "core/store/lan_history.h"

#include <charconv>
#include <chrono>

#include "core/store/store.h"
#include "core/store/text.h"
#include "core/store/time_text.h"

namespace tovra::store {
namespace {

constexpr std::string_view kTillSalesSchema =
    "CREATE TABLE IF NOT EXISTS lan_till_sales(company_id TEXT NOT NULL,sales_order_id TEXT NOT NULL,"
    "client_id TEXT NOT NULL,PRIMARY KEY(company_id, sales_order_id))";

constexpr std::string_view kReceiptSchema =
    "CREATE TABLE IF NOT EXISTS lan_command_receipts(company_id TEXT NOT NULL,client_id TEXT NOT NULL,"
    "command_id TEXT NOT NULL,payload_hash TEXT NOT NULL,created_at TEXT NOT NULL,"
    "PRIMARY KEY(company_id, client_id, command_id));"
    "CREATE INDEX IF NOT EXISTS lan_command_receipts_age ON lan_command_receipts(company_id, client_id, "
    "created_at);";

std::optional<std::string> optional_text(const std::optional<SqlValue>& value) {
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::nullopt;
}

bool read_digits(std::string_view text, std::size_t& at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  out = value;
  return true;
}

bool expect(std::string_view text, std::size_t& at, std::string_view choices) {
  if (at >= text.size() || choices.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

// An RFC 3339 date-time ("2026-12-17T10:00:00.123Z", any fraction, Z or a
// numeric offset) as an instant; none when the text is not one.
std::optional<Instant> parse_rfc3339(std::string_view text) {
  using namespace std::chrono;
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!read_digits(text, at, 4, year) || !expect(text, at, "-") || !read_digits(text, at, 2, month) ||
      !expect(text, at, "-") || !read_digits(text, at, 2, day) || !expect(text, at, "Tt ") ||
      !read_digits(text, at, 2, hour) || !expect(text, at, ":") || !read_digits(text, at, 2, minute) ||
      !expect(text, at, ":") || !read_digits(text, at, 2, second)) {
    return std::nullopt;
  }
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  std::int64_t nanos = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (digits < 9) nanos = nanos * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    for (std::size_t i = digits; i < 9; ++i) nanos *= 10;
  }
  std::int64_t offset_seconds = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at] == '-' ? -1 : 1;
    ++at;
    int offset_hours = 0, offset_minutes = 0;
    if (!read_digits(text, at, 2, offset_hours) || !expect(text, at, ":") ||
        !read_digits(text, at, 2, offset_minutes) || offset_hours > 23 || offset_minutes > 59) {
      return std::nullopt;
    }
    offset_seconds = sign * (offset_hours * 3600 + offset_minutes * 60);
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const sys_seconds whole =
      sys_days(date) + hours(hour) + minutes(minute) + seconds(second) - seconds(offset_seconds);
  return Instant(whole) + nanoseconds(nanos);
}

}  // namespace

StoreResult<void> record_lan_till_sale(Store& store, std::string_view client_id,
                                       std::string_view sales_order_id) {
  TOVRA_TRY(store.connection().exec(kTillSalesSchema));
  TOVRA_TRY(store.connection().execute(
      "INSERT OR IGNORE INTO lan_till_sales(company_id, sales_order_id, client_id) VALUES(?1, ?2, ?3)",
      {store.company_id(), std::string(sales_order_id), std::string(client_id)}));
  return {};
}

StoreResult<std::optional<std::string>> lan_till_sale_client(Store& store, std::string_view sales_order_id) {
  TOVRA_TRY(store.connection().exec(kTillSalesSchema));
  return optional_text(TOVRA_TRY(store.connection().query_value(
      "SELECT client_id FROM lan_till_sales WHERE company_id = ?1 AND sales_order_id = ?2",
      {store.company_id(), std::string(sales_order_id)})));
}

StoreResult<void> record_lan_hub_schema(Store& store, std::string_view hub_binding,
                                        std::int64_t schema_version) {
  TOVRA_TRY(store.connection().exec(
      "CREATE TABLE IF NOT EXISTS lan_hub_schemas(company_id TEXT NOT NULL,hub_binding TEXT NOT NULL,"
      "schema_version INTEGER NOT NULL,PRIMARY KEY(company_id, hub_binding))"));
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO lan_hub_schemas(company_id, hub_binding, schema_version) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(company_id, hub_binding) DO UPDATE SET schema_version = excluded.schema_version",
      {store.company_id(), std::string(hub_binding), schema_version}));
  return {};
}

StoreResult<std::optional<std::int64_t>> hub_binding_schema_version(Store& store,
                                                                    std::string_view hub_binding) {
  const bool exists = TOVRA_TRY(store.connection().query_int64(
                          "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                          "'lan_hub_schemas')")) != 0;
  if (!exists) return std::optional<std::int64_t>{};
  auto statement = TOVRA_TRY(store.connection().cached(
      "SELECT schema_version FROM lan_hub_schemas WHERE company_id = ?1 AND hub_binding = ?2"));
  statement.bind_all(store.company_id(), hub_binding);
  if (!TOVRA_TRY(statement.step())) return std::optional<std::int64_t>{};
  if (statement.column_type(0) != SQLITE_INTEGER) {
    return std::unexpected(
        StoreError(sqlite_error(SQLITE_MISMATCH, "lan_hub_schemas.schema_version is not an integer")));
  }
  return std::optional<std::int64_t>(statement.column_int64(0));
}

StoreResult<std::optional<std::string>> find_lan_command_receipt(Store& store, std::string_view client_id,
                                                                 std::string_view command_id) {
  TOVRA_TRY(store.connection().exec(kReceiptSchema));
  return optional_text(TOVRA_TRY(
      store.connection().query_value("SELECT payload_hash FROM lan_command_receipts WHERE company_id = ?1 "
                                     "AND client_id = ?2 AND command_id = ?3",
                                     {store.company_id(), std::string(client_id), std::string(command_id)})));
}

StoreResult<void> record_lan_command_receipt(Store& store, std::string_view client_id,
                                             std::string_view command_id, std::string_view payload_hash,
                                             std::string_view created_at) {
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO lan_command_receipts(company_id, client_id, command_id, payload_hash, created_at) "
      "VALUES(?1, ?2, ?3, ?4, ?5)",
      {store.company_id(), std::string(client_id), std::string(command_id), std::string(payload_hash),
       std::string(created_at)}));
  const auto instant = parse_rfc3339(created_at);
  if (!instant) return {};
  const std::string cutoff = rfc3339_millis_text(*instant - std::chrono::seconds(kLanReceiptWindowSeconds));
  TOVRA_TRY(prune_lan_command_receipts(store, client_id, cutoff));
  return {};
}

StoreResult<std::optional<std::int64_t>> prune_lan_command_receipts(Store& store, std::string_view client_id,
                                                                    std::string_view cutoff) {
  Connection& connection = store.connection();
  const std::initializer_list<SqlValue> values = {store.company_id(), std::string(client_id),
                                                  std::string(cutoff), kLanReceiptFloor};
  const bool any =
      TOVRA_TRY(connection.query_int64(
          "SELECT EXISTS(SELECT 1 FROM (SELECT created_at FROM lan_command_receipts WHERE company_id = ?1 "
          "AND client_id = ?2 ORDER BY created_at DESC LIMIT -1 OFFSET ?4) WHERE created_at < ?3)",
          values)) != 0;
  if (!any) return std::optional<std::int64_t>{};
  TOVRA_TRY(connection.execute(
      "DELETE FROM lan_command_receipts WHERE company_id = ?1 AND client_id = ?2 AND created_at < ?3 AND "
      "command_id "
      "NOT IN (SELECT command_id FROM lan_command_receipts WHERE company_id = ?1 AND client_id = ?2 ORDER BY "
      "created_at DESC LIMIT ?4)",
      values));
  return std::optional<std::int64_t>(connection.changes());
}

bool unit_factor_is_default(const nlohmann::json& value) {
  if (value.is_null()) return true;
  return value.is_number() && value.get<double>() == 1.0;
}

bool cost_lots_is_default(const nlohmann::json& value) {
  if (value.is_null()) return true;
  if (value.is_array()) return value.empty();
  if (value.is_string()) {
    const std::string_view trimmed = trim_unicode_whitespace(value.get_ref<const std::string&>());
    return trimmed.empty() || trimmed == "[]";
  }
  return false;
}

}  // namespace tovra::store
