#pragma once
// The workspace search index: an FTS5 table (unicode61, diacritics removed)
// over products, customers and suppliers, kept current by triggers on the
// source tables, and the search that answers the ids of matching records.
//
// Search text typed by a user never becomes SQL or FTS syntax: every word is
// quoted as a prefix term and bound, and the substring half escapes LIKE's
// wildcards, so quotes, '-', ':', '*', '%' and '_' match literally.

#include <string>
#include <string_view>
#include <vector>

#include "core/store/schema_trigger.h"
#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// The nine triggers that keep the index current, three per source table.
std::vector<TriggerDefinition> workspace_search_triggers();

// Creates the search table and its nine triggers when missing, then rebuilds
// the whole index from the live (not soft-deleted) source rows. Runs in the
// caller's transaction; the first failing statement ends it.
SqliteResult<void> ensure_workspace_search_index(Connection& connection);

// Ids of the records of `entity_type` ("product", "customer", "supplier") and
// `company_id` that match `query`: every typed word starts a word of the
// indexed columns, or the whole trimmed text occurs inside the name, a
// secondary or a tertiary column. No defined order; the caller treats the
// answer as a set. A blank query answers nothing without touching the
// database; an unknown entity type finds nothing; a query past the bounds of
// search_text.h is refused (WriteRefused with its sentence) before any SQL. The substring half lowers
// the columns with tovra_lower, so the connection needs the store's SQL
// functions (register_store_sql_functions; every store connection has them).
StoreResult<std::vector<std::string>> query_workspace_search(Connection& connection,
                                                             std::string_view entity_type,
                                                             std::string_view company_id,
                                                             std::string_view query);

// query_workspace_search within the store's company.
StoreResult<std::vector<std::string>> search_entities(Store& store, std::string_view entity_type,
                                                      std::string_view query);

// The FTS5 expression for an already trimmed, lower-cased query: each word a
// quoted prefix term ("word"*), inner double quotes doubled, joined by AND.
std::string workspace_search_match_expression(std::string_view lowered_query);
// The LIKE pattern for an already trimmed, lower-cased query: backslash, '%'
// and '_' escaped with a backslash, wrapped in '%'.
std::string workspace_search_like_pattern(std::string_view lowered_query);

}  // namespace tovra::store
