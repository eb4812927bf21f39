#include "app/native/records/workspace_experience.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tovra::app::native {

WorkspaceExperience WorkspaceExperience::fromPayload(const std::optional<std::string>& payload) {
  QJsonObject root;
  if (payload) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*payload));
    if (document.isObject()) root = document.object();
  }
  const QJsonValue experienceValue = root.value(QLatin1String("experience"));
  const QJsonObject experience = experienceValue.isObject() ? experienceValue.toObject() : QJsonObject();

  std::optional<std::string> businessType;
  const QJsonValue type = experience.value(QLatin1String("businessType"));
  if (type.isString()) {
    const QString t = type.toString();
    if (t == QLatin1String("retail") || t == QLatin1String("wholesale") || t == QLatin1String("restaurant"))
      businessType = t.toStdString();
  }
  const QJsonValue chosen = root.value(QLatin1String("experienceModeChosen"));
  const bool modeChosen = chosen.isBool() && chosen.toBool();
  const QJsonValue mode = experience.value(QLatin1String("mode"));
  const bool modeIsSimple = mode.isString() && mode.toString() == QLatin1String("simple");

  // A retail or restaurant workspace whose mode was never chosen starts
  // simple; otherwise the stored mode decides.
  const bool simpleMode = (modeChosen || !businessType || *businessType == "wholesale") ? modeIsSimple : true;
  return WorkspaceExperience{businessType.value_or("retail"), simpleMode, modeChosen};
}

}  // namespace tovra::app::native
