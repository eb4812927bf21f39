#include "app/native/native_desktop_activation.h"

#include <fmt/format.h>

#include "app/native/entities/entity_codec.h"

namespace tovra::app::native {

namespace {

std::optional<nlohmann::json> mapOf(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_object()) return std::nullopt;
  return *it;
}

std::string textOf(const nlohmann::json& object, const char* owner, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    throw DecodingError(fmt::format("the cloud activation's {} has no text \"{}\"", owner, key));
  }
  return it->get<std::string>();
}

nlohmann::json orNull(const std::optional<nlohmann::json>& v) { return v ? *v : nlohmann::json(nullptr); }

}  // namespace

DesktopConnectActivation readDesktopConnectActivation(const nlohmann::json& answer) {
  std::string text;
  try {
    text = answer.dump();
  } catch (const nlohmann::json::exception&) {
    throw DesktopConnectActivationException("Cloud activation returned an invalid response");
  }
  const nlohmann::json object = nlohmann::json::parse(text);
  if (!object.is_object()) throw DecodingError("the cloud activation is not an object");

  DesktopConnectActivation a;
  auto company = mapOf(object, "company");
  auto owner = mapOf(object, "owner");
  if (!company || !owner) throw DecodingError("the cloud activation lacks its company or owner");
  a.company = *company;
  a.owner = *owner;
  auto server = object.find("serverBaseUrl");
  if (server == object.end() || !server->is_string()) throw DecodingError("the cloud activation has no serverBaseUrl");
  a.serverBaseUrl = server->get<std::string>();
  auto storage = object.find("storage");
  if (storage != object.end() && !storage->is_null()) {
    if (!storage->is_string()) throw DecodingError("the cloud activation's storage is not a text");
    a.storage = storage->get<std::string>();
  }
  a.sync = mapOf(object, "sync");
  a.device = mapOf(object, "device");
  a.cloudSession = mapOf(object, "cloudSession");
  a.endpoints = mapOf(object, "endpoints");
  a.form = (a.cloudSession || a.endpoints) ? 2 : 1;
  return a;
}

std::string DesktopConnectActivation::ownerId() const { return textOf(owner, "owner", "id"); }
std::string DesktopConnectActivation::companyId() const { return textOf(company, "company", "id"); }
std::string DesktopConnectActivation::companyName() const { return textOf(company, "company", "name"); }
std::string DesktopConnectActivation::currency() const { return textOf(company, "company", "currency"); }
std::string DesktopConnectActivation::timezone() const { return textOf(company, "company", "timezone"); }

nlohmann::ordered_json DesktopConnectActivation::toJson() const {
  nlohmann::ordered_json out;
  const nlohmann::json storageValue = storage ? nlohmann::json(*storage) : nlohmann::json(nullptr);
  if (form == 2) {
    out["company"] = company;
    out["device"] = orNull(device);
    out["owner"] = owner;
    out["cloudSession"] = orNull(cloudSession);
    out["endpoints"] = orNull(endpoints);
    out["serverBaseUrl"] = serverBaseUrl;
    out["storage"] = storageValue;
  } else {
    out["company"] = company;
    out["owner"] = owner;
    out["serverBaseUrl"] = serverBaseUrl;
    out["storage"] = storageValue;
    out["sync"] = orNull(sync);
  }
  return out;
}

}  // namespace tovra::app::native
