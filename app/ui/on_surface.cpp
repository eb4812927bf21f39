#include "app/ui/on_surface.h"

#include <QWidget>

#include "app/ui/scope_value.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {
constexpr ScopeValue<bool> kOnSurface("tovra.onSurface");
}  // namespace

void TovraOnSurface::set(QWidget* scope, bool onSurface) {
  if (scope == nullptr) return;
  if (const bool* own = kOnSurface.own(scope); own && *own == onSurface) return;
  kOnSurface.install(scope, onSurface);
  scope->update();
}

bool TovraOnSurface::of(const QObject* context) {
  const bool* flag = kOnSurface.nearest(context);
  return flag != nullptr && *flag;
}

QColor tovraSecondaryFill(const QObject* context) {
  const TovraCompactTokens& tokens = compactTokens(context);
  return TovraOnSurface::of(context) ? tokens.sunken : tokens.surface;
}

}  // namespace tovra::app::ui
