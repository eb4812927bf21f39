#include "core/domain/authority/operation_authority.h"

#include <algorithm>
#include <charconv>

#include "core/store/digest.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {

bool is_operation_family(std::string_view family) {
  return std::find(std::begin(kOperationFamilies), std::end(kOperationFamilies), family) !=
         std::end(kOperationFamilies);
}

std::optional<std::string> json_scope_location_id(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  auto found = object.find("scope_location_id");
  if (found == object.end() || !found->is_string()) return std::nullopt;
  const auto& text = found->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return text;
}


StoreResult<void> require_owning_hub(const Store& store, std::string_view hub_id) {
  auto identity = store_authority_identity(store);
  if (!identity || identity->from_hub_snapshot || identity->identity != hub_id) {
    return refuse("Only the verified owning hub can execute cloud commands.");
  }
  return {};
}

StoreResult<nlohmann::json> verify_command_payload(const nlohmann::json& command) {
  const std::string* wire = json_text_member(command, "payload_wire");
  const std::string* hash = json_text_member(command, "payload_hash");
  if (wire == nullptr || hash == nullptr || wire->empty() || hash->empty()) {
    return refuse("The cloud command is incomplete.");
  }
  if (sha256_hex(*wire) != *hash) return refuse("The command payload does not match its hash.");
  JsonParseResult parsed = parse_json_limited(*wire);
  if (!parsed.ok()) return refuse("The command payload is unreadable.");
  if (!parsed.value.is_object()) return refuse("The command payload must be an object.");
  return std::move(parsed.value);
}

namespace {

std::optional<std::int64_t> parse_cursor_side(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Cursor> split_colon_fields(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto first = parse_cursor_side(text.substr(0, colon));
  auto second = parse_cursor_side(text.substr(colon + 1));
  if (!first || !second) return std::nullopt;
  return Cursor{*first, *second};
}

std::optional<Cursor> json_cursor(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return split_colon_fields(value.get_ref<const std::string&>());
}

bool all_scope_resources_listed(const std::vector<std::string>& scope, const nlohmann::json& resources) {
  if (!resources.is_array()) return scope.empty();
  for (const std::string& name : scope) {
    bool listed = std::any_of(resources.begin(), resources.end(), [&](const nlohmann::json& entry) {
      return entry.is_string() && entry.get_ref<const std::string&>() == name;
    });
    if (!listed) return false;
  }
  return true;
}

bool exceptions_touch_scope(const nlohmann::json& exceptions, const std::vector<std::string>& scope_names) {
  if (!exceptions.is_array()) return false;
  for (const nlohmann::json& exception : exceptions) {
    const std::string* resource = json_text_member(exception, "resource");
    if (resource == nullptr) continue;
    if (*resource == "*") return true;
    if (std::find(scope_names.begin(), scope_names.end(), *resource) != scope_names.end()) return true;
  }
  return false;
}

}  // namespace tovra::store
