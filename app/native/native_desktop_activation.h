#pragma once
// DesktopConnectActivation: the cloud's answer to a desktop sign-in made in
// the system browser, as a record. Form 2 is the current answer (device,
// cloud session and endpoints); form 1 the older one (a sync object). An
// answer is of form 2 when it carries a "cloudSession" or "endpoints" object.
//
// The answer holds secrets (the session's refresh token, the older form's
// sync token): they go to the credential store, never to a log or a
// settings document.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace tovra::app::native {

class DesktopConnectActivationException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DesktopConnectActivation {
  int form = 1;
  nlohmann::json company;
  nlohmann::json owner;
  std::string serverBaseUrl;
  std::optional<std::string> storage;
  std::optional<nlohmann::json> sync;
  std::optional<nlohmann::json> device;
  std::optional<nlohmann::json> cloudSession;
  std::optional<nlohmann::json> endpoints;

  // Each a text of its object; a missing one or another kind throws
  // DecodingError.
  std::string ownerId() const;
  std::string companyId() const;
  std::string companyName() const;
  std::string currency() const;
  std::string timezone() const;

  nlohmann::ordered_json toJson() const;
};

// Throws DesktopConnectActivationException when the answer cannot be
// encoded, DecodingError when it lacks what the record needs.
DesktopConnectActivation readDesktopConnectActivation(const nlohmann::json& answer);

}  // namespace tovra::app::native
