#include "core/store/list_query/keyset.h"

#include <fmt/format.h>

#include <limits>

#include "core/store/schema.h"
#include "core/store/store.h"

namespace tovra::store::list_query {
namespace {

// True when the key template is a NOT NULL column of the base table, bare
// (t."col") or lower-cased (lower(t."col")): such keys need no stand-in, and
// keeping them bare lets SQLite seek an index that follows them.
bool never_null(const ListDefinition& list, std::string_view key) {
  if (key == list.id_expression || key == list.rowid_expression) return true;
  std::string_view inner = key;
  if (inner.starts_with("lower(") && inner.ends_with(")")) inner = inner.substr(6, inner.size() - 7);
  if (!inner.starts_with("t.\"") || !inner.ends_with("\"") || inner.size() < 5) return false;
  const std::string_view column = inner.substr(3, inner.size() - 4);
  if (column.find('"') != std::string_view::npos) return false;
  const TableDescriptor* table = schema_table_by_name(list.base_table);
  if (table == nullptr) return false;
  const ColumnDescriptor* c = table->column(column);
  return c != nullptr && !c->nullable;
}

}  // namespace

std::vector<std::string> order_keys(const ListQuery& query) {
  const ListDefinition& list = *query.list;
  std::vector<std::string> keys;
  if (query.sort == nullptr) {
    keys.emplace_back(list.rowid_expression);
    return keys;
  }
  for (std::string_view e : query.sort->expressions) {
    if (never_null(list, e)) {
      keys.emplace_back(e);
    } else {
      keys.push_back(fmt::format("IFNULL({}, {})", e, kNullKeyStandIn));
    }
  }
  keys.emplace_back(list.id_expression);
  return keys;
}

bool keys_descending(const ListQuery& query) {
  return query.sort != nullptr && query.direction == SortDirection::Descending;
}

ListOutcome<SqlFragment> keys_text(const PlaceholderContext& context, std::span<const std::string> keys) {
  SqlFragment out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out.append(", ");
    out.append(LQ_TRY(expand_placeholders(context, keys[i])));
  }
  return out;
}

bool can_use_row_lookup(const ListQuery& query, std::initializer_list<std::string_view> texts) {
  const ListDefinition& list = *query.list;
  if (!list.join_row_lookup || !list.join_marker) return false;
  for (std::string_view text : texts) {
    if (text.find(*list.join_marker) != std::string_view::npos) return false;
  }
  if (query.grouping != nullptr && query.grouping->expression.find(*list.join_marker) != std::string_view::npos) {
    return false;
  }
  return true;
}

bool can_use_row_lookup(const ListQuery& query, std::string_view where, std::span<const std::string> keys) {
  if (!can_use_row_lookup(query, {where})) return false;
  for (const auto& key : keys) {
    if (key.find(*query.list->join_marker) != std::string::npos) return false;
  }
  return true;
}

ListOutcome<SqlFragment> list_select_columns(const ListQuery& query, std::span<const std::string> keys,
                                             bool row_lookup) {
  const ListDefinition& list = *query.list;
  SqlFragment out("t.*");
  for (std::size_t n = 0; n < list.facts.size(); ++n) {
    out.append(", ");
    std::string fact(list.facts[n].expression);
    if (row_lookup && list.join_marker && list.join_row_lookup) {
      const std::string marker(*list.join_marker);
      for (std::size_t at = fact.find(marker); at != std::string::npos; at = fact.find(marker, at)) {
        fact.replace(at, marker.size(), *list.join_row_lookup);
        at += list.join_row_lookup->size();
      }
    }
    out.append(LQ_TRY(expand_placeholders(query.context, fact)));
    out.append(fmt::format(" AS lq_f{}", n));
  }
  for (std::size_t n = 0; n < keys.size(); ++n) {
    out.append(", ");
    out.append(LQ_TRY(expand_placeholders(query.context, keys[n])));
    out.append(fmt::format(" AS lq_k{}", n));
  }
  if (query.grouping != nullptr) {
    out.append(", ");
    out.append(LQ_TRY(expand_placeholders(query.context, query.grouping->expression)));
    out.append(" AS lq_g");
  } else {
    out.append(", NULL AS lq_g");
  }
  return out;
}

SqlFragment keyset_condition(const SqlFragment& keys, bool descending, std::span<const SqlValue> cursor,
                             bool backward) {
  SqlFragment out(" AND (");
  out.append(keys);
  out.append(backward == descending ? ") > (" : ") < (");
  for (std::size_t i = 0; i < cursor.size(); ++i) {
    if (i > 0) out.append(", ");
    out.push_value(cursor[i]);
  }
  out.append(")");
  return out;
}

ListOutcome<std::vector<SqlValue>> cursor_values(const nlohmann::json& cursor, std::size_t key_count) {
  std::vector<SqlValue> values;
  for (const auto& v : cursor) {
    if (v.is_null()) {
      values.emplace_back(nullptr);
    } else if (v.is_boolean()) {
      values.emplace_back(static_cast<std::int64_t>(v.get<bool>() ? 1 : 0));
    } else if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        values.emplace_back(static_cast<std::int64_t>(u));
      } else {
        values.emplace_back(static_cast<double>(u));
      }
    } else if (v.is_number_integer()) {
      values.emplace_back(v.get<std::int64_t>());
    } else if (v.is_number()) {
      values.emplace_back(v.get<double>());
    } else if (v.is_string()) {
      values.emplace_back(v.get<std::string>());
    } else {
      return std::unexpected("a cursor holds plain values");
    }
  }
  if (values.size() != key_count) return std::unexpected("the cursor does not match the sort");
  return values;
}

ListOutcome<nlohmann::json> neighbour_row(Store& store, const SqlFragment& from, const SqlFragment& where,
                                          const PlaceholderContext& context, std::span<const std::string> keys,
                                          bool descending, std::span<const SqlValue> cursor, bool backward) {
  SqlFragment sql(R"(SELECT t."id")");
  sql.append(from).append(" WHERE ").append(where);
  sql.append(keyset_condition(LQ_TRY(keys_text(context, keys)), descending, cursor, backward));
  sql.append(" ORDER BY ");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) sql.append(", ");
    sql.append(LQ_TRY(expand_placeholders(context, keys[i])));
    sql.append(backward == descending ? " ASC" : " DESC");
  }
  sql.append(" LIMIT 1");
  auto rows = LQ_TRY(run_fragment_rows(store, sql));
  if (rows.empty() || rows.front().empty()) return nlohmann::json(nullptr);
  return sql_value_to_json(rows.front().front());
}

ListOutcome<std::int64_t> count_rows_query(Store& store, const SqlFragment& from, const SqlFragment& where,
                                           const std::optional<SqlFragment>& extra) {
  SqlFragment sql("SELECT COUNT(*)");
  sql.append(from).append(" WHERE ").append(where);
  if (extra) sql.append(*extra);
  auto rows = LQ_TRY(run_fragment_rows(store, sql));
  if (rows.empty() || rows.front().empty()) return 0;
  if (const auto* n = std::get_if<std::int64_t>(&rows.front().front())) return *n;
  return 0;
}

}  // namespace tovra::store::list_query
