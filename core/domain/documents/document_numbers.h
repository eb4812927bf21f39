#pragma once
// Documents (sales orders, purchase orders, sales quotes) as their tables see
// them: the schema that ties a header table to its line table through the
// lines' parent column, the live lines of one document, and the next free
// document number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/row_operations.h"
#include "core/store/rows.h"

namespace tovra::store {

struct DocumentSchema {
  BoundTable header;
  BoundTable lines;
  std::string_view parent_column;
};

StoreResult<DocumentSchema> sales_order_document_schema(Store& store);
StoreResult<DocumentSchema> purchase_order_document_schema(Store& store);
StoreResult<DocumentSchema> sales_quote_document_schema(Store& store);

// The live lines of the document of the store's company, by line_number.
StoreResult<std::vector<StoredRow>> list_rows_by_parent(const DocumentSchema& schema, std::string_view document_id);

// One stored document as the numbering sees it.
struct DocumentNumberRow {
  std::optional<std::string> number;  // none when the row has no number
  std::string id;
};

// The prefix followed by one more than the largest trailing run of ASCII
// digits among the rows' numbers (the id standing in for an absent number);
// runs above 2^53 - 1 do not count. Zero-padded to 4 digits, or to the
// longest counted run of a number (not an id), at most 12.
std::string format_document_number(std::string_view prefix, const std::vector<DocumentNumberRow>& rows);

// Reads the id and number of every header row (every company, deleted rows
// too) and formats the next number for the prefix.
StoreResult<std::string> next_document_number_for_schema(const DocumentSchema& schema, std::string_view prefix);

}  // namespace tovra::store
