#include "app/shell/main_window.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <mutex>

namespace tovra::app::shell {
namespace {

std::mutex showMutex;
QPointer<MainWindow> showTarget;  // guarded by showMutex
bool showPending = false;         // guarded by showMutex

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("mainWindow");
  setWindowTitle("Tovra");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  bool pending = false;
  {
    std::lock_guard lock(showMutex);
    showTarget = this;
    pending = std::exchange(showPending, false);
  }
  if (pending) QTimer::singleShot(0, this, &MainWindow::bringToFront);
}

MainWindow::~MainWindow() {
  std::lock_guard lock(showMutex);
  if (showTarget == this) showTarget = nullptr;
}

void MainWindow::setRootView(QWidget* view) {
  if (root_ != nullptr) {
    layout()->removeWidget(root_);
    root_->deleteLater();
  }
  root_ = view;
  layout()->addWidget(view);
}

void MainWindow::bringToFront() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // After this paint has reached the window.
  if (onFirstFrame) QTimer::singleShot(0, this, [this] { onFirstFrame(); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isCompact() != compact_) {
    compact_ = isCompact();
    emit compactChanged(compact_);
  }
}

void requestShowMainWindow() {
  std::lock_guard lock(showMutex);
  if (showTarget.isNull()) {
    showPending = true;
    return;
  }
  QMetaObject::invokeMethod(showTarget.data(), "bringToFront", Qt::QueuedConnection);
}

}  // namespace tovra::app::shell
