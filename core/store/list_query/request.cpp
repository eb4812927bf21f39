#include "core/store/list_query/request.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/store/search_text.h"
#include "core/store/text.h"

namespace tovra::store::list_query {
namespace {

using nlohmann::json;

// The member `key` of `object`, or nullptr when absent, null or not an object.
const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// A non-negative integer that fits 64 bits; nullopt for anything else.
std::optional<std::uint64_t> non_negative_integer(const json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    if (v >= 0) return static_cast<std::uint64_t>(v);
  }
  return std::nullopt;
}

std::int64_t saturating_truncate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

ListOutcome<std::optional<json>> read_cursor(const json& page, std::string_view key) {
  const json* value = member(page, key);
  if (value == nullptr) return std::optional<json>();
  if (!value->is_array()) return std::unexpected(fmt::format("page.{} must be a cursor", key));
  return std::optional<json>(*value);
}

}  // namespace

bool ListQuery::has_active_date_range() const {
  for (const auto& f : filters) {
    if (const auto* d = std::get_if<DateTimeFilter>(&f.value)) {
      if (f.field->kind == FieldKind::DateTime && (d->from || d->to)) return true;
    }
  }
  return false;
}

ListOutcome<std::vector<std::string>> read_text_list(const json* value, std::string_view key) {
  std::vector<std::string> out;
  if (value == nullptr || value->is_null()) return out;
  if (!value->is_array()) return std::unexpected(fmt::format("{} must be a list of text", key));
  for (const auto& element : *value) {
    if (!element.is_string()) return std::unexpected(fmt::format("{} must be a list of text", key));
    out.push_back(element.get<std::string>());
  }
  return out;
}

ListOutcome<std::optional<std::string>> check_minute_text(std::string_view field,
                                                          const std::optional<std::string>& text) {
  if (!text) return std::optional<std::string>();
  const std::string& t = *text;
  bool ok = t.size() == 16;
  for (std::size_t i = 0; ok && i < 16; ++i) {
    const char c = t[i];
    switch (i) {
      case 4:
      case 7:
        ok = c == '-';
        break;
      case 10:
        ok = c == 'T';
        break;
      case 13:
        ok = c == ':';
        break;
      default:
        ok = c >= '0' && c <= '9';
    }
  }
  if (!ok) return std::unexpected(fmt::format("{} must be YYYY-MM-DDTHH:MM, not {}", field, t));
  return text;
}

ListOutcome<FilterValue> parse_filter_value(const ListField& field, const json& value) {
  const std::string_view name = field.name;
  switch (field.kind) {
    case FieldKind::Choice: {
      const json* any = member(value, "any");
      if (any != nullptr && !any->is_array()) return std::unexpected(fmt::format("{} must be a list of text", name));
      auto values = read_text_list(any, name);
      if (!values) return std::unexpected(values.error());
      return ChoiceFilter{std::move(*values)};
    }
    case FieldKind::Text: {
      TextFilter out;
      if (const json* contains = member(value, "contains")) {
        if (!contains->is_string()) return std::unexpected(fmt::format("{} must be text", name));
        if (auto refused = search_text_refusal(contains->get_ref<const std::string&>(),
                                               fmt::format("The text to find in {}", name))) {
          return std::unexpected(std::move(*refused));
        }
        out.contains = contains->get<std::string>();
      }
      return out;
    }
    case FieldKind::Number: {
      NumberFilter out;
      for (auto [key, slot] : {std::pair{"min", &out.min}, std::pair{"max", &out.max}}) {
        if (const json* bound = member(value, key)) {
          if (!bound->is_number()) return std::unexpected(fmt::format("{} must be a number", name));
          *slot = bound->get<double>();
        }
      }
      return out;
    }
    case FieldKind::DateTime: {
      DateTimeFilter out;
      for (auto [key, slot] : {std::pair{"from", &out.from}, std::pair{"to", &out.to}}) {
        if (const json* bound = member(value, key)) {
          if (!bound->is_string()) return std::unexpected(fmt::format("{} must be text", name));
          auto checked = check_minute_text(name, bound->get<std::string>());
          if (!checked) return std::unexpected(checked.error());
          *slot = std::move(*checked);
        }
      }
      return out;
    }
    case FieldKind::TimeOfDay: {
      TimeOfDayFilter out;
      for (auto [key, slot] : {std::pair{"from", &out.from}, std::pair{"to", &out.to}}) {
        if (const json* bound = member(value, key)) {
          if (!bound->is_number()) return std::unexpected(fmt::format("{} must be a number", name));
          *slot = saturating_truncate(bound->get<double>());
        }
      }
      return out;
    }
  }
  return std::unexpected(fmt::format("{} must be text", name));
}

