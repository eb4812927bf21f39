#include "app/shell/global_hooks.h"

namespace tovra::app::shell {

GlobalHooks& globalHooks() {
  static GlobalHooks hooks;
  return hooks;
}

void fillGlobalHooks(const GlobalHooks& hooks) {
  GlobalHooks& filled = globalHooks();
  if (!filled.openTemplateSettings) filled.openTemplateSettings = hooks.openTemplateSettings;
  if (!filled.openHelp) filled.openHelp = hooks.openHelp;
  if (!filled.deviceLabel) filled.deviceLabel = hooks.deviceLabel;
  if (!filled.appVersion) filled.appVersion = hooks.appVersion;
  if (!filled.lastSyncTime) filled.lastSyncTime = hooks.lastSyncTime;
}

}  // namespace tovra::app::shell
