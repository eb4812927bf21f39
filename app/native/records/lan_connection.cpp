#include "app/native/records/lan_connection.h"

#include <QJsonDocument>

namespace tovra::app::native {

LanConnection LanConnection::fromText(std::string text) {
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
  return LanConnection{std::move(text), document.isObject() ? document.object() : QJsonObject()};
}

std::optional<std::string> LanConnection::companyId() const {
  const QJsonValue value = members.value(QLatin1String("companyId"));
  if (!value.isString() || value.toString().trimmed().isEmpty()) return std::nullopt;
  return value.toString().toStdString();
}

}  // namespace tovra::app::native
