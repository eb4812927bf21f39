#include "app/ui/theme.h"

#include <QObject>
#include <QVariant>
#include <cmath>

namespace tovra::app::ui {
namespace {

QColor argb(unsigned value) { return QColor::fromRgba(value); }

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

constexpr const char* kDarkProperty = "tovraDarkTokens";

}  // namespace

const TovraCompactTokens& TovraCompactTokens::light() {
  static const TovraCompactTokens tokens{
      argb(0xFFF5F3EC), argb(0xFFFFFFFF), argb(0xFFF1F3F1), argb(0xFF0F2B47), argb(0xFF55657A), argb(0xFF8F9BAB),
      argb(0x140F2B47), argb(0xFF23B478), argb(0xFF0E9A57), argb(0x2423B478), argb(0x1A0F2B47), argb(0xFF1E9E68),
      argb(0x2423B478), argb(0xFFD9534F), argb(0x1FD9534F), argb(0xFFD2932A), argb(0x24D2932A)};
  return tokens;
}

const TovraCompactTokens& TovraCompactTokens::dark() {
  static const TovraCompactTokens tokens{
      argb(0xFF101820), argb(0xFF17222C), argb(0xFF1D2A35), argb(0xFFF2F5F7), argb(0xFFA9B6C3), argb(0xFF6F7F8F),
      argb(0x12FFFFFF), argb(0xFF23B478), argb(0xFF3DCB8F), argb(0x2923B478), argb(0x1AF2F4F6), argb(0xFF3DCB8F),
      argb(0x2923B478), argb(0xFFEC6F6B), argb(0x2ED9534F), argb(0xFFE2A742), argb(0x33E2A742)};
  return tokens;
}

double relativeLuminance(const QColor& color) {
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

QColor withAlpha(const QColor& color, double fraction) {
  QColor out = color;
  out.setAlpha(static_cast<int>(std::lround(fraction * 255.0)));
  return out;
}

bool TovraCompactTokens::isDark() const {
  const double l = relativeLuminance(canvas);
  return !std::isnan(l) && l < 0.2;
}
QColor TovraCompactTokens::scrim() const { return isDark() ? argb(0x8C000000) : argb(0x570F2B47); }
QColor TovraCompactTokens::fill() const { return isDark() ? QColor(Qt::white) : ink; }
QColor TovraCompactTokens::onFill() const { return isDark() ? canvas : surface; }
QColor TovraCompactTokens::waitInk() const { return isDark() ? argb(0xFFEDBB62) : argb(0xFF8F6209); }

TovraBreakpoint breakpointForWidth(double logicalWidth) {
  if (std::isnan(logicalWidth)) return TovraBreakpoint::expanded;
  if (logicalWidth < 600) return TovraBreakpoint::compact;
  if (logicalWidth < 900) return TovraBreakpoint::medium;
  return TovraBreakpoint::expanded;
}

bool isCompactWidth(double logicalWidth) { return breakpointForWidth(logicalWidth) == TovraBreakpoint::compact; }

void installCompactTokens(QObject* scope, bool dark) {
  if (scope) scope->setProperty(kDarkProperty, dark);
}

const TovraCompactTokens& compactTokens(const QObject* context) {
  for (const QObject* o = context; o; o = o->parent()) {
    const QVariant v = o->property(kDarkProperty);
    if (v.isValid()) return v.toBool() ? TovraCompactTokens::dark() : TovraCompactTokens::light();
  }
  return TovraCompactTokens::light();
}

}  // namespace tovra::app::ui
