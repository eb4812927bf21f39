#include "app/ui/app_menu_state.h"

#include <algorithm>
#include <cmath>

namespace tovra::app::ui {

TovraAppMenuState::TovraAppMenuState(const TovraAppMenuInputs& inputs)
    : inputs_(inputs), pinned_(inputs.pinned), openId_(initialModule()) {}

QString TovraAppMenuState::initialModule() const {
  if (inputs_.activeModule) return *inputs_.activeModule;
  return inputs_.moduleIds.isEmpty() ? QString() : inputs_.moduleIds.front();
}

QString TovraAppMenuState::openModule() const {
  if (inputs_.moduleIds.contains(openId_)) return openId_;
  return inputs_.moduleIds.isEmpty() ? QString() : inputs_.moduleIds.front();
}

void TovraAppMenuState::openModuleTapped(const QString& id) {
  if (inputs_.locked) return;
  if (pinned_) {
    openId_ = id;
    return;
  }
  if (floating_ && openId_ == id) {
    close();
    return;
  }
  floating_ = true;
  openId_ = id;
}

void TovraAppMenuState::close() { floating_ = false; }

std::optional<bool> TovraAppMenuState::toggleFromRail() {
  if (pinned_) return setPinned(false) ? std::optional<bool>(false) : std::nullopt;
  if (floating_) {
    close();
  } else {
    openModuleTapped(initialModule());
  }
  return std::nullopt;
}

bool TovraAppMenuState::setPinned(bool value) {
  if (value == pinned_) return false;
  if (value) close();
  pinned_ = value;
  if (value) openId_ = initialModule();
  return true;
}

bool TovraAppMenuState::tapOutside(bool guarded) {
  if (pinned_ || !floating_ || inputs_.locked || guarded) return false;
  close();
  return true;
}

bool TovraAppMenuState::escape() {
  if (!floating_) return false;
  close();
  return true;
}

bool TovraAppMenuState::update(const TovraAppMenuInputs& next) {
  const TovraAppMenuInputs previous = inputs_;
  inputs_ = next;
  if (next.pinned != previous.pinned) {
    // A stored pin takes over a card that was floating: the pinned panel
    // stands in its place.
    if (next.pinned) close();
    pinned_ = next.pinned;
  }
  if (next.activeModule != previous.activeModule && next.activeModule && !floating_) openId_ = *next.activeModule;
  if (!next.moduleIds.contains(openId_)) openId_ = initialModule();
  return next.locked && !previous.locked && floating_;
}

void TovraAppMenuState::closeForLock() {
  if (!inputs_.locked || !floating_) return;
  floating_ = false;
  if (inputs_.activeModule) openId_ = *inputs_.activeModule;
}

std::optional<double> floatingPanelHeight(double maxHeight, double topInset, double bottomInset) {
  if (!std::isfinite(maxHeight)) return std::nullopt;
  return std::max(240.0, maxHeight - (topInset + 8) - bottomInset - 6);
}

std::vector<TovraRailLight> railLights(const QStringList& moduleIds, const std::optional<QString>& openModule,
                                       const std::optional<QString>& activeModule) {
  const std::optional<QString> lit = openModule ? openModule : activeModule;
  std::vector<TovraRailLight> lights;
  lights.reserve(moduleIds.size());
  for (const QString& id : moduleIds) {
    lights.push_back({lit == id, openModule.has_value() && activeModule == id && *openModule != id});
  }
  return lights;
}

double drawerWidth(double windowWidth) { return std::min(windowWidth - 40, 350.0); }

double drawerBottomGap(double bottomPadding) { return bottomPadding > 34 ? bottomPadding + 12 : 24; }

double bottomNavOffset(double windowBottomInset, double reportedBottomPadding) {
  const double removed = std::max(0.0, windowBottomInset - reportedBottomPadding);
  return std::max(0.0, TovraAppMenuMeasures::bottomNavLift - removed);
}

QString drawerOpenModule(const QStringList& moduleIds, const std::optional<QString>& requested,
                         const std::optional<QString>& activeModule) {
  if (requested) return *requested;
  if (activeModule) return *activeModule;
  return moduleIds.isEmpty() ? QString() : moduleIds.front();
}

QPointF popupMenuPosition(const QSizeF& window, const QSizeF& card, const QRectF& anchor, bool alignRight) {
  double x = alignRight ? anchor.right() - card.width() : anchor.left();
  double y = anchor.bottom() + 6;
  if (y + card.height() > window.height() - 8) y = anchor.top() - 6 - card.height();
  const double maxX = std::max(8.0, window.width() - card.width() - 8);
  const double maxY = std::max(8.0, window.height() - card.height() - 8);
  return {std::clamp(x, 8.0, maxX), std::clamp(y, 8.0, maxY)};
}

}  // namespace tovra::app::ui
