#pragma once
// Figures about the rows a list request matches: facet counts per choice
// value, per-group counts and subtotals, distinct option values (cached per
// list generation) and the count-and-totals statement.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/store/list_query/fragment.h"
#include "core/store/list_query/request.h"

namespace tovra::store {
class Store;
}

namespace tovra::store::list_query {

// Sets result["facets"].
ListOutcome<void> facet_counts(Store& store, const ListQuery& query, nlohmann::json& result);
// Reads result["keys"] (the page's group keys) and sets result["groups"].
ListOutcome<void> group_summaries(Store& store, const ListQuery& query, nlohmann::json& result);
// Sets result["distinct"]; served from the store's summary cache while the
// list generation is unchanged.
ListOutcome<void> distinct_options(Store& store, const ListQuery& query, std::uint64_t generation,
                                   nlohmann::json& result);

struct CountStatement {
  SqlFragment statement;                      // COUNT(*) then the totals, in catalogue order
  SqlFragment where;                          // its WHERE clause
  std::optional<std::string> left_out_join;   // the join the plain totals did without
};
ListOutcome<CountStatement> count_query(const ListQuery& query);

// How many times a distinct-options cache entry was computed, for tests.
std::uint64_t distinct_recomputations();
// How many times view counts were computed, for tests.
std::uint64_t view_count_recomputations();
void note_view_count_recomputation();

}  // namespace tovra::store::list_query
