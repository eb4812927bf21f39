#include "app/features/composition/root_composition.h"

#include <QPointer>
#include <memory>

#include "app/domain/settings_providers.h"
#include "app/features/approvals/approval_policy_dispatcher.h"
#include "app/features/cloud/saved_status.h"
#include "app/features/cloud/sync_status_providers.h"
#include "app/features/entry/entry_choice.h"
#include "app/features/entry/entry_choice_screen.h"
#include "app/features/lan/hub_status.h"
#include "app/features/lan/lan_outbox.h"
#include "app/features/navigation/menu_attention_providers.h"
#include "app/features/online_orders/online_order_alerts.h"
#include "app/features/online_orders/online_order_listeners.h"
#include "app/features/online_orders/online_shop_driver.h"
#include "app/features/printing/print_boot.h"
#include "app/features/signin/till_session.h"
#include "app/shell/app_version.h"
#include "app/shell/device_prefs.h"
#include "app/shell/lan_connection_providers.h"
#include "app/shell/providers_records.h"
#include "app/shell/providers_workspace.h"
#include "app/ui/theme.h"

namespace tovra::app::features::composition {

using entry::EntryChoiceScreen;
using entry::EntryPreferences;
using entry::EntryPreferenceWriter;
using entry::EntryState;
using shell::AsyncValue;
using shell::DevicePreferences;
using shell::devicePreferencesProvider;
using shell::ProviderContainer;

namespace {

EntryPreferences entryPreferences(ProviderContainer& container) {
  EntryPreferences preferences;
  if (const auto* prefs = container.read(devicePreferencesProvider).valueOrNull()) {
    preferences.loaded = true;
    preferences.entryChoice = prefs->entryChoice;
    preferences.askEntryChoice = prefs->askEntryChoice;
  }
  return preferences;
}

EntryPreferenceWriter entryWriter(ProviderContainer& container) {
  EntryPreferenceWriter writer;
  writer.setEntryChoice = [&container](shell::EntryChoice choice) -> QCoro::Task<> {
    container.notifier(devicePreferencesProvider)->setEntryChoice(choice);
    co_return;
  };
  writer.setAskEntryChoice = [&container](bool ask,
                                          std::optional<shell::EntryChoice> remember) -> QCoro::Task<> {
    container.notifier(devicePreferencesProvider)->setAskEntryChoice(ask, remember);
    co_return;
  };
  return writer;
}

int queuedChanges(ProviderContainer& container) {
  const auto* queued = container.read(shell::queuedChangeCountProvider).valueOrNull();
  return queued ? static_cast<int>(*queued) : 0;
}

// What one shell rebuild reads of the feature side.
void completeShellState(ProviderContainer& container, QWidget* owner, shell::AppShellState& state) {
  if (const auto* settings = container.read(shell::settingsProvider).valueOrNull(); settings && *settings) {
    state.companyName = QString::fromStdString((*settings)->companyName);
  }
  state.queuedChanges = queuedChanges(container);
  if (const auto* connection = container.read(shell::lanConnectionProvider).valueOrNull();
      connection && *connection) {
    state.hubHost = lan::hubHost(**connection);
  }
  state.lanClient = container.read(shell::isLanClientProvider);
  state.hubState = container.read(lan::hubStatusProvider);
  const lan::RefusedWritesSummary writes = container.read(lan::refusedWritesSummaryProvider);
  state.refusedWrites = writes.refused;
  state.heldWrites = writes.held;
  const bool connected = container.read(cloud::syncEngineProvider) != nullptr;
  state.savedStatusLabel =
      cloud::savedStatusLabel(connected, state.lanClient, state.queuedChanges, *ui::l10n(owner), true);
  state.locked = container.read(signin::sessionLockProvider);
  state.signedInCount = static_cast<int>(container.read(signin::tillSignedInProvider).size());
  state.gates = container.read(navigation::menuGatesProvider);
  state.counts = container.read(navigation::menuAttentionCountsProvider);
  state.moduleSignals = container.read(navigation::menuModuleSignalsProvider);
  state.seatedTables = container.read(navigation::seatedTablesProvider);
}

// The status bar's hard sync: the workspace's hard sync, its failure's own
// sentence when it has one.
QCoro::Task<shell::HardSyncOutcome> hardSyncOutcome(std::function<QCoro::Task<void>()> hardSync) {
  shell::HardSyncOutcome outcome;
  try {
    if (hardSync) {
      co_await hardSync();
      outcome.ok = true;
    }
  } catch (const cloud::HardSyncException& failure) {
    outcome.message = QString::fromUtf8(failure.what());
  } catch (...) {
  }
  co_return outcome;
}

std::optional<ui::TovraStatusItem> syncItem(ProviderContainer& container, QWidget* shellView) {
  cloud::SyncStatusItemInputs in;
  if (const auto* status = container.read(cloud::syncStatusProvider).valueOrNull()) in.status = *status;
  in.connected = container.read(cloud::syncEngineProvider) != nullptr;
  in.handshakeRequired =
      container.read(cloud::cloudHandshakeProvider) == cloud::CloudHandshakeState::required;
  in.revoked = container.read(cloud::cloudSessionRevokedProvider);
  in.nothingQueued = queuedChanges(container) == 0;
  const QPointer<QWidget> context(shellView);
  const std::function<QCoro::Task<void>()> hardSync = container.read(cloud::hardSyncWorkspaceProvider);
  in.onSync = [context, hardSync] {
    shell::hardSyncFromStatus(context, [hardSync] { return hardSyncOutcome(hardSync); });
  };
  const ui::TovraCompactTokens& tokens = ui::compactTokens(shellView);
  in.errorColor = tokens.danger;
  in.progressColor = tokens.ink;
  return cloud::syncStatusItem(in, *ui::l10n(shellView));
}

// Keeps the shell's providers watched while the root view lives and
// refreshes the shell on every change. The sync engine and status are also
// what keeps cloud sync running behind the back office.
void watchShell(ProviderContainer& container, QWidget* owner, std::function<void()> refresh) {
  auto subscriptions = std::make_shared<std::vector<shell::Subscription>>();
  auto watch = [&](const auto& provider) {
    using Value = typename std::remove_cvref_t<decltype(provider)>::Value;
    subscriptions->push_back(container.listen(
        provider, std::function<void(const Value&)>([refresh](const Value&) { refresh(); })));
  };
  watch(shell::settingsProvider);
  watch(shell::queuedChangeCountProvider);
  watch(shell::lanConnectionProvider);
  watch(shell::isLanClientProvider);
  watch(lan::hubStatusProvider);
  watch(lan::refusedWritesSummaryProvider);
  watch(cloud::syncEngineProvider);
  watch(cloud::syncStatusProvider);
  watch(cloud::cloudHandshakeProvider);
  watch(cloud::cloudSessionRevokedProvider);
  watch(cloud::hardSyncWorkspaceProvider);
  watch(signin::sessionLockProvider);
  watch(signin::tillSignedInProvider);
  watch(navigation::menuGatesProvider);
  watch(navigation::menuAttentionCountsProvider);
  watch(navigation::menuModuleSignalsProvider);
  watch(navigation::seatedTablesProvider);
  QObject::connect(owner, &QObject::destroyed, [subscriptions]() mutable { subscriptions->clear(); });
}

// What runs only while the back office shows: the services it keeps alive
// (the LAN outbox, the approval policy dispatcher, the online shop driver and
// the print boot) and the online-order listeners. Answers the call that ends
// them.
std::function<void()> startBackOffice(ProviderContainer& container, QWidget* owner,
                                      std::function<void(const QString& pageId)> openPage) {
  auto subscriptions = std::make_shared<std::vector<shell::Subscription>>();
  auto keepAlive = [&](const auto& provider) {
    using Value = typename std::remove_cvref_t<decltype(provider)>::Value;
    subscriptions->push_back(container.listen(provider, std::function<void(const Value&)>([](const Value&) {})));
  };
  keepAlive(lan::lanOutboxProvider);
  keepAlive(approvals::approvalPolicyDispatcherProvider);
  keepAlive(online_orders::onlineShopDriverProvider);
  keepAlive(printing::printBootProvider);

  const QPointer<QWidget> context(owner);
  online_orders::OnlineOrderShellActions actions;
  actions.showNotice = [&container, context, openPage](const online_orders::OnlineOrderAlert& alert) {
    if (context) online_orders::showOnlineOrderNotice(context, container, alert, openPage);
  };
  actions.bringToFront = [context] { online_orders::bringAppToFront(context); };
  actions.openPage = openPage;
  subscriptions->push_back(online_orders::listenOnlineOrders(container, std::move(actions)));
  return [subscriptions] { subscriptions->clear(); };
}

}  // namespace

shell::RootViewParts composeRootView(ProviderContainer& container, QWidget* owner) {
  // Money formatting and phone numbers follow the shop's settings.
  domain::installSettingsSideEffects();
  auto* state = new EntryState(false, owner);
  // What the workspace files imply, read once the root folder is known.
  auto purpose = std::make_shared<entry::DevicePurpose>();

  shell::RootViewParts parts;
  parts.entryChoice = [&container, state, purpose] {
    if (!purpose->has_value()) {
      if (const auto* root = container.read(shell::workspaceRootDirectoryProvider).valueOrNull()) {
        *purpose = entry::deviceWorkspacePurpose(*root);
      }
    }
    return entry::effectiveEntryChoice(*state, entryPreferences(container), *purpose);
  };
  parts.watch = [state, &container, owner](std::function<void()> regate) {
    QObject::connect(state, &EntryState::changed, owner, regate);
    // The root folder's arrival may settle the implied purpose.
    auto subscription = std::make_shared<shell::Subscription>(container.listen(
        shell::workspaceRootDirectoryProvider, [regate](const AsyncValue<QString>&) { regate(); }));
    QObject::connect(owner, &QObject::destroyed, [subscription]() mutable { subscription.reset(); });
  };
  parts.screens.entryChoice = [&container, state] {
    EntryChoiceScreen::Services services;
    services.state = state;
    services.preferences = [&container] { return entryPreferences(container); };
    services.writer = entryWriter(container);
    auto* screen = new EntryChoiceScreen(std::move(services));
    // The frame stays empty until the preferences have loaded.
    QPointer<EntryChoiceScreen> shown = screen;
    auto subscription = std::make_shared<shell::Subscription>(
        container.listen(devicePreferencesProvider, [shown](const AsyncValue<DevicePreferences>&) {
          if (shown) shown->refresh();
        }));
    QObject::connect(screen, &QObject::destroyed, [subscription]() mutable { subscription.reset(); });
    return screen;
  };

  parts.shellState = [&container, owner](shell::AppShellState& state) {
    completeShellState(container, owner, state);
  };
  parts.watchShell = [&container, owner](std::function<void()> refresh) {
    watchShell(container, owner, std::move(refresh));
  };
  parts.shellShown = [&container, owner](std::function<void(const QString& pageId)> openPage) {
    return startBackOffice(container, owner, std::move(openPage));
  };
  parts.syncItem = [&container](QWidget* shellView) { return syncItem(container, shellView); };
  // No update item until the app's self-update reports a state.
  parts.showSavedStatusDetail = [](QWidget* context, const QString& label, int queued) {
    cloud::showSavedStatusDetail(context, label, queued);
  };
  parts.lock = [&container] { container.notifier(signin::sessionLockProvider)->lock(); };
  parts.globalHooks.deviceLabel = [](ProviderContainer&) -> std::optional<QString> {
    return std::nullopt;  // this device has no label of its own yet
  };
  parts.globalHooks.appVersion = [](ProviderContainer& c) { return c.read(shell::appVersionProvider); };
  parts.globalHooks.lastSyncTime = [](ProviderContainer& c) -> std::optional<QDateTime> {
    const auto* status = c.read(cloud::syncStatusProvider).valueOrNull();
    return status ? cloud::lastSyncTime(*status) : std::nullopt;
  };
  return parts;
}

}  // namespace tovra::app::features::composition
