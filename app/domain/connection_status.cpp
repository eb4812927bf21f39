#include "app/domain/connection_status.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::optional<ConnectionBanner> resolveConnectionBanner(const ConnectionBannerInput& input) {
  const auto banner =
      domainCalls().domainResolveConnectionBanner({input.lanClient, input.cloudSyncConfigured, input.online,
                                                   input.runtimeMode, input.syncError, input.syncMode});
  if (!banner) return std::nullopt;
  return ConnectionBanner{banner->message, banner->reason};
}

}  // namespace tovra::app::domain
