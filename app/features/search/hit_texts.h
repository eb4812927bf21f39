#pragma once
// Texts the search hits and the palette's record views share.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace tovra::app::features {

inline QString qt(const std::string& text) { return QString::fromStdString(text); }

inline std::optional<QString> qt(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

// The parts that are not empty, joined as a hit's subtitle shows them.
inline QString joinPresent(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty()) kept << part;
  }
  return kept.join(QStringLiteral(" · "));
}

}  // namespace tovra::app::features
