#include "app/native/records/record_json.h"

#include <QJsonArray>
#include <optional>
#include <string>

namespace tovra::app::native {
namespace {

QJsonValue text(const std::string& value) { return QString::fromStdString(value); }

QJsonValue text(const std::optional<std::string>& value) {
  return value ? QJsonValue(QString::fromStdString(*value)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QJsonObject toJson(const bridge::DomainFulfillmentRow& row) {
  return {{"available", row.available},
          {"fulfilled", row.fulfilled},
          {"locationId", text(row.locationId)},
          {"locationName", text(row.locationName)},
          {"ordered", row.ordered},
          {"productId", text(row.productId)},
          {"productName", text(row.productName)},
          {"remaining", row.remaining},
          {"sku", text(row.sku)}};
}

QJsonObject toJson(const bridge::DomainFulfillmentPlanLine& line) {
  return {{"locationId", text(line.locationId)},
          {"locationName", text(line.locationName)},
          {"productId", text(line.productId)},
          {"quantity", line.quantity},
          {"sublocationId", text(line.sublocationId)}};
}

QJsonObject toJson(const bridge::DomainBackorderRow& row) {
  return {{"productId", text(row.productId)},
          {"ordered", row.ordered},
          {"picked", row.picked},
          {"open", row.open},
          {"availableAtSource", row.availableAtSource},
          {"locationId", text(row.locationId)},
          {"backordered", row.backordered}};
}

QJsonObject toJson(const bridge::DomainFulfilmentSuggestion& suggestion) {
  return {{"orderId", text(suggestion.orderId)},
          {"productId", text(suggestion.productId)},
          {"qtyNowFulfillable", suggestion.qtyNowFulfillable},
          {"fullyReady", suggestion.fullyReady}};
}

QJsonObject toJson(const bridge::DomainShipmentRow& row) {
  return {{"description", text(row.description)},
          {"fulfilled", row.fulfilled},
          {"productId", text(row.productId)},
          {"productName", text(row.productName)},
          {"remaining", row.remaining},
          {"shipped", row.shipped},
          {"sku", text(row.sku)}};
}

QJsonObject toJson(const bridge::DomainShipmentTrackingEntry& entry) {
  return {{"carrier", text(entry.carrier)},
          {"id", text(entry.id)},
          {"method", text(entry.method)},
          {"number", text(entry.number)},
          {"packageNumber", text(entry.packageNumber)},
          {"quantity", entry.quantity},
          {"remarks", text(entry.remarks)},
          {"shippedAt", text(entry.shippedAt)},
          {"status", text(entry.status)},
          {"trackingNumber", text(entry.trackingNumber)},
          {"trackingUrl", text(entry.trackingUrl)}};
}

QJsonObject toJson(const bridge::DomainReturnPlanLine& line) {
  return {{"disposition", text(line.disposition)},
          {"productId", text(line.productId)},
          {"quantity", line.quantity}};
}

QJsonObject toJson(const bridge::DomainReceiptLinePlan& line) {
  return {{"lineId", text(line.lineId)}, {"productId", text(line.productId)}, {"qty", line.quantity}};
}

QJsonObject toJson(const bridge::DomainConnectionBanner& banner) {
  return {{"message", text(banner.message)}, {"reason", text(banner.reason)}};
}

QJsonObject toJson(const bridge::DomainRevisionRevertPreview& preview) {
  QJsonArray fields;
  for (const auto& f : preview.fields)
    fields.append(QJsonObject{{"field", text(f.field)}, {"from", text(f.from)}, {"to", text(f.to)}});
  QJsonArray lines;
  for (const auto& l : preview.lines)
    lines.append(QJsonObject{{"change", text(l.change)}, {"id", text(l.id)}, {"sku", text(l.sku)}});
  return {{"fields", fields}, {"isEmpty", preview.isEmpty}, {"lines", lines}};
}

}  // namespace tovra::app::native
