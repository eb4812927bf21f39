#pragma once
// The status bar along the bottom of the back office (desktop width): leading
// items, one middle item and trailing items. Each item is a child widget named
// by its key (e.g. "status.sync"); an item with a tap handler is a button.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace tovra::app::ui {

struct TovraStatusItem {
  QString key;
  QString label;
  std::optional<QColor> color;
  QString icon;
  int iconSize = 14;
  std::function<void()> onTap;
  QString info;
  QString tooltip;
};

struct TovraStatusBarModel {
  std::vector<TovraStatusItem> leading;
  std::optional<TovraStatusItem> middle;
  std::vector<TovraStatusItem> trailing;
  int horizontalPadding = 20;
};

class TovraStatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 28;
  explicit TovraStatusBar(QWidget* parent = nullptr);
  void setModel(TovraStatusBarModel model);
  const TovraStatusBarModel& model() const { return model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TovraStatusBarModel model_;
  QHBoxLayout* row_ = nullptr;
  std::vector<QWidget*> items_;
};

}  // namespace tovra::app::ui
