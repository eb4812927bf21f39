// The small value classes whose JSON crosses the report and costing calls.
#pragma once

#include <QJsonObject>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/generated/records.h"

namespace tovra::app::native {

// The app's view of the answer of costingOverviewJson.
struct CostingOverview {
  QJsonObject data;

  // "valueNow" when it is a number, else 0.
  double valueNow() const;
  // These read their key truncated to an integer when it is a number, else 0.
  int64_t products() const;
  int64_t lotsOnHand() const;
  int64_t openingLotsWithStock() const;
  int64_t openingLots() const;
  // "since" when it is a text.
  std::optional<std::string> since() const;
};

struct CostingPeriod {
  std::string method;  // "fifo", "average", ...
  std::optional<std::string> from;
  bool operator==(const CostingPeriod&) const = default;
};

struct CostingSettings {
  std::vector<CostingPeriod> periods;
  bool suggestPrices = false;
  double roundTo = 0;
  bool suggestLower = false;

  // The method in force on a date: the method of the last period, in list
  // order, before the first one whose start compares greater than the date
  // (only its first 10 characters, "YYYY-MM-DD"); a period without a start
  // always applies. The first period's method when even it starts later,
  // "fifo" without periods.
  std::string methodOn(const std::string& date) const;
  // The first period's start; absent without periods.
  std::optional<std::string> lotsBegan() const;
  // The same periods with the given values replaced; an absent value keeps
  // the old one.
  CostingSettings copyWith(std::optional<bool> suggestPrices, std::optional<double> roundTo,
                           std::optional<bool> suggestLower) const;
  // The JSON object the costing calls take: "periods" (objects with "method"
  // and "from"), "suggestPrices", "roundTo" and "suggestLower".
  std::string toJson() const;

  bool operator==(const CostingSettings&) const = default;
};

struct DateRange {
  std::string from;
  std::string to;
  bool operator==(const DateRange&) const = default;
};

struct DashboardReportsRequest {
  std::optional<DateRange> window;
  std::optional<DateRange> prior;
  std::vector<std::string> priorExcludedOrderIds;
  std::optional<std::string> asOfDate;

  // At most four keys, in this order and each only when it applies:
  // "window", "prior", "priorExcludedOrderIds" (when not empty), "asOfDate".
  std::string toJson() const;
};

struct SupplierAccountSummary {
  int64_t documentCount = 0;
  int64_t openPurchaseOrders = 0;
  double outstandingBalance = 0;
  double paymentsMade = 0;
  double totalPurchases = 0;
  double returnsCredited = 0;
  double supplierOwes = 0;

  // From the answer of summarizeSupplierAccountJson: the first five keys must
  // be there with their types (the counts whole numbers); the last two are 0
  // when missing or null. Fails with a text naming the key.
  static std::expected<SupplierAccountSummary, std::string> fromJson(const QJsonObject& answer);
  // The seven keys, always, in field order.
  std::string toJson() const;

  bool operator==(const SupplierAccountSummary&) const = default;
};

struct LoyaltyRedemptionPlan {
  double points = 0;
  double amount = 0;
  std::optional<std::string> message;

  // Field by field; an empty message is no message.
  static LoyaltyRedemptionPlan from(const bridge::DomainLoyaltyRedemptionPlan& plan);
  // "points", "amount", "message" (null when absent), in this order.
  std::string toJson() const;

  bool operator==(const LoyaltyRedemptionPlan&) const = default;
};

}  // namespace tovra::app::native
