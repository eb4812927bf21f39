#include "app/shell/desktop_motion.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <cstdlib>

namespace tovra::app::shell {
namespace {

// The portal answers a variant that may hold another variant.
std::optional<bool> desktopAnimationsEnabled() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusInterface portal(QStringLiteral("org.freedesktop.portal.Desktop"),
                        QStringLiteral("/org/freedesktop/portal/desktop"),
                        QStringLiteral("org.freedesktop.portal.Settings"), bus);
  if (!portal.isValid()) return std::nullopt;
  portal.setTimeout(500);
  const QDBusMessage reply =
      portal.call(QStringLiteral("Read"), QStringLiteral("org.gnome.desktop.interface"),
                  QStringLiteral("enable-animations"));
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  QVariant value = reply.arguments().constFirst();
  while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  if (value.typeId() != QMetaType::Bool) return std::nullopt;
  return value.toBool();
}

}  // namespace

bool reduceMotionFrom(std::optional<std::string_view> environment, std::optional<bool> animationsEnabled) {
  if (environment == "1") return true;
  if (environment == "0") return false;
  return animationsEnabled.has_value() && !*animationsEnabled;
}

DesktopMotionSettings::DesktopMotionSettings() {
  const char* environment = std::getenv("TOVRA_REDUCE_MOTION");
  const std::optional<std::string_view> text =
      environment ? std::optional<std::string_view>(environment) : std::nullopt;
  reduce_ = reduceMotionFrom(text, text == "1" || text == "0" ? std::nullopt : desktopAnimationsEnabled());
}

}  // namespace tovra::app::shell
