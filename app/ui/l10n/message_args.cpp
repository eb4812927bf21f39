#include "app/ui/l10n/message_args.h"

#include <QLocale>
#include <cmath>

namespace tovra::app::ui {

QString TovraValue::text() const {
  if (const auto* text = std::get_if<QString>(&value_)) return *text;
  if (const auto* whole = std::get_if<qint64>(&value_)) return QString::number(*whole);
  return l10n_detail::numberText(std::get<double>(value_));
}

namespace l10n_detail {

QString numberText(double number) {
  // Whole numbers that fit 64 bits exactly print as digits, without ".0".
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15) {
    return QString::number(static_cast<qint64>(number));
  }
  if (std::isnan(number)) return QStringLiteral("NaN");
  if (std::isinf(number)) return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

}  // namespace l10n_detail

}  // namespace tovra::app::ui
