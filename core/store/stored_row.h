#pragma once
// Reading a business row out of a statement's current result row, as the
// backup archive and the list engine need it: one member per descriptor
// column, in descriptor order, each read from the result column of the same
// name and converted by stored_column_to_json (schema.h: booleans as
// true/false, non-finite reals as null, text with invalid UTF-8 repaired).

#include <optional>
#include <string>

#include "core/store/schema.h"
#include "core/store/sqlite.h"

namespace tovra::store {

// Fails with SQLite's error when a descriptor column is missing from the
// result.
inline SqliteResult<StoredRow> read_stored_row(const TableDescriptor& table, const Statement& row) {
  return stored_row_from_descriptor(table, row);
}

// The row's updated_at as the newer-wins rule compares it: its text, else ""
// (also for no row).
inline std::string updated_at_text(const std::optional<StoredRow>& row) {
  if (!row || !row->is_object()) return {};
  auto found = row->find("updated_at");
  return found != row->end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace tovra::store
