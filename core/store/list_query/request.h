#pragma once
// The parsed list request (ListQuery) and its parser. The parser resolves
// every name the request uses against the catalogue before any SQL exists, so
// a request can only select among the catalogue's own SQL pieces; values it
// carries travel later as bound parameters.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/store/list_query/catalogue.h"
#include "core/store/list_query/fragment.h"

namespace tovra::store::list_query {

inline constexpr std::uint64_t kDefaultPageSize = 25;
inline constexpr std::uint64_t kMaxPageSize = 1000;

struct ChoiceFilter {
  std::vector<std::string> values;
};
struct TextFilter {
  std::optional<std::string> contains;
};
struct NumberFilter {
  std::optional<double> min;
  std::optional<double> max;
};
struct DateTimeFilter {
  std::optional<std::string> from;  // "YYYY-MM-DDTHH:MM"
  std::optional<std::string> to;
};
struct TimeOfDayFilter {
  std::optional<std::int64_t> from;  // minutes after midnight
  std::optional<std::int64_t> to;
};
using FilterValue = std::variant<ChoiceFilter, TextFilter, NumberFilter, DateTimeFilter, TimeOfDayFilter>;

struct ListFilter {
  const ListField* field;
  FilterValue value;
};

enum class SortDirection { None, Ascending, Descending };

struct ListWant {
  bool rows = true;
  bool total = true;
  bool totals = false;
  bool view_counts = false;
  bool groups = false;
  std::vector<const ListField*> facets;    // request order; repeats kept
  std::vector<const ListOption*> distinct;  // request order; repeats kept
};

struct ListPage {
  std::uint64_t size = kDefaultPageSize;
  std::uint64_t offset = 0;
  std::optional<nlohmann::json> after;   // a JSON array
  std::optional<nlohmann::json> before;  // a JSON array
};

struct ListQuery {
  const ListDefinition* list = nullptr;
  const ListView* view = nullptr;
  std::vector<ListFilter> filters;  // ascending byte order of field names
  const ListSort* sort = nullptr;
  SortDirection direction = SortDirection::None;
  const ListGrouping* grouping = nullptr;
  ListPage page;
  std::optional<std::vector<std::string>> ids;
  ListWant want;
  std::int64_t utc_offset_minutes = 0;
  nlohmann::json params = nlohmann::json::object();
  std::string search;  // trimmed, lower-cased
  std::vector<std::string> collapsed;
  PlaceholderContext context;

  // A DateTime filter with a from or a to.
  bool has_active_date_range() const;
};

// Parses and resolves a request against the catalogue (the built-in one
// unless a test passes its own). The first failure ends it with its message.
ListOutcome<ListQuery> parse_list_request(const nlohmann::json& request, std::string_view company_id,
                                          std::span<const ListDefinition> catalogue = list_catalogue());

// Absent or null: empty. An array of texts: those texts. Else
// "<key> must be a list of text".
ListOutcome<std::vector<std::string>> read_text_list(const nlohmann::json* value, std::string_view key);

// Accepts exactly the shape "DDDD-DD-DDTDD:DD" (digits D); else
// "<field> must be YYYY-MM-DDTHH:MM, not <text>".
ListOutcome<std::optional<std::string>> check_minute_text(std::string_view field,
                                                          const std::optional<std::string>& text);

// Reads one "filters" member by the field's kind.
ListOutcome<FilterValue> parse_filter_value(const ListField& field, const nlohmann::json& value);

}  // namespace tovra::store::list_query
