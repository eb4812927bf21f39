#include "app/shell/gates.h"

namespace tovra::app::shell {

QString entryChoiceKey(EntryChoice choice) {
  switch (choice) {
    case EntryChoice::pos:
      return QStringLiteral("pos");
    case EntryChoice::till:
      return QStringLiteral("till");
    case EntryChoice::cloud:
      return QStringLiteral("cloud");
  }
  return {};
}

std::optional<EntryChoice> entryChoiceFromKey(const QString& name) {
  if (name == QLatin1String("pos")) return EntryChoice::pos;
  if (name == QLatin1String("till")) return EntryChoice::till;
  if (name == QLatin1String("cloud")) return EntryChoice::cloud;
  return std::nullopt;
}

std::optional<QString> appGateTarget(const GateInputs& inputs) {
  if (!inputs.entryChoice) return QString::fromLatin1(kGateStart);
  if (*inputs.entryChoice == EntryChoice::cloud) return QString::fromLatin1(kGateMonitor);
  if (inputs.demoRequested || inputs.localResetSwitching || inputs.sampleSwitching) {
    return QString::fromLatin1(kGateOnboarding);
  }
  if (!inputs.lanSetupPending && inputs.bootstrapLoaded && inputs.hasActiveWorkspace) {
    return inputs.localAuthTarget;
  }
  return QString::fromLatin1(kGateOnboarding);
}

}  // namespace tovra::app::shell
