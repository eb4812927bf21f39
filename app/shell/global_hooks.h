#pragma once
// Process-wide hooks that pages call with their own context: the document
// print page's way to the template settings, and the support page's help,
// device label, app version and last sync time. The first back-office shell
// fills each empty slot once; a filled slot is kept for the life of the
// process. An empty slot gives nothing.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tovra::app::shell {

class ProviderContainer;

struct GlobalHooks {
  // Document print page: opens the template settings.
  std::function<void(QWidget* context)> openTemplateSettings;
  // Support page.
  std::function<void(QWidget* context)> openHelp;
  std::function<std::optional<QString>(ProviderContainer& container)> deviceLabel;
  std::function<QString(ProviderContainer& container)> appVersion;
  std::function<std::optional<QDateTime>(ProviderContainer& container)> lastSyncTime;
};

// The hooks of this process.
GlobalHooks& globalHooks();

// Fills each slot of the process's hooks that is still empty from `hooks`.
void fillGlobalHooks(const GlobalHooks& hooks);

}  // namespace tovra::app::shell
