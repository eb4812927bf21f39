#include "app/features/lan/lan_outbox.h"

namespace tovra::app::features::lan {

shell::FutureProvider<std::shared_ptr<LanOutbox>> lanOutboxProvider(
    "lanOutboxProvider",
    [](shell::Ref&) -> QCoro::Task<std::shared_ptr<LanOutbox>> { co_return std::shared_ptr<LanOutbox>(); });

}  // namespace tovra::app::features::lan
