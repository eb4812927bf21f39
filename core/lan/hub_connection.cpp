#include "core/lan/hub_connection.h"

#include <nlohmann/json.hpp>

#include "core/store/digest.h"
#include "core/store/json_text.h"
#include "core/store/rows.h"
#include "core/store/text.h"

namespace tovra::lan {

namespace {

std::string member_text(const nlohmann::json& object, const char* key) {
  auto member = object.find(key);
  if (member == object.end() || member->is_null()) return {};
  return store::script_value_text(*member);
}

}  // namespace

Result<HubConnection> parse_hub_connection(std::string_view text) {
  store::JsonParseResult parsed = store::parse_json_limited(text);
  if (!parsed.ok()) return std::unexpected(Error(parsed.error));
  const nlohmann::json& value = parsed.value;
  HubConnection connection;
  if (value.is_object()) {
    connection.base_url = member_text(value, "baseUrl");
    connection.company_id = member_text(value, "companyId");
    connection.token = member_text(value, "token");
    connection.client_id = member_text(value, "clientId");
    connection.expires_at = member_text(value, "expiresAt");
    connection.server_name = member_text(value, "serverName");
  }
  if (store::is_blank(connection.base_url) || store::is_blank(connection.token)) {
    return std::unexpected(Error(std::string(kHubConnectionIncomplete)));
  }
  return connection;
}

std::string payload_digest(const HubConnection& connection) {
  std::string joined;
  joined.reserve(connection.company_id.size() + connection.base_url.size() + connection.client_id.size() +
                 connection.token.size() + 3);
  joined.append(connection.company_id).push_back('\0');
  joined.append(connection.base_url).push_back('\0');
  joined.append(connection.client_id).push_back('\0');
  joined.append(connection.token);
  return store::sha256_hex(joined);
}

}  // namespace tovra::lan
