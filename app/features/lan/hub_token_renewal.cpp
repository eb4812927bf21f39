#include "app/features/lan/hub_token_renewal.h"

#include <stdexcept>

#include "bridge/generated/client_calls.h"

namespace tovra::app::features::lan {

LanConnection LanConnection::fromJson(std::string text) {
  auto object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object())
    throw std::invalid_argument("The hub's renewed connection is not a JSON object.");
  return LanConnection{std::move(text), std::move(object)};
}

std::optional<QDateTime> LanConnection::expiresAt() const {
  auto found = object.find("expiresAt");
  if (found != object.end() && found->is_number())  // milliseconds since the epoch
    return QDateTime::fromMSecsSinceEpoch(found->get<qint64>(), Qt::UTC);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  QDateTime at = QDateTime::fromString(QString::fromStdString(found->get<std::string>()), Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at;
}

bool needsRenewal(const LanConnection& connection, const QDateTime& now) {
  const auto expires = connection.expiresAt();
  if (!expires) return true;
  return now.secsTo(*expires) <= 14LL * 24 * 3600;
}

NativeLanClient::NativeLanClient()
    : call_([](const std::string& json) { return native::renewHubToken(json); }) {}

QCoro::Task<std::optional<LanConnection>> NativeLanClient::renew(LanConnection connection) {
  std::optional<std::string> renewed = co_await call_(connection.json);
  if (!renewed) co_return std::nullopt;
  co_return LanConnection::fromJson(std::move(*renewed));
}

}  // namespace tovra::app::features::lan
