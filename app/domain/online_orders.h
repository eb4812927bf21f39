#pragma once
// Online orders: whether a sales order came from the online shop (answers
// remembered for the process), and the stage of an online restaurant order.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tovra::app::domain {

struct RestaurantKitchenItem {
  std::string id;
  std::string restaurantOrderId;
  std::string status;
  std::optional<std::string> cancelledAt;
};

// Remembered per (number, terms, customer reference); the memo is emptied
// whole when it holds more than 50,000 answers at the start of a lookup.
bool isOnlineRetailOrder(const std::string& number, const std::string& terms,
                         const std::optional<std::string>& customerReference = std::nullopt);
std::size_t onlineRetailCacheSize();

std::string onlineOrderStage(const std::string& orderId, const std::string& channel,
                             const std::string& status, const std::optional<std::string>& sentAt,
                             const std::optional<std::string>& closedAt,
                             const std::optional<std::string>& cancelledAt,
                             const std::vector<RestaurantKitchenItem>& items);

}  // namespace tovra::app::domain
