#include "core/store/search.h"

#include "core/store/search_text.h"
#include "core/store/store.h"
#include "core/store/text.h"

namespace tovra::store {
namespace {

struct SearchSource {
  std::string_view table;
  std::string_view entity_type;
  std::string_view name_column;
  std::vector<std::string_view> secondary;
  std::vector<std::string_view> tertiary;
};

const std::vector<SearchSource>& search_catalogue() {
  static const std::vector<SearchSource> catalogue = {
      {"products", "product", "name", {"sku", "barcode", "brand", "category"}, {"description"}},
      {"customers", "customer", "name", {"contact_name", "phone", "email"}, {"billing_address"}},
      {"suppliers", "supplier", "name", {"contact", "phone", "email"}, {"address"}},
  };
  return catalogue;
}

// coalesce(<prefix><column>, '') joined with " || ' ' || ".
std::string joined_columns(const std::vector<std::string_view>& columns, std::string_view prefix) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += " || ' ' || ";
    out += "coalesce(";
    out += prefix;
    out += columns[i];
    out += ", '')";
  }
  return out;
}

std::string sql_text_constant(std::string_view text) {
  // Only fixed catalogue words reach here; quoted all the same.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += "'";
  return out;
}

// The six values of one index row, read from the row named by `prefix`
// ("new." in triggers, "" when re-filling from the table).
std::string index_row_values(const SearchSource& source, std::string_view prefix) {
  std::string out = sql_text_constant(source.entity_type);
  out += ", ";
  out += prefix;
  out += "id, ";
  out += prefix;
  out += "company_id, ";
  out += prefix;
  out += source.name_column;
  out += ", ";
  out += joined_columns(source.secondary, prefix);
  out += ", ";
  out += joined_columns(source.tertiary, prefix);
  return out;
}

constexpr std::string_view kIndexColumns =
    "workspace_search(entity_type, entity_id, company_id, name, secondary, tertiary)";

std::string delete_index_rows(const SearchSource& source) {
  return "DELETE FROM workspace_search WHERE entity_type = " + sql_text_constant(source.entity_type) +
         " AND entity_id = old.id;";
}

std::vector<TriggerDefinition> source_triggers(const SearchSource& source) {
  const std::string table(source.table);
  std::vector<TriggerDefinition> out;
  out.push_back({table + "_search_insert",
                 "AFTER INSERT ON " + table + " WHEN new.deleted_at IS NULL BEGIN INSERT INTO " +
                     std::string(kIndexColumns) + " VALUES (" + index_row_values(source, "new.") + "); END"});
  out.push_back({table + "_search_delete",
                 "AFTER DELETE ON " + table + " BEGIN " + delete_index_rows(source) + " END"});
  out.push_back({table + "_search_update",
                 "AFTER UPDATE ON " + table + " BEGIN " + delete_index_rows(source) + " INSERT INTO " +
                     std::string(kIndexColumns) + " SELECT " + index_row_values(source, "new.") +
                     " WHERE new.deleted_at IS NULL; END"});
  return out;
}

// The text without Unicode white space at both ends, in full Unicode lower case.
std::string trimmed_lower(std::string_view text) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (trimmed.empty()) return {};
  return unicode_lower(trimmed);
}

}  // namespace

std::vector<TriggerDefinition> workspace_search_triggers() {
  std::vector<TriggerDefinition> triggers;
  for (const SearchSource& source : search_catalogue()) {
    for (TriggerDefinition& trigger : source_triggers(source)) triggers.push_back(std::move(trigger));
  }
  return triggers;
}

SqliteResult<void> ensure_workspace_search_index(Connection& connection) {
  TOVRA_TRY(connection.exec(
      "CREATE VIRTUAL TABLE IF NOT EXISTS workspace_search USING fts5(entity_type UNINDEXED, entity_id "
      "UNINDEXED, "
      "company_id UNINDEXED, name, secondary, tertiary, tokenize = 'unicode61 remove_diacritics 2')"));
  for (const TriggerDefinition& trigger : workspace_search_triggers()) {
    TOVRA_TRY(connection.exec(create_trigger_sql(trigger)));
  }
  TOVRA_TRY(connection.exec("DELETE FROM workspace_search"));
  for (const SearchSource& source : search_catalogue()) {
    TOVRA_TRY(connection.exec("INSERT INTO " + std::string(kIndexColumns) + " SELECT " +
                              index_row_values(source, "") + " FROM " + std::string(source.table) +
                              " WHERE deleted_at IS NULL"));
  }
  return {};
}

std::string workspace_search_match_expression(std::string_view lowered_query) {
  std::string expression;
  for (std::string_view piece : search_words(lowered_query)) {
    if (!expression.empty()) expression += " AND ";
    expression += '"';
    for (char c : piece) {
      if (c == '"') expression += '"';
      expression += c;
    }
    expression += "\"*";
  }
  return expression;
}

std::string workspace_search_like_pattern(std::string_view lowered_query) {
  std::string pattern = "%";
  for (char c : lowered_query) {
    if (c == '\\' || c == '%' || c == '_') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

StoreResult<std::vector<std::string>> query_workspace_search(Connection& connection,
                                                             std::string_view entity_type,
                                                             std::string_view company_id,
                                                             std::string_view query) {
  if (auto refused = search_text_refusal(query, "The search text")) {
    return std::unexpected(store_error_from_string(std::move(*refused)));
  }
  const std::string lowered = trimmed_lower(query);
  if (lowered.empty()) return std::vector<std::string>{};
  const std::string expression = workspace_search_match_expression(lowered);
  const std::string pattern = workspace_search_like_pattern(lowered);
  auto statement = TOVRA_TRY(connection.cached(
      "SELECT DISTINCT entity_id FROM ("
      "SELECT entity_id FROM workspace_search WHERE workspace_search MATCH ? AND entity_type = ? AND "
      "company_id = ? "
      "UNION ALL "
      "SELECT entity_id FROM workspace_search WHERE entity_type = ? AND company_id = ? AND ("
      "tovra_lower(name) LIKE ? ESCAPE '\\' OR tovra_lower(secondary) LIKE ? ESCAPE '\\' OR "
      "tovra_lower(tertiary) LIKE ? "
      "ESCAPE '\\'))"));
  statement.bind_all(expression, entity_type, company_id, entity_type, company_id, pattern, pattern, pattern);
  std::vector<std::string> ids;
  while (TOVRA_TRY(statement.step())) {
    if (statement.column_type(0) == SQLITE_NULL) {
      return std::unexpected(StoreError(sqlite_error(SQLITE_MISMATCH, "search index row without a text id")));
    }
    ids.push_back(statement.column_text(0));
  }
  return ids;
}

StoreResult<std::vector<std::string>> search_entities(Store& store, std::string_view entity_type,
                                                      std::string_view query) {
  return query_workspace_search(store.connection(), entity_type, store.company_id(), query);
}

}  // namespace tovra::store
