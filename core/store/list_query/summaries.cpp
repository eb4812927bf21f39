#include "core/store/list_query/summaries.h"

#include <fmt/format.h>

#include <atomic>

#include "core/store/list_query/where.h"
#include "core/store/store.h"

namespace tovra::store::list_query {
namespace {

std::atomic<std::uint64_t> distinct_computed{0};
std::atomic<std::uint64_t> view_counts_computed{0};

}  // namespace

std::uint64_t distinct_recomputations() { return distinct_computed.load(); }
std::uint64_t view_count_recomputations() { return view_counts_computed.load(); }
void note_view_count_recomputation() { ++view_counts_computed; }

ListOutcome<void> facet_counts(Store& store, const ListQuery& query, nlohmann::json& result) {
  nlohmann::json facets = nlohmann::json::object();
  for (const ListField* field : query.want.facets) {
    WhereOptions options;
    options.left_out_filter = field->name;
    options.plain_company = query.has_active_date_range();
    SqlFragment where = LQ_TRY(build_list_where(query, options));
    SqlFragment f = LQ_TRY(expand_placeholders(query.context, field->expression));
    SqlFragment sql("SELECT ");
    sql.append(f).append(", COUNT(*)");
    sql.append(LQ_TRY(build_from_clause(query, {f.text, where.text})));
    sql.append(" WHERE ").append(where).append(" GROUP BY 1");
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& row : LQ_TRY(run_fragment_rows(store, sql))) {
      const auto* value = std::get_if<std::string>(&row.at(0));
      if (value == nullptr) continue;
      counts[*value] = sql_value_to_json(row.at(1));
    }
    facets[std::string(field->name)] = std::move(counts);
  }
  result["facets"] = std::move(facets);
  return {};
}

ListOutcome<void> group_summaries(Store& store, const ListQuery& query, nlohmann::json& result) {
  std::vector<std::string> keys;
  if (query.grouping != nullptr && result.contains("keys") && result["keys"].is_array()) {
    for (const auto& k : result["keys"]) {
      if (!k.is_string()) continue;
      const auto& text = k.get_ref<const std::string&>();
      if (std::find(keys.begin(), keys.end(), text) == keys.end()) keys.push_back(text);
    }
  }
  if (keys.empty()) {
    result["groups"] = nlohmann::json::array();
    return {};
  }
  const ListDefinition& list = *query.list;
  WhereOptions options;
  options.plain_company = query.has_active_date_range() || query.grouping->sort.has_value();
  SqlFragment where = LQ_TRY(build_list_where(query, options));
  SqlFragment select("SELECT ");
  select.append(LQ_TRY(expand_placeholders(query.context, query.grouping->expression))).append(", COUNT(*)");
  for (const auto& total : list.totals) {
    select.append(", TOTAL(");
    select.append(LQ_TRY(expand_placeholders(query.context, total.full_expression)));
    select.append(")");
  }
  SqlFragment sql = select;
  sql.append(LQ_TRY(build_from_clause(query, {select.text, where.text})));
  sql.append(" WHERE ").append(where).append(" AND ");
  sql.append(LQ_TRY(expand_placeholders(query.context, query.grouping->expression)));
  sql.append(" IN ");
  append_in_list(sql, keys);
  sql.append(" GROUP BY 1");

  std::map<std::string, nlohmann::json> by_key;
  for (const auto& row : LQ_TRY(run_fragment_rows(store, sql))) {
    const auto* key = std::get_if<std::string>(&row.at(0));
    if (key == nullptr) continue;
    nlohmann::json summary = nlohmann::json::object();
    summary["key"] = *key;
    summary["count"] = sql_value_to_json(row.at(1));
    nlohmann::json subtotals = nlohmann::json::object();
    for (std::size_t k = 0; k < list.totals.size(); ++k) {
      subtotals[std::string(list.totals[k].name)] = sql_value_to_json(row.at(k + 2));
    }
    summary["subtotals"] = std::move(subtotals);
    by_key[*key] = std::move(summary);
  }
  nlohmann::json groups = nlohmann::json::array();
  for (const auto& key : keys) {
    auto it = by_key.find(key);
    if (it != by_key.end()) groups.push_back(it->second);
  }
  result["groups"] = std::move(groups);
  return {};
}

ListOutcome<void> distinct_options(Store& store, const ListQuery& query, std::uint64_t generation,
                                   nlohmann::json& result) {
  nlohmann::json distinct = nlohmann::json::object();
  for (const ListOption* option : query.want.distinct) {
    const std::string key = fmt::format("{}|distinct|{}", query.list->name, option->name);
    auto& cache = store.list_summary_cache();
    auto cached = cache.find(key);
    if (cached != cache.end() && cached->second.generation == generation) {
      distinct[std::string(option->name)] = cached->second.value;
      continue;
    }
    WhereOptions options;
    options.include_view = false;
    options.include_search = false;
    options.include_filters = false;
    SqlFragment where = LQ_TRY(build_list_where(query, options));
    SqlFragment f = LQ_TRY(expand_placeholders(query.context, option->expression));
    SqlFragment sql("SELECT DISTINCT ");
    sql.append(f);
    sql.append(LQ_TRY(build_from_clause(query, {f.text})));
    sql.append(" WHERE ").append(where).append(" AND ");
    sql.append(LQ_TRY(expand_placeholders(query.context, option->expression)));
    sql.append(" <> '' ORDER BY 1");
    nlohmann::json values = nlohmann::json::array();
    for (const auto& row : LQ_TRY(run_fragment_rows(store, sql))) values.push_back(sql_value_to_json(row.at(0)));
    store.list_summary_cache()[key] = ListSummaryEntry{generation, values};
    ++distinct_computed;
    distinct[std::string(option->name)] = std::move(values);
  }
  result["distinct"] = std::move(distinct);
  return {};
}

ListOutcome<CountStatement> count_query(const ListQuery& query) {
  const ListDefinition& list = *query.list;
  WhereOptions options;
  options.plain_company = query.has_active_date_range();
  SqlFragment where = LQ_TRY(build_list_where(query, options));
  CountStatement out;
  SqlFragment select("SELECT COUNT(*)");
  if (query.want.totals) {
    const bool plain = list.join_clause && list.join_marker &&
                       where.text.find(*list.join_marker) == std::string::npos;
    for (const auto& total : list.totals) {
      select.append(", TOTAL(");
      select.append(LQ_TRY(expand_placeholders(query.context, plain ? total.plain_expression : total.full_expression)));
      select.append(")");
    }
    if (plain) out.left_out_join = std::string(*list.join_clause);
  }
  out.statement = select;
  out.statement.append(LQ_TRY(build_from_clause(query, {select.text, where.text})));
  out.statement.append(" WHERE ").append(where);
  out.where = std::move(where);
  return out;
}

}  // namespace tovra::store::list_query
