#pragma once
// Gates: full-screen steps that must be passed before any page is usable
// (entry choice, cloud monitor, onboarding, sign-in, local administrator),
// and the page access that decides which pages a signed-in user may open.
// A gate never changes the location; it shows in place of the page.

#include <QString>
#include <functional>
#include <optional>

#include "app/shell/device_prefs.h"

namespace tovra::app::shell {

// What this device is for (EntryChoice, kept in the device preferences
// under "entryChoice" as the value's name).
QString entryChoiceKey(EntryChoice choice);
std::optional<EntryChoice> entryChoiceFromKey(const QString& name);

inline constexpr const char* kGateStart = "/start";
inline constexpr const char* kGateMonitor = "/monitor";
inline constexpr const char* kGateOnboarding = "/onboarding";
inline constexpr const char* kGateLock = "/lock";
inline constexpr const char* kGateLocalAdmin = "/local-admin";

// What the gate target is computed from.
struct GateInputs {
  std::optional<EntryChoice> entryChoice;
  bool demoRequested = false;
  bool localResetSwitching = false;  // a local app reset is switching the workspace
  bool sampleSwitching = false;      // switching to or from a sample workspace
  bool lanSetupPending = false;
  bool bootstrapLoaded = false;
  bool hasActiveWorkspace = false;
  // The sign-in gate's target: none when the signed-in user may pass.
  std::optional<QString> localAuthTarget;
};

// The gate to show, or none.
std::optional<QString> appGateTarget(const GateInputs& inputs);

// The signed-in user's page access. Access is denied by default: without a
// role, or for a role the catalogue does not grant, nothing opens.
struct PageAccess {
  std::optional<QString> roleId;
  // Whether the role grants a page or permission id; none grants nothing.
  std::function<bool(const QString& pageOrPermission)> roleGrants;

  bool canOpen(const QString& pageId) const { return roleId.has_value() && roleGrants && roleGrants(pageId); }
  bool allows(const QString& pageOrPermission) const { return canOpen(pageOrPermission); }
};

}  // namespace tovra::app::shell
