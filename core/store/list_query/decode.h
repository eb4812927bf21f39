#pragma once
// Splits each row of a list page statement (built by list_select_columns)
// into the stored row, its facts, its group key, its collapsed flag and its
// cursor.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/store/list_query/fragment.h"
#include "core/store/list_query/request.h"

namespace tovra::store {
class Store;
}

namespace tovra::store::list_query {

struct DecodedRows {
  std::vector<nlohmann::json> rows;   // StoredRow objects
  std::vector<nlohmann::json> facts;  // fact name -> value, per row
  std::vector<nlohmann::json> keys;   // group key or null
  std::vector<bool> stubs;            // row stands for a collapsed group
  std::vector<std::vector<nlohmann::json>> cursors;

  void reverse();
};

ListOutcome<DecodedRows> decode_list_rows(Store& store, const ListQuery& query, const SqlFragment& statement,
                                          std::size_t order_key_count);

// integer -> integer; real -> number (non-finite -> null); text -> string
// (invalid UTF-8 replaced); null and blob -> null.
nlohmann::json column_value_to_json(const Statement& row, int index);

}  // namespace tovra::store::list_query
