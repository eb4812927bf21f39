#pragma once
// The tab bar of the back office (desktop width): a Home tab, one tab per
// open page with its close button, and a new-tab button, the tabs in a line
// that scrolls when they are wider than the bar. A secondary click on a tab
// (or on Home) lists the open tabs with "Close others" and "Close all".
// Tabs are child buttons named "tab.<page id>" (close: "tab.<page id>.close");
// Home is "tab.home" and the new-tab button "tab.new". The bar owns no tabs:
// every action is a callback.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/chrome_bar.h"

class QHBoxLayout;
class QScrollArea;

namespace tovra::app::ui {

class TovraLocalizations;

struct TovraTab {
  QString pageId;
  QString label;
};

struct TovraTabBarModel {
  std::vector<TovraTab> tabs;
  std::optional<QString> activeId;  // none while home is active
  bool homeActive = false;
  bool homeEnabled = true;    // the home tab is shown
  bool newTabEnabled = true;  // the new-tab button is shown
  std::function<void(const QString&)> onSelect;
  std::function<void(const QString&)> onClose;
  std::function<void(const QString&)> onCloseOthers;  // none: no "Close others"
  std::function<void()> onCloseAll;                   // none: no "Close all"
  std::function<void()> onHome;
  std::function<void()> onNewTab;
};

// The list of open tabs for a target tab (none: the active one): every tab
// keyed "tab.list.<id>"; "Close others" (with a target, enabled from two tabs
// on) and "Close all" when the model has their handlers. Empty without tabs.
std::vector<TovraMenuItem> tabListEntries(const TovraTabBarModel& model, const std::optional<QString>& target,
                                          const TovraLocalizations& catalogue);

class TovraTabBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 44;
  // The widest a tab's title is drawn; longer titles end in an ellipsis.
  static constexpr int kTitleWidth = 180;
  explicit TovraTabBar(QWidget* parent = nullptr);
  void setModel(TovraTabBarModel model);
  const TovraTabBarModel& model() const { return model_; }
  // The scrolling line of tabs.
  QScrollArea* line() const { return line_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void openList(const QPoint& globalPos, const std::optional<QString>& target);
  // Centres the active tab in the line (after layout has placed it).
  void revealActive();

  TovraTabBarModel model_;
  QHBoxLayout* row_ = nullptr;
  QScrollArea* line_ = nullptr;
  QHBoxLayout* lineRow_ = nullptr;
  QWidget* home_ = nullptr;
  QWidget* newTab_ = nullptr;
  std::vector<QWidget*> tabs_;
};

}  // namespace tovra::app::ui
