#include "app/shell/lan_connection_providers.h"

#include <QFile>
#include <nlohmann/json.hpp>

#include "app/shell/workspace_runtime.h"

namespace tovra::app::shell {

std::optional<native::LanConnection> readLanConnectionFile(const QString& root) {
  QFile file(root + "/" + kLanConnectionFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  return native::LanConnection::fromText(std::move(text));
}

FutureProvider<std::optional<native::LanConnection>> lanConnectionProvider(
    "lanConnectionProvider", [](Ref& ref) -> QCoro::Task<std::optional<native::LanConnection>> {
      const QString root = co_await ref.watchFuture(workspaceRootDirectoryProvider);
      co_return readLanConnectionFile(root);
    });

Provider<bool> isLanClientProvider("isLanClientProvider", [](Ref& ref) {
  const auto* connection = ref.watch(lanConnectionProvider).valueOrNull();
  return connection != nullptr && connection->has_value();
});

}  // namespace tovra::app::shell
