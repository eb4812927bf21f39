#include "core/store/list_query/fragment.h"

#include <fmt/format.h>

#include <cmath>

#include "core/store/store.h"
#include "core/store/text.h"

namespace tovra::store::list_query {

SqlFragment& SqlFragment::push_value(SqlValue value) {
  text += '?';
  values.push_back(std::move(value));
  return *this;
}

SqlFragment& SqlFragment::append(std::string_view sql) {
  text += sql;
  return *this;
}

SqlFragment& SqlFragment::append(const SqlFragment& other) {
  text += other.text;
  values.insert(values.end(), other.values.begin(), other.values.end());
  return *this;
}

SqlFragment SqlFragment::compared_with(std::string_view op, std::int64_t bound) const {
  SqlFragment out = *this;
  out.text += ' ';
  out.text += op;
  out.text += ' ';
  out.push_value(bound);
  return out;
}

std::string offset_modifier_text(std::int64_t minutes) {
  return fmt::format("{}{} minutes", minutes >= 0 ? "+" : "", minutes);
}

ListOutcome<SqlFragment> expand_placeholders(const PlaceholderContext& context, std::string_view sql_template) {
  SqlFragment out;
  std::size_t pos = 0;
  while (pos < sql_template.size()) {
    const std::size_t open = sql_template.find('{', pos);
    if (open == std::string_view::npos) {
      out.text.append(sql_template.substr(pos));
      break;
    }
    out.text.append(sql_template.substr(pos, open - pos));
    const std::size_t close = sql_template.find('}', open + 1);
    if (close == std::string_view::npos) {
      return std::unexpected(fmt::format("unclosed placeholder in {}", sql_template));
    }
    const std::string_view name = sql_template.substr(open + 1, close - open - 1);
    if (name == "company") {
      out.push_value(context.company_id);
    } else if (name == "off") {
      out.push_value(context.offset_modifier);
    } else if (name.size() > 2 && name.starts_with("p:")) {
      const std::string key(name.substr(2));
      const nlohmann::json* member = nullptr;
      if (context.params.is_object()) {
        auto it = context.params.find(key);
        if (it != context.params.end()) member = &*it;
      }
      if (member != nullptr && member->is_string()) {
        out.push_value(member->get<std::string>());
      } else if (member != nullptr && member->is_number()) {
        out.push_value(member->get<double>());
      } else {
        out.push_value(std::string());
      }
    } else {
      return std::unexpected(fmt::format("unknown placeholder {{{}}}", name));
    }
    pos = close + 1;
  }
  return out;
}

void append_in_list(SqlFragment& fragment, std::span<const std::string> texts) {
  if (texts.size() > 100) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& t : texts) array.push_back(t);
    fragment.append("(SELECT value FROM json_each(");
    fragment.push_value(array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    fragment.append("))");
    return;
  }
  fragment.append("(");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) fragment.append(", ");
    fragment.push_value(texts[i]);
  }
  fragment.append(")");
}

std::string escape_like(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += c;
  }
  return out;
}

ListOutcome<void> bind_fragment(Statement& statement, const SqlFragment& fragment) {
  const int expected = sqlite3_bind_parameter_count(statement.handle());
  if (static_cast<std::size_t>(expected) != fragment.values.size()) {
    return std::unexpected(fmt::format("Wrong number of parameters passed to query. Got {}, needed {}",
                                       fragment.values.size(), expected));
  }
  int index = 0;
  for (const auto& v : fragment.values) statement.bind(++index, v);
  return {};
}

ListOutcome<std::vector<std::vector<SqlValue>>> run_fragment_rows(Store& store, const SqlFragment& fragment) {
  auto prepared = store.connection().cached(fragment.text);
  if (!prepared) return std::unexpected(prepared.error().message);
  Statement& statement = *prepared;
  if (auto bound = bind_fragment(statement, fragment); !bound) return std::unexpected(bound.error());
  std::vector<std::vector<SqlValue>> rows;
  const int columns = statement.column_count();
  while (true) {
    auto step = statement.step();
    if (!step) return std::unexpected(step.error().message);
    if (!*step) break;
    std::vector<SqlValue> row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) row.push_back(statement.column_value(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

nlohmann::json sql_value_to_json(const SqlValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) return nullptr;
    return *d;
  }
  if (const auto* s = std::get_if<std::string>(&value)) return utf8_lossy(*s);
  return nullptr;
}

nlohmann::json cursor_to_json(const std::optional<std::vector<nlohmann::json>>& values) {
  if (!values) return nullptr;
  nlohmann::json array = nlohmann::json::array();
  for (const auto& v : *values) array.push_back(v);
  return array;
}

}  // namespace tovra::store::list_query
