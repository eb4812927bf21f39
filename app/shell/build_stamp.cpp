#include "app/shell/build_stamp.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tovra::app::shell {

QString buildStampFor(const QDateTime& modified, const QDateTime& now) {
  const QDateTime local = modified.toLocalTime();
  const QString time = QStringLiteral("%1:%2")
                           .arg(local.time().hour(), 2, 10, QChar('0'))
                           .arg(local.time().minute(), 2, 10, QChar('0'));
  if (local.date() == now.toLocalTime().date()) return "Build " + time;
  return QStringLiteral("Build %1/%2 %3").arg(local.date().month()).arg(local.date().day()).arg(time);
}

QString tovraBuildStamp() {
  const QString program =
      QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath() : QString();
  const QFileInfo info(program.isEmpty() ? QStringLiteral("/proc/self/exe") : program);
  const QDateTime modified = info.lastModified();
  if (!modified.isValid()) return "Build unknown";
  return buildStampFor(modified, QDateTime::currentDateTime());
}

}  // namespace tovra::app::shell
