#include "app/native/records/report_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "app/native/records/js_value.h"

namespace tovra::app::native {
namespace {

// A JSON string literal, escaped as the JSON writer escapes it.
std::string quoted(const std::string& text) {
  const QByteArray array =
      QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string rangeJson(const DateRange& range) {
  return "{\"from\":" + quoted(range.from) + ",\"to\":" + quoted(range.to) + "}";
}

int64_t truncated(const QJsonValue& value) {
  if (!value.isDouble()) return 0;
  const double v = std::trunc(value.toDouble());
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return 0;
  return static_cast<int64_t>(v);
}

}  // namespace

double CostingOverview::valueNow() const {
  const QJsonValue v = data.value(QLatin1String("valueNow"));
  return v.isDouble() ? v.toDouble() : 0.0;
}
int64_t CostingOverview::products() const { return truncated(data.value(QLatin1String("products"))); }
int64_t CostingOverview::lotsOnHand() const { return truncated(data.value(QLatin1String("lotsOnHand"))); }
int64_t CostingOverview::openingLotsWithStock() const {
  return truncated(data.value(QLatin1String("openingLotsWithStock")));
}
int64_t CostingOverview::openingLots() const { return truncated(data.value(QLatin1String("openingLots"))); }
std::optional<std::string> CostingOverview::since() const {
  const QJsonValue v = data.value(QLatin1String("since"));
  if (!v.isString()) return std::nullopt;
  return v.toString().toStdString();
}

std::string CostingSettings::methodOn(const std::string& date) const {
  const std::string day = date.size() >= 10 ? date.substr(0, 10) : date;
  std::string method = periods.empty() ? "fifo" : periods.front().method;
  for (const CostingPeriod& period : periods) {
    if (period.from && *period.from > day) break;
    method = period.method;
  }
  return method;
}

std::optional<std::string> CostingSettings::lotsBegan() const {
  if (periods.empty()) return std::nullopt;
  return periods.front().from;
}

CostingSettings CostingSettings::copyWith(std::optional<bool> newSuggestPrices,
                                          std::optional<double> newRoundTo,
                                          std::optional<bool> newSuggestLower) const {
  CostingSettings out = *this;
  if (newSuggestPrices) out.suggestPrices = *newSuggestPrices;
  if (newRoundTo) out.roundTo = *newRoundTo;
  if (newSuggestLower) out.suggestLower = *newSuggestLower;
  return out;
}

std::string CostingSettings::toJson() const {
  std::string out = "{\"periods\":[";
  for (size_t i = 0; i < periods.size(); ++i) {
    if (i) out += ",";
    out += "{\"method\":" + quoted(periods[i].method) +
           ",\"from\":" + (periods[i].from ? quoted(*periods[i].from) : std::string("null")) + "}";
  }
  out += "],\"suggestPrices\":" + boolText(suggestPrices) + ",\"roundTo\":" + jsonNumberText(roundTo) +
         ",\"suggestLower\":" + boolText(suggestLower) + "}";
  return out;
}

std::string DashboardReportsRequest::toJson() const {
  std::vector<std::string> members;
  if (window) members.push_back("\"window\":" + rangeJson(*window));
  if (prior) members.push_back("\"prior\":" + rangeJson(*prior));
  if (!priorExcludedOrderIds.empty()) {
    std::string ids = "\"priorExcludedOrderIds\":[";
    for (size_t i = 0; i < priorExcludedOrderIds.size(); ++i)
      ids += (i ? "," : "") + quoted(priorExcludedOrderIds[i]);
    members.push_back(ids + "]");
  }
  if (asOfDate) members.push_back("\"asOfDate\":" + quoted(*asOfDate));
  std::string out = "{";
  for (size_t i = 0; i < members.size(); ++i) out += (i ? "," : "") + members[i];
  return out + "}";
}

std::expected<SupplierAccountSummary, std::string> SupplierAccountSummary::fromJson(
    const QJsonObject& answer) {
  auto bad = [](const char* key, const char* what) {
    return std::unexpected(std::string("the supplier account summary's \"") + key + "\" is " + what);
  };
  auto count = [&](const char* key, int64_t& out) -> std::optional<std::unexpected<std::string>> {
    const QJsonValue v = answer.value(QLatin1String(key));
    if (v.isUndefined()) return bad(key, "missing");
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
      return bad(key, "not a whole number");
    out = static_cast<int64_t>(d);
    return std::nullopt;
  };
  auto number = [&](const char* key, double& out) -> std::optional<std::unexpected<std::string>> {
    const QJsonValue v = answer.value(QLatin1String(key));
    if (v.isUndefined()) return bad(key, "missing");
    if (!v.isDouble()) return bad(key, "not a number");
    out = v.toDouble();
    return std::nullopt;
  };
  auto optionalNumber = [&](const char* key, double& out) -> std::optional<std::unexpected<std::string>> {
    const QJsonValue v = answer.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return number(key, out);
  };
  SupplierAccountSummary s;
  if (auto e = count("documentCount", s.documentCount)) return *e;
  if (auto e = count("openPurchaseOrders", s.openPurchaseOrders)) return *e;
  if (auto e = number("outstandingBalance", s.outstandingBalance)) return *e;
  if (auto e = number("paymentsMade", s.paymentsMade)) return *e;
  if (auto e = number("totalPurchases", s.totalPurchases)) return *e;
  if (auto e = optionalNumber("returnsCredited", s.returnsCredited)) return *e;
  if (auto e = optionalNumber("supplierOwes", s.supplierOwes)) return *e;
  return s;
}

std::string SupplierAccountSummary::toJson() const {
  return "{\"documentCount\":" + std::to_string(documentCount) +
         ",\"openPurchaseOrders\":" + std::to_string(openPurchaseOrders) +
         ",\"outstandingBalance\":" + jsonNumberText(outstandingBalance) +
         ",\"paymentsMade\":" + jsonNumberText(paymentsMade) +
         ",\"totalPurchases\":" + jsonNumberText(totalPurchases) +
         ",\"returnsCredited\":" + jsonNumberText(returnsCredited) +
         ",\"supplierOwes\":" + jsonNumberText(supplierOwes) + "}";
}

LoyaltyRedemptionPlan LoyaltyRedemptionPlan::from(const bridge::DomainLoyaltyRedemptionPlan& plan) {
  LoyaltyRedemptionPlan out{plan.points, plan.amount, std::nullopt};
  if (!plan.message.empty()) out.message = plan.message;
  return out;
}

std::string LoyaltyRedemptionPlan::toJson() const {
  return "{\"points\":" + jsonNumberText(points) + ",\"amount\":" + jsonNumberText(amount) +
         ",\"message\":" + (message ? quoted(*message) : std::string("null")) + "}";
}

}  // namespace tovra::app::native
