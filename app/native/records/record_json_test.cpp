#include "app/native/records/record_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <tuple>

namespace tovra::app::native {
namespace {

std::string compact(const QJsonObject& o) {
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// The number of fields the bridge definition gives the record.
template <auto... Members>
constexpr qsizetype countOf(bridge::codec::FieldList<Members...>) {
  return sizeof...(Members);
}
template <class R>
constexpr qsizetype fieldCount() {
  return countOf(typename bridge::codec::RecordTraits<R>::fields{});
}

TEST(RecordJson, ModelsKeepTheirKeys) {
  EXPECT_EQ(
      compact(toJson(bridge::DomainBackorderRow{"p1", 5, 1, 4, 2, std::nullopt, true})),
      R"({"availableAtSource":2,"backordered":true,"locationId":null,"open":4,"ordered":5,"picked":1,"productId":"p1"})");
  // The return plan keeps no line id; the receipt plan writes its quantity as "qty".
  EXPECT_EQ(compact(toJson(bridge::DomainReturnPlanLine{"restock", "p1", 2, "l1"})),
            R"({"disposition":"restock","productId":"p1","quantity":2})");
  EXPECT_EQ(compact(toJson(bridge::DomainReceiptLinePlan{"l1", "p1", 3})),
            R"({"lineId":"l1","productId":"p1","qty":3})");
  EXPECT_EQ(
      compact(toJson(bridge::DomainFulfillmentPlanLine{"loc", "Main", "p1", 2, "bin-1"})),
      R"({"locationId":"loc","locationName":"Main","productId":"p1","quantity":2,"sublocationId":"bin-1"})");
  // Every field keeps its key.
  EXPECT_EQ(toJson(bridge::DomainFulfillmentRow{}).size(), fieldCount<bridge::DomainFulfillmentRow>());
  EXPECT_EQ(toJson(bridge::DomainShipmentTrackingEntry{}).size(),
            fieldCount<bridge::DomainShipmentTrackingEntry>());
  EXPECT_EQ(toJson(bridge::DomainShipmentRow{}).size(), fieldCount<bridge::DomainShipmentRow>());
}

TEST(RecordJson, RevertPreviewNestsItsChanges) {
  bridge::DomainRevisionRevertPreview preview{
      {{"status", "open", "draft"}}, false, {{"removed", "l1", "TEA"}}};
  EXPECT_EQ(compact(toJson(preview)),
            R"({"fields":[{"field":"status","from":"open","to":"draft"}],"isEmpty":false,)"
            R"("lines":[{"change":"removed","id":"l1","sku":"TEA"}]})");
  EXPECT_EQ(compact(toJson(bridge::DomainRevisionRevertPreview{{}, true, {}})),
            R"({"fields":[],"isEmpty":true,"lines":[]})");
}

}  // namespace
}  // namespace tovra::app::native
