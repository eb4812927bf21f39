#pragma once
// The short money text of dashboards and tiles (thousands, millions and
// billions shortened), made by the native core.

#include <optional>
#include <string>

namespace tovra::app::domain {

// An absent currency is passed on absent: the native core picks the default.
std::string compactMoney(double amount, const std::optional<std::string>& currency = std::nullopt);

}  // namespace tovra::app::domain
