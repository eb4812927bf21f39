#pragma once
// Hard deletes of rows by id, for the local rows that may be removed outright
// (business records are tombstoned instead).
#include <cstdint>
#include <string>
#include <vector>

#include "core/store/row_operations.h"

namespace tovra::store {

// Deletes the store company's rows with these ids from the bound table and
// answers how many went; marks the table changed when any did. An empty list
// deletes nothing.
StoreResult<std::int64_t> delete_rows_by_id(const BoundTable& bound, const std::vector<std::string>& ids);

}  // namespace tovra::store
