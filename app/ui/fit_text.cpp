#include "app/ui/fit_text.h"

#include <QRegularExpression>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ui/chrome_fit.h"

namespace tovra::app::ui {
namespace {

const QRegularExpression& figurePattern() {
  static const QRegularExpression kFigure(QStringLiteral(R"(-?[0-9][0-9,]*(?:\.[0-9]+)?)"));
  return kFigure;
}

const QRegularExpression& digitsPattern() {
  static const QRegularExpression kDigits(QStringLiteral(R"([0-9][0-9,]*(?:\.[0-9]+)?)"));
  return kDigits;
}

bool isWordChar(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

struct Unit {
  double value;
  char letter;
};
constexpr std::array<Unit, 3> kUnits{{{1e3, 'k'}, {1e6, 'M'}, {1e9, 'B'}}};

// x written with exactly `digits` significant digits and read back.
double significant(int digits, double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, x);
  return std::strtod(buffer, nullptr);
}

// Inserts "," between groups of three digits, counted from the end.
QString grouped(const QString& digitText) {
  QString out;
  const qsizetype n = digitText.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += u',';
    out += digitText[i];
  }
  return out;
}

// x with as many decimals as `digits` leaves beside its integer digits,
// trailing zeros dropped, the integer part grouped.
QString trimmed(int digits, double x) {
  const int decimals = std::max(0, x >= 100 ? digits - 3 : x >= 10 ? digits - 2 : digits);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
  QString text = QString::fromLatin1(buffer);
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  const qsizetype point = text.indexOf(u'.');
  if (point < 0) return grouped(text);
  return grouped(text.left(point)) + text.mid(point);
}

// A figure's value: commas removed, read as an integer, else as a decimal.
std::optional<double> figureValue(const QString& match) {
  QString text = match;
  text.remove(u',');
  text = text.trimmed();
  bool ok = false;
  const qlonglong whole = text.toLongLong(&ok);
  if (ok) return static_cast<double>(whole);
  const double value = text.toDouble(&ok);
  if (ok) return value;
  return std::nullopt;
}

}  // namespace

QString tovraShortNumber(double value, int digits) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (value == 0) return QStringLiteral("0");
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  const double magnitude = std::abs(value);
  if (magnitude < 0.001) return sign + QStringLiteral("<0.001");
  if (magnitude < 1000) {
    const double rounded = significant(digits, magnitude);
    if (rounded < 1000) return sign + trimmed(digits, rounded);
  }
  // The largest unit not above the magnitude; k for a magnitude that only
  // rounding took to 1000.
  std::size_t unit = 0;
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    if (kUnits[i].value <= magnitude) unit = i;
  }
  const bool billions = unit + 1 == kUnits.size();
  const double quotient = magnitude / kUnits[unit].value;
  if (billions && quotient >= 1000) {
    // Tenths rounded half away from zero; kept in a double, as quotients
    // can pass the range of any integer.
    const double tenths = std::round(quotient * 10);
    const double whole = std::floor(tenths / 10);
    const int decimal = static_cast<int>(tenths - whole * 10);
    QString out = sign + grouped(QString::number(whole, 'f', 0));
    if (decimal != 0) out += u'.' + QString::number(decimal);
    return out + u'B';
  }
  const double rounded = significant(digits, quotient);
  if (rounded < 1000 || billions)
    return sign + trimmed(digits, rounded) + QChar::fromLatin1(kUnits[unit].letter);
  return sign + trimmed(digits, significant(digits, rounded / 1000)) +
         QChar::fromLatin1(kUnits[unit + 1].letter);
}

std::optional<QString> tovraShortFigure(const QString& text, int digits) {
  std::optional<QRegularExpressionMatch> kept;
  double keptMagnitude = 0;
  double keptValue = 0;
  for (auto it = figurePattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const std::optional<double> value = figureValue(match.captured());
    if (!value) continue;
    if (!kept || std::abs(*value) > keptMagnitude) {
      kept = match;
      keptMagnitude = std::abs(*value);
      keptValue = *value;
    }
  }
  if (!kept || keptMagnitude < 1000) return std::nullopt;
  QString out = text;
  out.replace(kept->capturedStart(), kept->capturedLength(), tovraShortNumber(keptValue, digits));
  return out;
}

std::optional<QString> tovraShortFigureApart(const QString& a, const QString& b) {
  if (a == b) return tovraShortFigure(a, 3);
  for (int digits = 3; digits <= 6; ++digits) {
    const std::optional<QString> shortA = tovraShortFigure(a, digits);
    if (!shortA) return std::nullopt;
    if (shortA != tovraShortFigure(b, digits)) return shortA;
  }
  return a;
}

bool tovraIsFigure(const QString& text) {
  auto it = digitsPattern().globalMatch(text);
  if (!it.hasNext()) return false;
  const QRegularExpressionMatch match = it.next();
  if (it.hasNext()) return false;
  const QString integerPart = match.captured().section(u'.', 0, 0);
  if (!integerPart.contains(u',') && integerPart.size() >= 8) return false;
  const qsizetype start = match.capturedStart();
  if (start == 0) return true;
  const QChar before = text[start - 1];
  if (isWordChar(before)) return false;
  return !(before == u'-' && start >= 2 && isWordChar(text[start - 2]));
}

double tovraTextWidth(const QWidget* context, const QString& text, const QFont& font) {
  const QFont resolved = context ? font.resolve(context->font()) : font;
  return TovraChromeTextWidths::of(text, resolved);
}

}  // namespace tovra::app::ui
