#pragma once
// Renewing a LAN terminal's hub connection before its token runs out.
#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tovra::app::features::lan {

// A paired hub connection: the hub's pairing answer as JSON text and the
// object decoded from it. It holds the hub's access token: a secret, kept in
// the secure string store and never written to a plain file or a log.
struct LanConnection {
  std::string json;
  nlohmann::json object;

  // Decodes a JSON object text; throws std::invalid_argument otherwise.
  static LanConnection fromJson(std::string text);
  // The "expiresAt" time, when the object has a readable one.
  std::optional<QDateTime> expiresAt() const;
};

// Whether a connection should be renewed now: 14 days or less left, also
// when it has run out. A connection without a readable expiry is renewed.
bool needsRenewal(const LanConnection& connection, const QDateTime& now);

class NativeLanClient {
 public:
  // The bridge call; replaced in tests.
  using RenewCall = std::function<QCoro::Task<std::optional<std::string>>(const std::string& connectionJson)>;
  NativeLanClient();
  explicit NativeLanClient(RenewCall call) : call_(std::move(call)) {}

  // Asks the hub, through the core, for a renewed connection: none when the
  // hub did not renew it. Bridge failures, and an answer that is not a JSON
  // object, reach the caller, who keeps the old connection.
  QCoro::Task<std::optional<LanConnection>> renew(LanConnection connection);

 private:
  RenewCall call_;
};

}  // namespace tovra::app::features::lan
