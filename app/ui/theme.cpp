#include "app/ui/theme.h"

#include <QObject>
#include <QWidget>
#include <cmath>

#include "app/ui/scope_value.h"

namespace tovra::app::ui {
namespace {

QColor argb(unsigned value) { return QColor::fromRgba(value); }

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

constexpr ScopeValue<TovraCompactTokens> kTokens("tovra.theme.tokens");

}  // namespace

QColor blend(const QColor& a, const QColor& b, double t) {
  const auto mix = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                          mix(a.alphaF(), b.alphaF()));
}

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
QColor TovraCompactTokens::waitTint() const { return withAlpha(wait, 0.17); }
QColor TovraCompactTokens::onFillSoft() const { return isDark() ? argb(0x1A101820) : argb(0x29FFFFFF); }

TovraCompactTokens TovraCompactTokens::lerp(const TovraCompactTokens* other, double t) const {
  if (other == nullptr) return *this;
  TovraCompactTokens out;
  QColor TovraCompactTokens::*const members[] = {
      &TovraCompactTokens::canvas,     &TovraCompactTokens::surface, &TovraCompactTokens::sunken,
      &TovraCompactTokens::ink,        &TovraCompactTokens::inkSoft, &TovraCompactTokens::inkFaint,
      &TovraCompactTokens::hairline,   &TovraCompactTokens::accent,  &TovraCompactTokens::good,
      &TovraCompactTokens::accentWash, &TovraCompactTokens::inkWash, &TovraCompactTokens::accentInk,
      &TovraCompactTokens::goodWash,   &TovraCompactTokens::danger,  &TovraCompactTokens::dangerWash,
      &TovraCompactTokens::wait,       &TovraCompactTokens::waitWash};
  for (auto member : members) out.*member = blend(this->*member, other->*member, t);
  return out;
}

TovraBreakpoint breakpointForWidth(double logicalWidth) {
  if (std::isnan(logicalWidth)) return TovraBreakpoint::expanded;
  if (logicalWidth < 600) return TovraBreakpoint::compact;
  if (logicalWidth < 900) return TovraBreakpoint::medium;
  return TovraBreakpoint::expanded;
}

bool isCompactWidth(double logicalWidth) { return breakpointForWidth(logicalWidth) == TovraBreakpoint::compact; }

TovraBreakpoint breakpointOf(const QWidget* view) {
  return breakpointForWidth(view ? view->width() : std::nan(""));
}

void installCompactTokens(QObject* scope, const TovraCompactTokens& tokens) {
  kTokens.install(scope, tokens);
}

void installCompactTokens(QObject* scope, bool dark) {
  installCompactTokens(scope, TovraCompactTokens::of(dark));
}

const TovraCompactTokens& compactTokens(const QObject* context) {
  if (const TovraCompactTokens* tokens = kTokens.nearest(context)) return *tokens;
  const auto* widget = qobject_cast<const QWidget*>(context);
  const bool darkScheme = widget && widget->palette().color(QPalette::Window).lightness() < 128;
  return TovraCompactTokens::of(darkScheme);
}

}  // namespace tovra::app::ui
