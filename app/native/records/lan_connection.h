// The till's connection to a LAN hub: the text that pairing returns, kept
// unchanged and passed back to every terminal-side call, and its members
// decoded once for reading. The text carries the terminal's session token:
// it is never logged or shown.
#pragma once

#include <QJsonObject>
#include <optional>
#include <string>

namespace tovra::app::native {

struct LanConnection {
  std::string text;
  QJsonObject members;  // empty when the text is not a JSON object

  static LanConnection fromText(std::string text);

  // "companyId" when it is a text whose trimmed form is not empty.
  std::optional<std::string> companyId() const;
};

}  // namespace tovra::app::native
