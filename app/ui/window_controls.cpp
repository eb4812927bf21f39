#include "app/ui/window_controls.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "app/ui/scope_value.h"

namespace tovra::app::ui {
namespace {

constexpr ScopeValue<QPointer<TovraCaptionRegistry>> captionRegistryScope("tovra.captionRegistry");

}  // namespace

TovraCaptionRegistry::TovraCaptionRegistry(TovraWindowControls* controls, QWidget* frame)
    : QObject(frame), controls_(controls) {
  captionRegistryScope.install(frame, QPointer<TovraCaptionRegistry>(this));
}

void TovraCaptionRegistry::add(QWidget* area) {
  areas_.emplace_back(area);
  // A destroyed area is gone from the list as its pointer clears.
  connect(area, &QObject::destroyed, this, [this] {
    std::erase_if(areas_, [](const QPointer<QWidget>& a) { return a.isNull(); });
    emit changed();
  });
  emit changed();
}

void TovraCaptionRegistry::remove(QWidget* area) {
  const auto it = std::find(areas_.begin(), areas_.end(), area);
  if (it == areas_.end()) return;
  areas_.erase(it);
  disconnect(area, &QObject::destroyed, this, nullptr);
  emit changed();
}

std::optional<int> TovraCaptionRegistry::barHeight() const {
  for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
    if (*it) return (*it)->height();
  }
  return std::nullopt;
}

TovraCaptionRegistry* TovraCaptionRegistry::of(const QWidget* widget) {
  const auto* found = captionRegistryScope.nearest(widget);
  return found ? found->data() : nullptr;
}

TovraWindowControls* windowControlsOf(const QWidget* widget) {
  TovraCaptionRegistry* registry = TovraCaptionRegistry::of(widget);
  return registry ? registry->controls() : nullptr;
}

TovraWindowCaptionArea::TovraWindowCaptionArea(QWidget* bar) : QObject(bar), bar_(bar) {
  bar->installEventFilter(this);
  if (bar->isVisible()) join();
}

TovraWindowCaptionArea::~TovraWindowCaptionArea() { leave(); }

void TovraWindowCaptionArea::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active && bar_->isVisible())
    join();
  else
    leave();
}

void TovraWindowCaptionArea::join() {
  TovraCaptionRegistry* registry = active_ ? TovraCaptionRegistry::of(bar_) : nullptr;
  if (registry == registry_) return;
  leave();
  registry_ = registry;
  if (registry_) registry_->add(bar_);
}

void TovraWindowCaptionArea::leave() {
  if (registry_) registry_->remove(bar_);
  registry_ = nullptr;
}

bool TovraWindowCaptionArea::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      join();
      break;
    case QEvent::Hide:
      leave();
      break;
    case QEvent::Resize: {
      auto* e = static_cast<QResizeEvent*>(event);
      if (registry_ && e->size().height() != e->oldSize().height()) emit registry_->changed();
      break;
    }
    default:
      break;
  }
  return false;
}

namespace {

class DragGestures : public QObject {
 public:
  explicit DragGestures(QWidget* target) : QObject(target), target_(target) { target->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    TovraWindowControls* controls = nullptr;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        controls = windowControlsOf(target_);
        break;
      default:
        return false;
    }
    if (controls == nullptr) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton) pressAt_ = e->globalPosition().toPoint();
        if (e->button() == Qt::RightButton) controls->showSystemMenu();
        return true;
      case QEvent::MouseMove:
        if ((e->buttons() & Qt::LeftButton) && pressAt_ &&
            (e->globalPosition().toPoint() - *pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
          pressAt_.reset();
          controls->startDrag();
          return true;
        }
        return false;
      case QEvent::MouseButtonRelease:
        pressAt_.reset();
        return false;
      case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton) {
          pressAt_.reset();
          controls->toggleMaximize();
          return true;
        }
        return false;
      default:
        return false;
    }
  }

 private:
  QWidget* target_;
  std::optional<QPoint> pressAt_;
};

}  // namespace

void installWindowDragGestures(QWidget* target) { new DragGestures(target); }

}  // namespace tovra::app::ui
