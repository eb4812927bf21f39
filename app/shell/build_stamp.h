#pragma once
// A short label of when the running program file was built (its last change,
// local time): "Build 09:05" when that was today, else "Build 3/7 09:05".
#include <QDateTime>
#include <QString>

namespace tovra::app::shell {

QString buildStampFor(const QDateTime& modified, const QDateTime& now);

// The label for the running program; "Build unknown" when its time cannot be read.
QString tovraBuildStamp();

}  // namespace tovra::app::shell
