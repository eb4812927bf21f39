#pragma once
// Keyset paging: a page starts right after (or right before) the order-key
// values of a row the caller already holds (its cursor), so deep pages seek
// instead of skipping rows.
//
// Order keys: the sort's expressions then the id (or the rowid alone when
// unsorted), so no two rows share a cursor. A key that could be NULL is
// compared through a non-NULL stand-in below every number and text (see
// order_keys), because a NULL inside an SQL row-value comparison makes the
// whole comparison unknown and the row would be skipped or shown twice.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/store/list_query/fragment.h"
#include "core/store/list_query/request.h"

namespace tovra::store {
class Store;
}

namespace tovra::store::list_query {

// The stand-in of a NULL order key: the lowest finite real, which sorts
// before every other number and every text, where SQLite sorts NULL, and
// survives the trip through a JSON cursor.
inline constexpr std::string_view kNullKeyStandIn = "-1.7976931348623157e308";

// The order keys of a page of `query` (templates, most significant first).
std::vector<std::string> order_keys(const ListQuery& query);
// All keys run descending (only with a descending sort).
bool keys_descending(const ListQuery& query);

// The expanded keys separated by ", ".
ListOutcome<SqlFragment> keys_text(const PlaceholderContext& context, std::span<const std::string> keys);

// "t.*", the facts as lq_f<n>, the keys as lq_k<n>, the group key as lq_g.
// With `row_lookup`, facts read the joined value through the list's per-row
// lookup instead of the join marker (see ListDefinition::join_row_lookup).
ListOutcome<SqlFragment> list_select_columns(const ListQuery& query, std::span<const std::string> keys,
                                             bool row_lookup = false);

// True when the list has a per-row lookup and none of `texts` (the WHERE
// clause, the order keys, the group key) needs the join.
bool can_use_row_lookup(const ListQuery& query, std::initializer_list<std::string_view> texts);
bool can_use_row_lookup(const ListQuery& query, std::string_view where, std::span<const std::string> keys);

// " AND (<keys>) > (?, ...)" when backward equals descending, else "<".
SqlFragment keyset_condition(const SqlFragment& keys, bool descending, std::span<const SqlValue> cursor,
                             bool backward);

// Reads a JSON cursor back into SQL values: "a cursor holds plain values",
// "the cursor does not match the sort".
ListOutcome<std::vector<SqlValue>> cursor_values(const nlohmann::json& cursor, std::size_t key_count);

// The id of the row just after (or, backward, just before) the cursor, or null.
ListOutcome<nlohmann::json> neighbour_row(Store& store, const SqlFragment& from, const SqlFragment& where,
                                          const PlaceholderContext& context, std::span<const std::string> keys,
                                          bool descending, std::span<const SqlValue> cursor, bool backward);

// "SELECT COUNT(*)" FROM WHERE [extra]; 0 when the answer is not an integer.
ListOutcome<std::int64_t> count_rows_query(Store& store, const SqlFragment& from, const SqlFragment& where,
                                           const std::optional<SqlFragment>& extra);

}  // namespace tovra::store::list_query
