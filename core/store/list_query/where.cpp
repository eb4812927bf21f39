#include "core/store/list_query/where.h"

#include <fmt/format.h>

#include "core/store/text.h"

namespace tovra::store::list_query {
namespace {

bool is_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

ListOutcome<std::optional<SqlFragment>> filter_piece(const ListQuery& query, const ListFilter& filter) {
  const PlaceholderContext& ctx = query.context;
  const ListField& field = *filter.field;
  auto expr = [&]() { return expand_placeholders(ctx, field.expression); };

  if (const auto* choice = std::get_if<ChoiceFilter>(&filter.value)) {
    if (choice->values.empty()) return std::optional<SqlFragment>();
    SqlFragment piece("(");
    piece.append(LQ_TRY(expr()));
    piece.append(" IN ");
    append_in_list(piece, choice->values);
    piece.append(")");
    return piece;
  }
  if (const auto* text = std::get_if<TextFilter>(&filter.value)) {
    if (!text->contains) return std::optional<SqlFragment>();
    const std::string needle = unicode_lower(trim_unicode_whitespace(*text->contains));
    if (needle.empty()) return std::optional<SqlFragment>();
    return std::optional<SqlFragment>(LQ_TRY(text_match_condition(ctx, field.expression, needle)));
  }
  if (const auto* number = std::get_if<NumberFilter>(&filter.value)) {
    std::vector<SqlFragment> parts;
    if (number->min) {
      SqlFragment p = LQ_TRY(expr());
      p.append(" >= ").push_value(*number->min);
      parts.push_back(std::move(p));
    }
    if (number->max) {
      SqlFragment p = LQ_TRY(expr());
      p.append(" <= ").push_value(*number->max);
      parts.push_back(std::move(p));
    }
    if (parts.empty()) return std::optional<SqlFragment>();
    return wrap_and_group(parts);
  }
  if (const auto* range = std::get_if<DateTimeFilter>(&filter.value)) {
    if (field.kind != FieldKind::DateTime || !field.date_column) {
      return std::unexpected(fmt::format("{} is not a date filter", field.name));
    }
    auto date_column = [&]() { return expand_placeholders(ctx, *field.date_column); };
    std::vector<SqlFragment> parts;
    if (range->from) {
      SqlFragment p = LQ_TRY(date_column());
      p.append(" >= ").push_value(range->from->substr(0, 10));
      parts.push_back(std::move(p));
      if (range->from->substr(11, 5) != "00:00") {
        SqlFragment e = LQ_TRY(expr());
        e.append(" >= ").push_value(*range->from);
        parts.push_back(std::move(e));
      }
    }
    if (range->to) {
      if (range->to->substr(11, 5) == "00:00") {
        SqlFragment p = LQ_TRY(date_column());
        p.append(" < ").push_value(range->to->substr(0, 10));
        parts.push_back(std::move(p));
      } else {
        SqlFragment p = LQ_TRY(date_column());
        p.append(" <= ").push_value(range->to->substr(0, 10));
        parts.push_back(std::move(p));
        SqlFragment e = LQ_TRY(expr());
        e.append(" < ").push_value(*range->to);
        parts.push_back(std::move(e));
      }
    }
    if (parts.empty()) return std::optional<SqlFragment>();
    return wrap_and_group(parts);
  }
  const auto& window = std::get<TimeOfDayFilter>(filter.value);
  if (window.from && window.to && *window.to < *window.from) {
    SqlFragment piece("(");
    piece.append(LQ_TRY(expr()).compared_with(">=", *window.from));
    piece.append(" OR ");
    piece.append(LQ_TRY(expr()).compared_with("<=", *window.to));
    piece.append(")");
    return piece;
  }
  std::vector<SqlFragment> parts;
  if (window.from) parts.push_back(LQ_TRY(expr()).compared_with(">=", *window.from));
  if (window.to) parts.push_back(LQ_TRY(expr()).compared_with("<=", *window.to));
  if (parts.empty()) return std::optional<SqlFragment>();
  return wrap_and_group(parts);
}

}  // namespace

SqlFragment wrap_and_group(std::span<const SqlFragment> parts) {
  SqlFragment out("(");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(" AND ");
    out.append(parts[i]);
  }
  out.append(")");
  return out;
}

ListOutcome<SqlFragment> text_match_condition(const PlaceholderContext& context, std::string_view expression,
                                              const std::string& needle) {
  SqlFragment e = LQ_TRY(expand_placeholders(context, expression));
  if (is_ascii(needle) && needle.size() <= 1000) {
    SqlFragment out("(");
    out.append(e).append(" LIKE ").push_value("%" + escape_like(needle) + "%");
    out.append(" ESCAPE '\\')");
    return out;
  }
  SqlFragment out("(instr(tovra_lower(");
  out.append(e).append("), ").push_value(needle);
  out.append(") > 0)");
  return out;
}

ListOutcome<SqlFragment> build_list_where(const ListQuery& query, const WhereOptions& options) {
  SqlFragment where(options.plain_company ? R"(t."company_id" = )" : R"(+t."company_id" = )");
  where.push_value(query.context.company_id);
  where.append(R"( AND t."deleted_at" IS NULL)");

  if (options.include_view && query.view != nullptr) {
    where.append(" AND (");
    where.append(LQ_TRY(expand_placeholders(query.context, query.view->condition)));
    where.append(")");
  }
  if (options.include_search && !query.search.empty()) {
    where.append(" AND ");
    where.append(LQ_TRY(text_match_condition(query.context, query.list->search_expression, query.search)));
  }
  if (options.include_filters) {
    for (const auto& filter : query.filters) {
      if (options.left_out_filter && filter.field->name == *options.left_out_filter) continue;
      auto piece = LQ_TRY(filter_piece(query, filter));
      if (!piece) continue;
      where.append(" AND ");
      where.append(*piece);
    }
  }
  return where;
}

ListOutcome<SqlFragment> build_from_clause(const ListQuery& query, std::initializer_list<std::string_view> texts) {
  SqlFragment from(fmt::format(" FROM \"{}\" t", query.list->base_table));
  const ListDefinition& list = *query.list;
  if (list.join_clause && list.join_marker) {
    for (std::string_view text : texts) {
      if (text.find(*list.join_marker) != std::string_view::npos) {
        from.append(" LEFT JOIN ");
        from.append(LQ_TRY(expand_placeholders(query.context, *list.join_clause)));
        break;
      }
    }
  }
  return from;
}

}  // namespace tovra::store::list_query
