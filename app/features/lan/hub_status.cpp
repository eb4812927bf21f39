#include "app/features/lan/hub_status.h"

#include <QUrl>

#include "app/shell/lan_connection_providers.h"

namespace tovra::app::features::lan {

HubState HubStatusNotifier::build(shell::Ref& ref) {
  return ref.watch(shell::isLanClientProvider) ? HubState::checking : HubState::notJoined;
}

void HubStatusNotifier::retry() {}

shell::NotifierProvider<HubStatusNotifier, HubState> hubStatusProvider("hubStatusProvider");

shell::Provider<RefusedWritesSummary> refusedWritesSummaryProvider("refusedWritesSummaryProvider",
                                                                   [](shell::Ref&) {
                                                                     return RefusedWritesSummary{};
                                                                   });

QString hubHost(const native::LanConnection& connection) {
  const QString base = connection.members.value(QLatin1String("baseUrl")).toString();
  const QString host = QUrl(base).host();
  return host.isEmpty() ? base : host;
}

}  // namespace tovra::app::features::lan
