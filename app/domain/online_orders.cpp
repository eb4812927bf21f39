#include "app/domain/online_orders.h"

#include <map>
#include <tuple>

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {
namespace {

using RetailKey = std::tuple<std::string, std::string, std::optional<std::string>>;

std::map<RetailKey, bool>& onlineRetail() {
  static std::map<RetailKey, bool> cache;
  return cache;
}

}  // namespace

bool isOnlineRetailOrder(const std::string& number, const std::string& terms,
                         const std::optional<std::string>& customerReference) {
  auto& cache = onlineRetail();
  if (cache.size() > 50000) cache.clear();
  RetailKey key{number, terms, customerReference};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const bool answer = domainCalls().domainIsOnlineRetailOrder(number, terms, customerReference);
  cache.emplace(std::move(key), answer);
  return answer;
}

std::size_t onlineRetailCacheSize() { return onlineRetail().size(); }

std::string onlineOrderStage(const std::string& orderId, const std::string& channel,
                             const std::string& status, const std::optional<std::string>& sentAt,
                             const std::optional<std::string>& closedAt,
                             const std::optional<std::string>& cancelledAt,
                             const std::vector<RestaurantKitchenItem>& items) {
  std::vector<::tovra::bridge::DomainRestaurantKitchenItem> native;
  native.reserve(items.size());
  for (const auto& i : items) native.push_back({i.id, i.restaurantOrderId, i.status, i.cancelledAt});
  return domainCalls().domainOnlineOrderStage(orderId, channel, status, sentAt, closedAt, cancelledAt,
                                              native);
}

}  // namespace tovra::app::domain
