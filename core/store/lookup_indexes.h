#pragma once
// The lookup indexes of a workspace: plain and partial indexes on line,
// payment and order tables, each keyed by company_id first so that
// per-document and per-customer lookups and the order lists stay fast.

#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"

namespace tovra::store {

struct LookupIndex {
  std::string_view name;
  std::string_view table;
  // Plain indexes: the bare column names. Partial indexes leave this empty and
  // give `key` and `condition` as ready SQL with every identifier quoted.
  std::vector<std::string_view> columns;
  std::string_view key;
  std::string_view condition;
};

// Every lookup index in creation order: the plain ones, then the partial ones.
const std::vector<LookupIndex>& lookup_indexes();

// The CREATE INDEX IF NOT EXISTS statement of one index.
std::string lookup_index_sql(const LookupIndex& index);

// Creates every lookup index whose table exists; an index whose table is
// missing (an older schema) is skipped and created at a later open. The first
// failing probe or statement ends the call; later indexes are not attempted.
// Runs in whatever transaction the caller holds.
SqliteResult<void> ensure_lookup_indexes(Connection& connection);

}  // namespace tovra::store
