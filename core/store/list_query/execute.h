#pragma once
// Runs one list request against a workspace's Store and builds its result
// object: a page of rows (keyset or offset paged), the rows of given ids, the
// neighbours of one row, and the counts, totals, groups, view counts, facets
// and distinct values the request wants. Runs on the workspace thread only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

#include "core/store/list_query/catalogue.h"
#include "core/store/list_query/fragment.h"

namespace tovra::store {
class Store;
}

namespace tovra::store::list_query {

// The sum of the store's change counts of the list's watched tables; it rises
// with every published change that touches one of them.
std::uint64_t list_generation(Store& store, const ListDefinition& list);

// The result object (keys in byte order), or the request's error text.
ListOutcome<nlohmann::json> run_list_query(Store& store, const nlohmann::json& request,
                                           std::span<const ListDefinition> catalogue = list_catalogue());

}  // namespace tovra::store::list_query
