#pragma once
// A widget laid over its owner that paints with the owner's function and
// lets the pointer through: how a component draws over its own children.
// The owner keeps it at its full size and raised above the children.
#include <QPainter>
#include <QWidget>
#include <functional>

namespace tovra::app::ui {

class TovraPaintOverlay : public QWidget {
 public:
  TovraPaintOverlay(QWidget* owner, std::function<void(QPainter&)> paint) : QWidget(owner), paint_(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

}  // namespace tovra::app::ui