ListOutcome<ListQuery> parse_list_request(const json& request, std::string_view company_id,
                                          std::span<const ListDefinition> catalogue) {
  ListQuery q;

  // "list"
  const json* list_name = member(request, "list");
  if (list_name == nullptr || !list_name->is_string()) return std::unexpected("the request names no list");
  const std::string name = list_name->get<std::string>();
  q.list = find_list(catalogue, name);
  if (q.list == nullptr) return std::unexpected(fmt::format("no list named {}", name));
  const ListDefinition& list = *q.list;

  // "view"
  if (const json* view = member(request, "view")) {
    if (!view->is_string()) return std::unexpected("view must be text");
    const std::string view_name = view->get<std::string>();
    q.view = list.view(view_name);
    if (q.view == nullptr) return std::unexpected(fmt::format("{} has no view {}", list.name, view_name));
  }

  // "filters": members come in ascending byte order of their keys.
  if (const json* filters = member(request, "filters"); filters != nullptr && filters->is_object()) {
    for (const auto& [key, value] : filters->items()) {
      const ListField* field = list.field(key);
      if (field == nullptr) return std::unexpected(fmt::format("{} has no filter {}", list.name, key));
      auto parsed = parse_filter_value(*field, value);
      if (!parsed) return std::unexpected(parsed.error());
      q.filters.push_back({field, std::move(*parsed)});
    }
  }

  // "sort"
  if (const json* sort = member(request, "sort")) {
    const json* field = member(*sort, "field");
    if (field == nullptr || !field->is_string()) return std::unexpected("sort.field must be text");
    const std::string sort_name = field->get<std::string>();
    q.sort = list.sort(sort_name);
    if (q.sort == nullptr) return std::unexpected(fmt::format("{} has no sort {}", list.name, sort_name));
    q.direction = SortDirection::Ascending;
    if (const json* direction = member(*sort, "direction"); direction != nullptr && direction->is_string()) {
      const std::string d = direction->get<std::string>();
      if (d == "asc" || d == "ascending") {
        q.direction = SortDirection::Ascending;
      } else if (d == "desc" || d == "descending") {
        q.direction = SortDirection::Descending;
      } else {
        return std::unexpected(fmt::format("no sort direction {}", d));
      }
    }
  }

  // "group_by"
  if (const json* group_by = member(request, "group_by")) {
    if (!group_by->is_string()) return std::unexpected("group_by must be text");
    const std::string grouping = group_by->get<std::string>();
    q.grouping = list.grouping(grouping);
    if (q.grouping == nullptr) return std::unexpected(fmt::format("{} has no grouping {}", list.name, grouping));
  }

  // "page"
  if (const json* page = member(request, "page"); page != nullptr && page->is_object()) {
    if (auto size = non_negative_integer(member(*page, "size"))) {
      if (*size > kMaxPageSize) return std::unexpected(fmt::format("a page holds at most {} rows", kMaxPageSize));
      q.page.size = *size;
    }
    q.page.offset = non_negative_integer(member(*page, "offset")).value_or(0);
    auto after = read_cursor(*page, "after");
    if (!after) return std::unexpected(after.error());
    q.page.after = std::move(*after);
    auto before = read_cursor(*page, "before");
    if (!before) return std::unexpected(before.error());
    q.page.before = std::move(*before);
  }

  // "ids"
  if (const json* ids = member(request, "ids")) {
    auto list_ids = read_text_list(ids, "ids");
    if (!list_ids) return std::unexpected(list_ids.error());
    q.ids = std::move(*list_ids);
  }

  // "want": defaults only when absent or null; when present, only true is true.
  if (request.is_object() && request.contains("want") && !request["want"].is_null()) {
    const json& want = request["want"];
    auto facets = read_text_list(member(want, "facets"), "want.facets");
    if (!facets) return std::unexpected(facets.error());
    q.want.facets.clear();
    for (const auto& f : *facets) {
      const ListField* field = list.field(f);
      if (field == nullptr) return std::unexpected(fmt::format("{} has no filter {}", list.name, f));
      if (field->kind != FieldKind::Choice) return std::unexpected(fmt::format("{} is not a choice; it has no facets", f));
      q.want.facets.push_back(field);
    }
    auto distinct = read_text_list(member(want, "distinct"), "want.distinct");
    if (!distinct) return std::unexpected(distinct.error());
    for (const auto& o : *distinct) {
      const ListOption* option = list.option(o);
      if (option == nullptr) return std::unexpected(fmt::format("{} lists no options for {}", list.name, o));
      q.want.distinct.push_back(option);
    }
    auto flag = [&](std::string_view key) {
      const json* v = member(want, key);
      return v != nullptr && v->is_boolean() && v->get<bool>();
    };
    q.want.rows = flag("rows");
    q.want.total = flag("total");
    q.want.totals = flag("totals");
    q.want.view_counts = flag("view_counts");
    q.want.groups = flag("groups");
  }

  // "utc_offset_minutes"
  if (const json* offset = member(request, "utc_offset_minutes")) {
    if (offset->is_number_integer() && !offset->is_number_unsigned()) {
      q.utc_offset_minutes = offset->get<std::int64_t>();
    } else if (offset->is_number_unsigned() &&
               offset->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      q.utc_offset_minutes = static_cast<std::int64_t>(offset->get<std::uint64_t>());
    }
  }

  // "params"
  if (const json* params = member(request, "params"); params != nullptr && params->is_object()) q.params = *params;

  // "search"
  if (const json* search = member(request, "search"); search != nullptr && search->is_string()) {
    const std::string& text = search->get_ref<const std::string&>();
    if (auto refused = search_text_refusal(text, "The search text"))
      return std::unexpected(std::move(*refused));
    q.search = unicode_lower(trim_unicode_whitespace(text));
  }

  // "collapsed"
  auto collapsed = read_text_list(member(request, "collapsed"), "collapsed");
  if (!collapsed) return std::unexpected(collapsed.error());
  q.collapsed = std::move(*collapsed);

  q.context.company_id = std::string(company_id);
  q.context.offset_modifier = offset_modifier_text(q.utc_offset_minutes);
  q.context.params = q.params;
  return q;
}

}  // namespace tovra::store::list_query
