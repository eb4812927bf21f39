#pragma once
// The list catalogue: the fixed lists the app's list screens query. A list is
// a base table (aliased t) seen through named SQL pieces: filterable fields,
// views, sorts, groupings, totals, per-row facts, options with distinct values,
// a search expression and an optional join. Every SQL text here is a template
// (placeholders {company}, {off}, {p:name}); these texts and the names below
// are the only identifiers a list request can bring into SQL.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tovra::store::list_query {

enum class FieldKind { Choice = 0, Text = 1, Number = 2, DateTime = 3, TimeOfDay = 4 };

struct ListField {
  FieldKind kind;
  std::optional<std::string_view> date_column;  // DateTime fields only
  std::string_view name;
  std::string_view expression;
};

struct ListView {
  std::string_view name;
  std::string_view condition;
};

struct ListSort {
  std::string_view name;
  std::vector<std::string_view> expressions;  // most significant first
};

struct ListGrouping {
  std::string_view name;
  std::string_view expression;
  std::optional<std::string_view> sort;  // the sort under which a group's rows are contiguous
};

struct ListTotal {
  std::string_view name;
  std::string_view full_expression;   // refunds deducted through the join
  std::string_view plain_expression;  // the same figure without the join
};

struct ListFact {
  std::string_view name;
  std::string_view expression;
};

struct ListOption {
  std::string_view name;
  std::string_view expression;
};

struct ListDefinition {
  std::string_view name;
  std::string_view base_table;
  std::vector<std::string_view> watched_tables;
  std::vector<ListSort> sorts;
  std::string_view id_expression;
  std::string_view rowid_expression;
  std::vector<ListField> fields;
  std::vector<ListView> views;
  std::string_view search_expression;
  std::vector<ListTotal> totals;
  std::vector<ListGrouping> groupings;
  std::vector<ListFact> facts;
  std::vector<ListOption> options;
  std::optional<std::string_view> join_clause;  // follows " LEFT JOIN "
  std::optional<std::string_view> join_marker;  // present exactly when join_clause is
  // The joined value of one row as a scalar sub-select over that row alone
  // (the same figure the join gives under the marker, NULL when the join finds
  // nothing). A page whose filters and order do not need the join reads its
  // facts through it, so the page does not aggregate the joined table in full.
  std::optional<std::string_view> join_row_lookup;

  const ListView* view(std::string_view view_name) const;
  const ListField* field(std::string_view field_name) const;
  const ListSort* sort(std::string_view sort_name) const;
  const ListGrouping* grouping(std::string_view grouping_name) const;
  const ListOption* option(std::string_view option_name) const;
};

// The two lists, sales_orders and order_payments, in that order. Lives as
// long as the process.
std::span<const ListDefinition> list_catalogue();

// Exact, case-sensitive lookup in `catalogue`; nullptr when absent.
const ListDefinition* find_list(std::span<const ListDefinition> catalogue, std::string_view name);

}  // namespace tovra::store::list_query
