#pragma once
// The tab bar of the back office (desktop width): a Home tab, one tab per
// open page with its close button, and a new-tab button. Right-clicking a tab
// offers "Close others" and "Close all". Tabs are child buttons named
// "tab.<page id>" (close: "tab.<page id>.close"); Home is "tabs.home" and the
// new-tab button "tabs.new".

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace tovra::app::ui {

struct TovraTab {
  QString pageId;
  QString label;
};

struct TovraTabBarModel {
  std::vector<TovraTab> tabs;
  std::optional<QString> activeId;
  bool homeActive = false;
  bool homeEnabled = true;
  bool newTabEnabled = true;
  std::function<void(const QString&)> onSelect;
  std::function<void(const QString&)> onClose;
  std::function<void(const QString&)> onCloseOthers;
  std::function<void()> onCloseAll;
  std::function<void()> onHome;
  std::function<void()> onNewTab;
};

class TovraTabBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 38;
  explicit TovraTabBar(QWidget* parent = nullptr);
  void setModel(TovraTabBarModel model);
  const TovraTabBarModel& model() const { return model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TovraTabBarModel model_;
  QHBoxLayout* row_ = nullptr;
  QWidget* home_ = nullptr;
  QWidget* newTab_ = nullptr;
  std::vector<QWidget*> tabs_;
};

}  // namespace tovra::app::ui
