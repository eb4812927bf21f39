// The JSON form in which the app's own models keep the rows and plans that
// domain calls return. Absent optional values are written as null.
#pragma once

#include <QJsonObject>

#include "bridge/generated/records.h"

namespace tovra::app::native {

QJsonObject toJson(const bridge::DomainFulfillmentRow& row);
QJsonObject toJson(const bridge::DomainFulfillmentPlanLine& line);
QJsonObject toJson(const bridge::DomainBackorderRow& row);
QJsonObject toJson(const bridge::DomainFulfilmentSuggestion& suggestion);
QJsonObject toJson(const bridge::DomainShipmentRow& row);
QJsonObject toJson(const bridge::DomainShipmentTrackingEntry& entry);
// "disposition", "productId" and "quantity"; the line id is not kept.
QJsonObject toJson(const bridge::DomainReturnPlanLine& line);
// "lineId", "productId" and "qty".
QJsonObject toJson(const bridge::DomainReceiptLinePlan& line);
QJsonObject toJson(const bridge::DomainConnectionBanner& banner);
// "fields" ("field", "from", "to"), "isEmpty" and "lines" ("change", "id",
// "sku").
QJsonObject toJson(const bridge::DomainRevisionRevertPreview& preview);

}  // namespace tovra::app::native
