#include "app/features/entry/entry_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>

namespace tovra::app::features::entry {

EntryState::EntryState(bool developmentSeed, QObject* parent) : QObject(parent) {
  if (developmentSeed) session_ = EntryChoice::pos;
}

void EntryState::setSessionChoice(std::optional<EntryChoice> choice) {
  if (session_ == choice) return;
  session_ = choice;
  emit changed();
}

void EntryState::reset() {
  requestChooser();
  setSessionChoice(std::nullopt);
}

bool EntryState::requestChooser() {
  if (!chooserRequested_) {
    chooserRequested_ = true;
    emit changed();
  }
  return true;
}

bool EntryState::requestDemo() {
  if (!demoRequested_) {
    demoRequested_ = true;
    emit changed();
  }
  return true;
}

bool EntryState::takeDemo() {
  const bool requested = demoRequested_;
  if (requested) {
    demoRequested_ = false;
    emit changed();
  }
  return requested;
}

void EntryState::setNewShop(bool newShop) {
  if (newShop_ == newShop) return;
  newShop_ = newShop;
  emit changed();
}

std::optional<EntryChoice> effectiveEntryChoice(const EntryState& state, const EntryPreferences& preferences,
                                                const DevicePurpose& devicePurpose) {
  if (state.sessionChoice()) return state.sessionChoice();
  if (preferences.loaded && preferences.entryChoice) return preferences.entryChoice;
  if (preferences.loaded && !preferences.askEntryChoice && !state.chooserRequested() && devicePurpose) {
    return *devicePurpose;
  }
  return std::nullopt;
}

std::optional<EntryChoice> deviceWorkspacePurpose(const QString& workspaceRoot) {
  const QDir root(workspaceRoot);
  QFile file(root.filePath(QStringLiteral("workspace.json")));
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The file is small; a huge one is not ours.
  constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
  if (file.size() > kMaxBytes) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  if (!document.object().value(QStringLiteral("activeWorkspace")).isObject()) return std::nullopt;
  return QFileInfo::exists(root.filePath(QStringLiteral("lan-connection.json"))) ? EntryChoice::till
                                                                                 : EntryChoice::pos;
}

QCoro::Task<> chooseEntry(EntryState* state, EntryPreferences preferences, EntryPreferenceWriter writer,
                          EntryChoice choice, bool newShop) {
  const bool remembering = !(preferences.loaded && preferences.askEntryChoice);
  state->setNewShop(newShop);
  state->setSessionChoice(choice);
  if (remembering) {
    if (writer.setEntryChoice) co_await writer.setEntryChoice(choice);
  } else {
    // The device keeps asking at every start.
    if (writer.setAskEntryChoice) co_await writer.setAskEntryChoice(true, std::nullopt);
  }
}

void chooseDemo(EntryState* state) {
  state->requestDemo();
  state->setSessionChoice(EntryChoice::pos);
}

QCoro::Task<> changeDevicePurpose(EntryState* state, std::function<QCoro::Task<>()> clearStoredChoice) {
  QPointer<EntryState> alive(state);
  if (clearStoredChoice) co_await clearStoredChoice();
  if (alive != nullptr) alive->reset();
}

void leaveOnboarding(EntryState* state, const std::function<void()>& endLanSetup,
                     const std::function<QCoro::Task<>()>& clearStoredChoice) {
  if (endLanSetup) endLanSetup();
  if (clearStoredChoice) clearStoredChoice();  // not awaited
  state->reset();
}

double entryIllustrationHeight(double screenHeight, double textScale) {
  return std::clamp(screenHeight - 612.0 * textScale, 110.0, 260.0);
}

}  // namespace tovra::app::features::entry
