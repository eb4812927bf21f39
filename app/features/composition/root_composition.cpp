#include "app/features/composition/root_composition.h"

#include <QPointer>
#include <memory>

#include "app/features/entry/entry_choice.h"
#include "app/features/entry/entry_choice_screen.h"
#include "app/shell/device_prefs.h"
#include "app/shell/providers_workspace.h"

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
  writer.setAskEntryChoice = [&container](bool ask, std::optional<shell::EntryChoice> remember) -> QCoro::Task<> {
    container.notifier(devicePreferencesProvider)->setAskEntryChoice(ask, remember);
    co_return;
  };
  return writer;
}

}  // namespace

shell::RootViewParts composeRootView(ProviderContainer& container, QWidget* owner) {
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
    auto subscription = std::make_shared<shell::Subscription>(container.listen(
        devicePreferencesProvider, [shown](const AsyncValue<DevicePreferences>&) {
          if (shown) shown->refresh();
        }));
    QObject::connect(screen, &QObject::destroyed, [subscription]() mutable { subscription.reset(); });
    return screen;
  };
  return parts;
}

}  // namespace tovra::app::features::composition
