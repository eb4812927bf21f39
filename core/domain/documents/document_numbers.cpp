#include "core/domain/documents/document_numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "core/store/stored_row.h"

namespace tovra::store {

namespace {

constexpr std::uint64_t kLargestCountedNumber = 9'007'199'254'740'991;  // 2^53 - 1
constexpr std::size_t kNumberWidth = 4;
constexpr std::size_t kWidestNumber = 12;

StoreResult<DocumentSchema> bind_document_schema(Store& store, std::string_view header, std::string_view lines,
                                                 std::string_view parent_column) {
  DocumentSchema schema{TOVRA_TRY(bind_schema_table(store, header)), TOVRA_TRY(bind_schema_table(store, lines)),
                        parent_column};
  TOVRA_TRY(require_column(*schema.lines.table, parent_column));
  return schema;
}

// The trailing run of ASCII digits of the text (empty when it ends otherwise).
std::string_view trailing_digits(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  return text.substr(start);
}

// The run's value, or none when it is empty or above the counted range.
std::optional<std::uint64_t> counted_value(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char digit : digits) {
    value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    if (value > kLargestCountedNumber) return std::nullopt;
  }
  return value;
}

}  // namespace

StoreResult<DocumentSchema> sales_order_document_schema(Store& store) {
  return bind_document_schema(store, "sales_orders", "sales_order_lines", "sales_order_id");
}

StoreResult<DocumentSchema> purchase_order_document_schema(Store& store) {
  return bind_document_schema(store, "purchase_orders", "purchase_order_lines", "purchase_order_id");
}

StoreResult<DocumentSchema> sales_quote_document_schema(Store& store) {
  return bind_document_schema(store, "sales_quotes", "sales_quote_lines", "sales_quote_id");
}

StoreResult<std::vector<StoredRow>> list_rows_by_parent(const DocumentSchema& schema, std::string_view document_id) {
  const std::string_view table = schema.lines.table->name;
  std::string sql = fmt::format(
      "SELECT * FROM {} WHERE {} = ?1 AND {} = ?2 AND {} IS NULL ORDER BY {}", TOVRA_TRY(quote_table(table)),
      TOVRA_TRY(quote_column(table, schema.parent_column)), TOVRA_TRY(quote_column(table, "company_id")),
      TOVRA_TRY(quote_column(table, "deleted_at")), TOVRA_TRY(quote_column(table, "line_number")));
  Store& store = *schema.lines.store;
  Statement statement = TOVRA_TRY(store.connection().prepare(sql));
  statement.bind(1, document_id).bind(2, store.company_id());
  return read_stored_rows(*schema.lines.table, statement);
}

std::string format_document_number(std::string_view prefix, const std::vector<DocumentNumberRow>& rows) {
  std::uint64_t largest = 0;
  std::size_t width = kNumberWidth;
  for (const DocumentNumberRow& row : rows) {
    const std::string_view text = row.number ? std::string_view(*row.number) : std::string_view(row.id);
    const std::string_view digits = trailing_digits(text);
    auto value = counted_value(digits);
    if (!value) continue;
    largest = std::max(largest, *value);
    if (row.number) width = std::max(width, std::min(digits.size(), kWidestNumber));
  }
  return fmt::format("{}{:0>{}}", prefix, largest + 1, width);
}

StoreResult<std::string> next_document_number_for_schema(const DocumentSchema& schema, std::string_view prefix) {
  const TableDescriptor& header = *schema.header.table;
  const std::string id_column = TOVRA_TRY(quote_column(header.name, "id"));
  const std::string number_column =
      header.has_column("number") ? TOVRA_TRY(quote_column(header.name, "number")) : std::string("NULL");
  std::string sql =
      fmt::format("SELECT {}, {} FROM {}", id_column, number_column, TOVRA_TRY(quote_table(header.name)));
  Statement statement = TOVRA_TRY(schema.header.store->connection().prepare(sql));
  std::vector<DocumentNumberRow> rows;
  while (TOVRA_TRY(statement.step())) {
    rows.push_back(DocumentNumberRow{statement.column_optional_text(1), statement.column_text(0)});
  }
  return format_document_number(prefix, rows);
}

}  // namespace tovra::store
