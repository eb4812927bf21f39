#pragma once
// A till's record of its pairing with a LAN hub, as the app keeps it between
// calls (the JSON text that pairing answered), and the key that ties what the
// till's store learned about a hub to one pairing.
#include <string>
#include <string_view>

#include "core/store/error.h"

namespace tovra::lan {

inline constexpr std::string_view kHubConnectionIncomplete =
    "a hub connection needs both an address and a pairing token";

struct HubConnection {
  std::string base_url;     // "baseUrl"
  std::string company_id;   // "companyId"
  std::string token;        // "token"
  std::string client_id;    // "clientId"
  std::string expires_at;   // "expiresAt"
  std::string server_name;  // "serverName"
};

// Reads a connection text: JSON (else the parser's message), each member as
// text (other JSON values converted, missing ones empty), and refuses a blank
// address or token.
Result<HubConnection> parse_hub_connection(std::string_view text);

// The hub binding key of a pairing: lower-case hexadecimal SHA-256 of the
// company id, base URL, client id and token joined by single NUL bytes. A new
// pairing or a renewed token gives a new key.
std::string payload_digest(const HubConnection& connection);

}  // namespace tovra::lan
