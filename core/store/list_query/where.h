#pragma once
// The WHERE clause of every list statement (company, view, search, filters)
// and the FROM clause with the list's optional join.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/store/list_query/fragment.h"
#include "core/store/list_query/request.h"

namespace tovra::store::list_query {

struct WhereOptions {
  std::optional<std::string_view> left_out_filter;  // a field name
  bool include_view = true;
  bool include_search = true;
  bool include_filters = true;
  // t."company_id" = ? (usable by an index on company_id) instead of the
  // index-free +t."company_id" = ?.
  bool plain_company = false;
};

// A condition without outer parentheses, to follow " WHERE ".
ListOutcome<SqlFragment> build_list_where(const ListQuery& query, const WhereOptions& options);

// The contains-text test over an expression template; `needle` is already
// trimmed, lower-cased and not empty.
ListOutcome<SqlFragment> text_match_condition(const PlaceholderContext& context, std::string_view expression,
                                              const std::string& needle);

// "(" a " AND " b ... ")", values in order.
SqlFragment wrap_and_group(std::span<const SqlFragment> parts);

// " FROM "<base>" t", plus " LEFT JOIN <join>" when one of `texts` contains
// the list's join marker.
ListOutcome<SqlFragment> build_from_clause(const ListQuery& query, std::initializer_list<std::string_view> texts);

}  // namespace tovra::store::list_query
