#pragma once
// The entry choice: what this device is for (run the shop's workspace, join
// a main till, or only watch through the cloud). The effective choice comes
// from this run's answer, the stored device preference, or the workspace
// files already on the device; while it is unknown the "/start" gate shows.

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "app/shell/gates.h"

namespace tovra::app::features::entry {

using shell::EntryChoice;

// The session state of this run; nothing of it is stored.
class EntryState : public QObject {
  Q_OBJECT

 public:
  // Starts with `pos` when the development seed workspace is enabled.
  explicit EntryState(bool developmentSeed = false, QObject* parent = nullptr);

  const std::optional<EntryChoice>& sessionChoice() const { return session_; }
  void setSessionChoice(std::optional<EntryChoice> choice);
  // Asks for the chooser again and forgets this run's choice.
  void reset();

  bool chooserRequested() const { return chooserRequested_; }
  bool requestChooser();

  bool demoRequested() const { return demoRequested_; }
  bool requestDemo();
  // Answers the request and clears it (the onboarding takes it once).
  bool takeDemo();

  bool newShop() const { return newShop_; }
  void setNewShop(bool newShop);

 signals:
  void changed();

 private:
  std::optional<EntryChoice> session_;
  bool chooserRequested_ = false;
  bool demoRequested_ = false;
  bool newShop_ = false;
};

// The device preferences that the choice reads.
struct EntryPreferences {
  bool loaded = false;
  std::optional<EntryChoice> entryChoice;
  bool askEntryChoice = false;
};

// The device preference writes that choosing makes.
struct EntryPreferenceWriter {
  // Stores the choice and sets askEntryChoice false.
  std::function<QCoro::Task<>(EntryChoice)> setEntryChoice;
  // Sets askEntryChoice; switching it on clears any stored choice, switching
  // it off stores `remember`.
  std::function<QCoro::Task<>(bool ask, std::optional<EntryChoice> remember)> setAskEntryChoice;
};

// The device's purpose as the workspace files imply it: absent while it is
// still being read, then the implied choice or none.
using DevicePurpose = std::optional<std::optional<EntryChoice>>;

std::optional<EntryChoice> effectiveEntryChoice(const EntryState& state, const EntryPreferences& preferences,
                                                const DevicePurpose& devicePurpose);

// Reads "workspace.json" in the workspace root: an object whose
// "activeWorkspace" is an object means `till` when "lan-connection.json" lies
// beside it, else `pos`. Anything else, and any error, gives none.
std::optional<EntryChoice> deviceWorkspacePurpose(const QString& workspaceRoot);

// Makes the choice for this run and stores it unless the device asks at
// every start.
QCoro::Task<> chooseEntry(EntryState* state, EntryPreferences preferences, EntryPreferenceWriter writer,
                          EntryChoice choice, bool newShop = false);
// A demo for this run only: nothing is stored.
void chooseDemo(EntryState* state);

// The cloud monitor's change-purpose action: forgets the stored choice
// (awaited), then resets this run's choice, which asks for the chooser again.
QCoro::Task<> changeDevicePurpose(EntryState* state, std::function<QCoro::Task<>()> clearStoredChoice);
// The onboarding's back action: ends a pending LAN join set-up, forgets the
// stored choice (not awaited) and resets this run's choice.
void leaveOnboarding(EntryState* state, const std::function<void()>& endLanSetup,
                     const std::function<QCoro::Task<>()>& clearStoredChoice);

// The illustration height of the choice cards for a screen height.
double entryIllustrationHeight(double screenHeight, double textScale);

}  // namespace tovra::app::features::entry
