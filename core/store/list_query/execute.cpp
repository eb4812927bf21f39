#include "core/store/list_query/execute.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/store/list_query/decode.h"
#include "core/store/list_query/keyset.h"
#include "core/store/list_query/request.h"
#include "core/store/list_query/summaries.h"
#include "core/store/list_query/where.h"
#include "core/store/store.h"

namespace tovra::store::list_query {
namespace {

using nlohmann::json;

// A grouping whose rows are not contiguous in the page's order, or collapsed
// groups, need the numbered (offset) statement; otherwise pages go by keyset.
bool pages_by_keyset(const ListQuery& q) {
  if (!q.collapsed.empty()) return false;
  if (q.grouping == nullptr) return true;
  return q.sort != nullptr && q.grouping->sort.has_value() && *q.grouping->sort == q.sort->name;
}

const char* direction_word(bool descending) { return descending ? "DESC" : "ASC"; }

std::int64_t as_int64(std::uint64_t v) {
  return v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
             ? std::numeric_limits<std::int64_t>::max()
             : static_cast<std::int64_t>(v);
}

ListOutcome<SqlFragment> expand(const ListQuery& q, std::string_view sql_template) {
  return expand_placeholders(q.context, sql_template);
}

ListOutcome<SqlFragment> order_text(const ListQuery& q, std::span<const std::string> keys, bool descending) {
  SqlFragment out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out.append(", ");
    out.append(LQ_TRY(expand(q, keys[i])));
    out.append(" ").append(direction_word(descending));
  }
  return out;
}

ListOutcome<SqlFragment> group_key_text(const ListQuery& q) {
  if (q.grouping == nullptr) return SqlFragment("''");
  return expand(q, q.grouping->expression);
}

// The numbered rows of the list: m (row id, group key, position in sort
// order) and f (each group's first position). Group keys are matched with IS,
// and only a non-NULL key can be collapsed, so rows without a key form a group
// of their own instead of vanishing from the page.
ListOutcome<SqlFragment> numbered_rows(const ListQuery& q, const SqlFragment& where, std::span<const std::string> keys,
                                       bool descending) {
  SqlFragment group = LQ_TRY(group_key_text(q));
  SqlFragment order = LQ_TRY(order_text(q, keys, descending));
  SqlFragment from = LQ_TRY(build_from_clause(q, {group.text, order.text, where.text}));
  SqlFragment sql(R"(WITH m AS (SELECT t."id" AS lq_id, )");
  sql.append(group).append(" AS lq_gk, ROW_NUMBER() OVER (ORDER BY ").append(order).append(") AS lq_pos");
  sql.append(from).append(" WHERE ").append(where);
  sql.append("), f AS (SELECT lq_gk AS lq_fg, MIN(lq_pos) AS lq_gpos FROM m GROUP BY lq_gk)");
  return sql;
}

void put_page(json& result, std::string_view paged_by, const ListQuery& q, DecodedRows& page, bool with_cursors) {
  result["paged_by"] = std::string(paged_by);
  result["offset"] = q.page.offset;
  if (with_cursors) {
    result["first_cursor"] = page.cursors.empty() ? json(nullptr) : cursor_to_json(page.cursors.front());
    result["last_cursor"] = page.cursors.empty() ? json(nullptr) : cursor_to_json(page.cursors.back());
  }
  result["rows"] = json(std::move(page.rows));
  result["facts"] = json(std::move(page.facts));
  result["keys"] = json(std::move(page.keys));
  json stubs = json::array();
  for (bool s : page.stubs) stubs.push_back(s);
  result["stubs"] = std::move(stubs);
}

ListOutcome<void> keyset_page(Store& store, const ListQuery& q, json& result) {
  WhereOptions options;
  options.plain_company = q.search.empty() || q.has_active_date_range();
  SqlFragment where = LQ_TRY(build_list_where(q, options));
  const auto keys = order_keys(q);
  SqlFragment select = LQ_TRY(list_select_columns(q, keys, can_use_row_lookup(q, where.text, keys)));
  SqlFragment from = LQ_TRY(build_from_clause(q, {select.text, where.text}));

  bool descending = keys_descending(q);
  bool reversed = false;
  std::optional<std::vector<SqlValue>> cursor;
  if (q.page.after) {
    cursor = LQ_TRY(cursor_values(*q.page.after, keys.size()));
  } else if (q.page.before) {
    cursor = LQ_TRY(cursor_values(*q.page.before, keys.size()));
    descending = !descending;
    reversed = true;
  }

  SqlFragment sql("SELECT ");
  sql.append(select).append(from).append(" WHERE ").append(where);
  if (cursor) sql.append(keyset_condition(LQ_TRY(keys_text(q.context, keys)), descending, *cursor, false));
  sql.append(" ORDER BY ");
  for (std::size_t n = 0; n < keys.size(); ++n) {
    if (n > 0) sql.append(", ");
    sql.append(fmt::format("lq_k{} {}", n, direction_word(descending)));
  }
  sql.append(" LIMIT ").push_value(as_int64(q.page.size));
  if (!cursor) sql.append(" OFFSET ").push_value(as_int64(q.page.offset));

  DecodedRows page = LQ_TRY(decode_list_rows(store, q, sql, keys.size()));
  if (reversed) page.reverse();
  put_page(result, "keyset", q, page, true);
  return {};
}

ListOutcome<void> grouped_page(Store& store, const ListQuery& q, json& result) {
  WhereOptions options;
  options.plain_company = q.has_active_date_range();
  SqlFragment where = LQ_TRY(build_list_where(q, options));
  const auto keys = order_keys(q);
  const bool descending = keys_descending(q);
  SqlFragment select = LQ_TRY(list_select_columns(q, keys, can_use_row_lookup(q, {}) && [&] {
    for (const auto& key : keys) {
      if (key.find(*q.list->join_marker) != std::string::npos) return false;
    }
    return true;
  }()));

  SqlFragment sql = LQ_TRY(numbered_rows(q, where, keys, descending));
  sql.append(", p AS (SELECT m.lq_id, m.lq_pos, f.lq_gpos FROM m JOIN f ON f.lq_fg IS m.lq_gk");
  if (!q.collapsed.empty()) {
    sql.append(" WHERE NOT (m.lq_gk IS NOT NULL AND m.lq_gk IN ");
    append_in_list(sql, q.collapsed);
    sql.append(" AND m.lq_pos <> f.lq_gpos)");
  }
  sql.append(" ORDER BY f.lq_gpos, m.lq_pos LIMIT ").push_value(as_int64(q.page.size));
  sql.append(" OFFSET ").push_value(as_int64(q.page.offset));
  sql.append(") SELECT ").append(select);
  sql.append(fmt::format(R"( FROM p JOIN {} t ON t."id" = p.lq_id)", quote_identifier(q.list->base_table)));
  const ListDefinition& list = *q.list;
  if (list.join_clause && list.join_marker && select.text.find(*list.join_marker) != std::string::npos) {
    sql.append(" LEFT JOIN ").append(LQ_TRY(expand(q, *list.join_clause)));
  }
  sql.append(" ORDER BY p.lq_gpos, p.lq_pos");

  DecodedRows page = LQ_TRY(decode_list_rows(store, q, sql, keys.size()));
  put_page(result, "offset", q, page, false);
  return {};
}

ListOutcome<void> ids_request(Store& store, const ListQuery& q, json& result) {
  SqlFragment select = LQ_TRY(list_select_columns(q, {}, can_use_row_lookup(q, {})));
  WhereOptions options;
  options.include_view = false;
  options.include_search = false;
  options.include_filters = false;
  SqlFragment where = LQ_TRY(build_list_where(q, options));
  where.append(R"( AND t."id" IN )");
  append_in_list(where, *q.ids);
  SqlFragment sql("SELECT ");
  sql.append(select).append(LQ_TRY(build_from_clause(q, {select.text}))).append(" WHERE ").append(where);
  DecodedRows page = LQ_TRY(decode_list_rows(store, q, sql, 0));
  result["rows"] = json(std::move(page.rows));
  result["facts"] = json(std::move(page.facts));
  return {};
}

ListOutcome<void> neighbours_request(Store& store, const ListQuery& q, const std::string& row_id, json& result) {
  WhereOptions options;
  options.plain_company = q.has_active_date_range();
  SqlFragment where = LQ_TRY(build_list_where(q, options));
  const auto keys = order_keys(q);
  const bool descending = keys_descending(q);
  result["previous"] = nullptr;
  result["next"] = nullptr;
  result["position"] = nullptr;
  result["count"] = nullptr;

  if (pages_by_keyset(q) && q.search.empty()) {
    SqlFragment keys_sql = LQ_TRY(keys_text(q.context, keys));
    SqlFragment from = LQ_TRY(build_from_clause(q, {keys_sql.text, where.text}));
    SqlFragment anchor("SELECT ");
    anchor.append(keys_sql).append(from).append(" WHERE ").append(where);
    anchor.append(R"( AND t."id" = )").push_value(row_id);
    auto rows = LQ_TRY(run_fragment_rows(store, anchor));
    if (rows.empty()) return {};
    const std::vector<SqlValue>& at = rows.front();
    result["previous"] = LQ_TRY(neighbour_row(store, from, where, q.context, keys, descending, at, true));
    result["next"] = LQ_TRY(neighbour_row(store, from, where, q.context, keys, descending, at, false));
    const std::int64_t before =
        LQ_TRY(count_rows_query(store, from, where, keyset_condition(keys_sql, descending, at, true)));
    result["position"] = before + 1;
    result["count"] = LQ_TRY(count_rows_query(store, from, where, std::nullopt));
    return {};
  }

  SqlFragment sql = LQ_TRY(numbered_rows(q, where, keys, descending));
  sql.append(
      ", o AS (SELECT m.lq_id AS lq_id, ROW_NUMBER() OVER (ORDER BY f.lq_gpos, m.lq_pos) AS lq_n FROM m JOIN f ON "
      "f.lq_fg IS m.lq_gk), me AS (SELECT lq_n FROM o WHERE lq_id = ");
  sql.push_value(row_id);
  sql.append(
      ") SELECT (SELECT lq_id FROM o WHERE lq_n = me.lq_n - 1), (SELECT lq_id FROM o WHERE lq_n = me.lq_n + 1), "
      "me.lq_n, (SELECT COUNT(*) FROM o) FROM me");
  auto rows = LQ_TRY(run_fragment_rows(store, sql));
  if (rows.empty() || rows.front().size() < 4) return {};
  result["previous"] = sql_value_to_json(rows.front()[0]);
  result["next"] = sql_value_to_json(rows.front()[1]);
  result["position"] = sql_value_to_json(rows.front()[2]);
  result["count"] = sql_value_to_json(rows.front()[3]);
  return {};
}

double as_real(const SqlValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return 0.0;
}

ListOutcome<void> counts(Store& store, const ListQuery& q, json& result) {
  const ListDefinition& list = *q.list;
  CountStatement count = LQ_TRY(count_query(q));
  auto rows = LQ_TRY(run_fragment_rows(store, count.statement));
  std::int64_t total = 0;
  if (!rows.empty() && !rows.front().empty()) {
    if (const auto* n = std::get_if<std::int64_t>(&rows.front().front())) total = *n;
  }
  result["total"] = total;

  if (q.want.totals) {
    std::vector<double> sums(list.totals.size(), 0.0);
    for (std::size_t k = 0; k < sums.size() && !rows.empty() && k + 1 < rows.front().size(); ++k) {
      sums[k] = as_real(rows.front()[k + 1]);
    }
    if (count.left_out_join) {
      // Refunds lower the figures: add the difference between the full and
      // the plain expressions over only the orders that have refunds.
      SqlFragment fix("SELECT 0");
      for (const auto& t : list.totals) {
        fix.append(", TOTAL((").append(LQ_TRY(expand(q, t.full_expression)));
        fix.append(") - (").append(LQ_TRY(expand(q, t.plain_expression))).append("))");
      }
      fix.append(fmt::format(" FROM {} t JOIN ", quote_identifier(list.base_table)));
      fix.append(LQ_TRY(expand(q, *count.left_out_join)));
      fix.append(" WHERE ").append(count.where);
      auto fixed = LQ_TRY(run_fragment_rows(store, fix));
      if (!fixed.empty()) {
        for (std::size_t k = 0; k < sums.size() && k + 1 < fixed.front().size(); ++k) {
          if (const auto* d = std::get_if<double>(&fixed.front()[k + 1])) sums[k] += *d;
        }
      }
    }
    json totals = json::object();
    for (std::size_t k = 0; k < sums.size(); ++k) totals[std::string(list.totals[k].name)] = sums[k];
    result["totals"] = std::move(totals);
  }

  std::int64_t slots = total;
  if (q.grouping != nullptr && !q.collapsed.empty()) {
    SqlFragment g = LQ_TRY(expand(q, q.grouping->expression));
    SqlFragment select("SELECT COUNT(*) - COUNT(DISTINCT ");
    select.append(g).append(")");
    SqlFragment sql = select;
    sql.append(LQ_TRY(build_from_clause(q, {select.text, count.where.text})));
    sql.append(" WHERE ").append(count.where).append(" AND ").append(LQ_TRY(expand(q, q.grouping->expression)));
    sql.append(" IN ");
    append_in_list(sql, q.collapsed);
    auto hidden = LQ_TRY(run_fragment_rows(store, sql));
    if (!hidden.empty() && !hidden.front().empty()) {
      if (const auto* n = std::get_if<std::int64_t>(&hidden.front().front())) slots = total - *n;
    }
  }
  result["slots"] = slots;
  return {};
}

std::int64_t count_to_integer(const SqlValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    if (std::isnan(*d)) return 0;
    if (*d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (*d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(*d);
  }
  return 0;
}

ListOutcome<void> view_counts(Store& store, const ListQuery& q, std::uint64_t generation, json& result) {
  const ListDefinition& list = *q.list;
  const std::string key = fmt::format("{}|views|{}", list.name, q.params.dump(-1, ' ', false, json::error_handler_t::replace));
  json value;
  auto& cache = store.list_summary_cache();
  if (auto it = cache.find(key); it != cache.end() && it->second.generation == generation) {
    value = it->second.value;
  } else {
    SqlFragment select("SELECT COUNT(*)");
    for (const auto& view : list.views) {
      select.append(", TOTAL(CASE WHEN (").append(LQ_TRY(expand(q, view.condition))).append(") THEN 1 ELSE 0 END)");
    }
    WhereOptions options;
    options.include_view = false;
    options.include_search = false;
    options.include_filters = false;
    SqlFragment where = LQ_TRY(build_list_where(q, options));
    SqlFragment sql = select;
    sql.append(LQ_TRY(build_from_clause(q, {select.text}))).append(" WHERE ").append(where);
    auto rows = LQ_TRY(run_fragment_rows(store, sql));
    value = json::object();
    json views = json::object();
    const std::vector<SqlValue> empty;
    const std::vector<SqlValue>& row = rows.empty() ? empty : rows.front();
    value["all"] = row.empty() ? 0 : count_to_integer(row[0]);
    for (std::size_t n = 0; n < list.views.size(); ++n) {
      views[std::string(list.views[n].name)] = n + 1 < row.size() ? count_to_integer(row[n + 1]) : 0;
    }
    value["views"] = std::move(views);
    store.list_summary_cache()[key] = ListSummaryEntry{generation, value};
    note_view_count_recomputation();
  }
  result["all"] = value["all"];
  result["view_counts"] = value["views"];
  return {};
}

}  // namespace

std::uint64_t list_generation(Store& store, const ListDefinition& list) {
  std::uint64_t sum = 0;
  const auto& counts = store.table_change_counts();
  for (std::string_view table : list.watched_tables) {
    auto it = counts.find(std::string(table));
    if (it != counts.end()) sum += it->second;
  }
  return sum;
}

ListOutcome<json> run_list_query(Store& store, const json& request, std::span<const ListDefinition> catalogue) {
  ListQuery q = LQ_TRY(parse_list_request(request, store.company_id(), catalogue));
  const std::uint64_t generation = list_generation(store, *q.list);

  json result = json::object();
  result["token"] = request.is_object() && request.contains("token") ? request["token"] : json(nullptr);
  result["generation"] = generation;

  if (q.ids) {
    LQ_TRY(ids_request(store, q, result));
    return result;
  }
  if (request.is_object() && request.contains("neighbours_of") && !request["neighbours_of"].is_null()) {
    const json& of = request["neighbours_of"];
    if (!of.is_string()) return std::unexpected("neighbours_of must be an id");
    LQ_TRY(neighbours_request(store, q, of.get<std::string>(), result));
    return result;
  }
  if (q.want.rows) {
    if (pages_by_keyset(q)) {
      LQ_TRY(keyset_page(store, q, result));
    } else {
      LQ_TRY(grouped_page(store, q, result));
    }
  }
  if (q.want.total || q.want.totals) LQ_TRY(counts(store, q, result));
  if (q.want.groups && q.want.rows) LQ_TRY(group_summaries(store, q, result));
  if (q.want.view_counts) LQ_TRY(view_counts(store, q, generation, result));
  if (!q.want.facets.empty()) LQ_TRY(facet_counts(store, q, result));
  if (!q.want.distinct.empty()) LQ_TRY(distinct_options(store, q, generation, result));
  return result;
}

}  // namespace tovra::store::list_query
