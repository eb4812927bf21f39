#pragma once
// The app's main window: one top-level widget that holds the root view, in
// our own frame unless the native title bar is kept. It reports its first
// painted frame, and a later start of the program brings it forward.
#include <QWidget>
#include <functional>

namespace tovra::app::shell {

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Sets the view inside the window (the window takes it).
  void setRootView(QWidget* view);
  QWidget* rootView() const { return root_; }

  // Phone layout below 600 logical pixels of width.
  bool isCompact() const { return width() < 600; }

  // Called once, after the first frame has been painted.
  std::function<void()> onFirstFrame;

 public slots:
  // Restores a minimised window, shows a hidden one, and brings it forward.
  void bringToFront();

 signals:
  void compactChanged(bool compact);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* root_ = nullptr;
  bool painted_ = false;
  bool compact_ = false;
};

// A later start's request to show the window: safe from any thread; queued
// onto the event loop, and kept until a main window exists.
void requestShowMainWindow();

}  // namespace tovra::app::shell
