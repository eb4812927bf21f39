#include "core/store/rows.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/store/json_text.h"
#include "core/store/retired_records.h"
#include "core/store/stored_json.h"
#include "core/store/stored_row.h"
#include "core/store/text.h"

namespace tovra::store {

namespace {

constexpr std::string_view kRetiredIdentityText =
    "This record was deleted in the cloud. Recreate it with a new identity.";

// Reasons the system writes itself; a person never picks them, so they are
// not held to the adjustment reason rules.
constexpr std::array<std::string_view, 5> kSystemMovementReasons = {"count", "import", "pack_merge",
                                                                    "return_discard", "inflow_opening_stock"};
constexpr std::array<std::string_view, 6> kPlainAdjustmentReasons = {"found",      "damaged",       "expired",
                                                                     "correction", "opening_stock", "lost_or_stolen"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

// The reason rules hold only for new, live adjustments that a person made.
StoreResult<void> check_stock_adjustment_reason(const BoundTable& bound, const StoredRow& row) {
  const std::string* type = json_text_member(row, "type");
  if (type == nullptr || (*type != "adjustment" && *type != "count_adjustment")) return {};
  if (!json_member(row, "deleted_at").is_null()) return {};
  if (!row.contains("reason_code")) return {};
  const std::string* reason_text = json_text_member(row, "reason_code");
  const std::string reason = reason_text ? *reason_text : std::string();
  if (one_of(kSystemMovementReasons, reason)) return {};
  const std::string* id = json_text_member(row, "id");
  if (id == nullptr) return {};
  auto stored = TOVRA_TRY(store_get_row(bound, *id));
  if (stored) return {};
  const std::string* note = json_text_member(row, "note");
  if (auto refusal = stock_adjustment_reason_refusal(reason, note ? *note : std::string())) {
    return refuse(std::move(*refusal));
  }
  return {};
}

StoreResult<void> write_row(const RowWrite& write, const StoredRow& row) {
  Store& store = *write.bound.store;
  const std::string_view table = write.bound.table->name;
  if (write.hooks.guard_write) TOVRA_TRY(write.hooks.guard_write(store, table, row));
  const std::string* id = json_text_member(row, "id");
  if (id != nullptr && write.hooks.capture_before_image) {
    TOVRA_TRY(write.hooks.capture_before_image(store, table, *id));
  }
  if (id != nullptr && TOVRA_TRY(is_record_retired(store, table, *id))) {
    return refuse(std::string(kRetiredIdentityText));
  }
  if (write.business && table == "stock_movements") TOVRA_TRY(check_stock_adjustment_reason(write.bound, row));
  TOVRA_TRY(store_save_row_checked(write.bound, row));
  if (id != nullptr && write.hooks.after_write) {
    TOVRA_TRY(write.hooks.after_write(store, table, row_write_operation(row), *id, row));
  }
  return {};
}

// Live rows of the company, with `extra` (fixed text of ours) added to the
// condition.
StoreResult<std::vector<StoredRow>> list_live_rows_where(const BoundTable& bound, std::string_view extra) {
  const TableDescriptor& table = *bound.table;
  std::string condition = fmt::format("+{} = ?1", TOVRA_TRY(quote_column(table.name, "company_id")));
  if (table.has_column("deleted_at")) {
    condition += fmt::format(" AND {} IS NULL", TOVRA_TRY(quote_column(table.name, "deleted_at")));
  }
  std::string sql = fmt::format("SELECT * FROM {} WHERE {}{} ORDER BY rowid", TOVRA_TRY(quote_table(table.name)),
                                condition, extra);
  Statement statement = TOVRA_TRY(bound.store->connection().prepare(sql));
  statement.bind(1, bound.store->company_id());
  return read_stored_rows(*bound.table, statement);
}

// The digits and decimal exponent of the shortest round-trip form of a
// finite, non-zero, positive value: value = 0.d1d2...dk * 10^n.
void shortest_digits(double value, std::string& digits, int& n) {
  std::array<char, 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific);
  (void)error;
  std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = text.find('e');
  digits.clear();
  for (char c : text.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  n = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
}

std::string script_number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (value == 0) return "0";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string sign = value < 0 ? "-" : "";
  std::string digits;
  int n = 0;
  shortest_digits(std::fabs(value), digits, n);
  const int k = static_cast<int>(digits.size());
  if (k <= n && n <= 21) return sign + digits + std::string(static_cast<std::size_t>(n - k), '0');
  if (0 < n && n <= 21) {
    return sign + digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  }
  if (-6 < n && n <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  const int exponent = n - 1;
  std::string mantissa = digits.substr(0, 1);
  if (k > 1) mantissa += "." + digits.substr(1);
  return fmt::format("{}{}e{}{}", sign, mantissa, exponent < 0 ? "-" : "+", std::abs(exponent));
}

}  // namespace

StoreResult<std::vector<StoredRow>> read_stored_rows(const TableDescriptor& table, Statement& statement) {
  std::vector<StoredRow> rows;
  std::vector<int> indexes;
  while (TOVRA_TRY(statement.step())) {
    if (indexes.empty()) {
      for (const ColumnDescriptor& column : table.columns) {
        const int index = statement.column_index(column.name);
        if (index < 0) {
          return std::unexpected(
              StoreError(sqlite_error(SQLITE_RANGE, fmt::format("Invalid column name: {}", column.name))));
        }
        indexes.push_back(index);
      }
    }
    StoredRow row = nlohmann::json::object();
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const ColumnDescriptor& column = table.columns[i];
      row.emplace(std::string(column.name), stored_column_to_json(column, statement, indexes[i]));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string_view row_write_operation(const StoredRow& row) {
  const std::string* deleted_at = json_text_member(row, "deleted_at");
  if (deleted_at != nullptr && !is_blank(*deleted_at)) return "delete";
  const nlohmann::json& version = json_member(row, "version");
  if (version.is_number_integer() && json_integer(version) == 1) return "insert";
  return "update";
}

std::optional<std::string> stock_adjustment_reason_refusal(const std::string& reason, const std::string& note) {
  const std::string_view trimmed = trim_unicode_whitespace(reason);
  if (trimmed.empty()) return "Pick a reason for this stock adjustment.";
  if (one_of(kPlainAdjustmentReasons, trimmed)) return std::nullopt;
  if (trimmed == "other") {
    if (is_blank(note)) return "Say what happened in the note when the reason is Other.";
    return std::nullopt;
  }
  return "That reason can't be picked for an adjustment.";
}

StoreResult<void> store_save_row(const RowWrite& write, const StoredRow& row) {
  return store_in_savepoint(*write.bound.store, [&] { return write_row(write, row); });
}

StoreResult<void> store_save_row_checked(const RowWrite& write, const StoredRow& row) {
  if (write.row_check) {
    if (auto refusal = write.row_check(row)) return refuse(std::move(*refusal));
  }
  return store_save_row(write, row);
}

StoreResult<std::vector<StoredRow>> store_list_live_rows(const BoundTable& bound) {
  return list_live_rows_where(bound, "");
}

StoreResult<std::vector<StoredRow>> list_sellable_products(const BoundTable& bound) {
  if (bound.table->name != "products") return std::unexpected(StoreError::unknown_table("products"));
  return list_live_rows_where(bound, " AND \"is_active\" = 1 AND \"sell_at_pos\" = 1");
}

std::string rows_json_text(const std::vector<StoredRow>& rows) {
  std::string text = "[";
  for (const StoredRow& row : rows) {
    if (text.size() > 1) text += ',';
    text += canonical_json(row);
  }
  text += ']';
  return text;
}

std::string script_value_text(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return script_number_text(value.get<double>());
    case nlohmann::json::value_t::array: {
      std::string text;
      bool first = true;
      for (const nlohmann::json& element : value) {
        if (!first) text += ',';
        first = false;
        if (!element.is_null()) text += script_value_text(element);
      }
      return text;
    }
    case nlohmann::json::value_t::object:
      return "[object Object]";
    default:
      return "null";
  }
}

}  // namespace tovra::store
