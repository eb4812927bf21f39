#pragma once
// The side menu of the back office (a rail of modules and the content panel
// of one module), the phone's bottom navigation, and the records that feed
// them. The content of a module is built by the shell (module id ->
// TovraMenuContent); the menu only draws it.
//
// Keys: modules "menu.module.<id>", entries "menu.entry.<id>", their create
// buttons "menu.create.<id>", attention rows "menu.attention.<count key>", the
// primary action "menu.primary", the pin toggle "menu.pin", sections by their
// key; bottom navigation items "nav.<id>".

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/chrome_bar.h"

class QVBoxLayout;
class QHBoxLayout;

namespace tovra::app::ui {

enum class TovraMenuSignal { none, waiting, wrong };

struct TovraMenuModule {
  QString id;
  QString label;
  QString icon;
  TovraMenuSignal signal = TovraMenuSignal::none;
};

struct TovraMenuPrimary {
  QString label;
  std::function<void()> onTap;
  bool create = false;
  std::optional<QString> note;
};

struct TovraMenuAttentionRow {
  QString countKey;
  QString label;
  std::optional<int> count;  // none while loading
  std::function<void()> onTap;
  bool problem = false;
};

struct TovraMenuAttention {
  std::vector<TovraMenuAttentionRow> rows;
  QString hint;
  QString emptyText;
};

struct TovraMenuAction {
  QString label;
  QString icon;
  QString id;
  QString description;
  std::function<void()> onTap;
  std::function<void()> onCreate;
  std::optional<QString> createLabel;
  std::optional<QString> badge;
  bool enabled = true;
};

struct TovraMenuSection {
  QString title;
  std::vector<TovraMenuAction> actions;
  bool divider = false;
  std::optional<QString> key;
  bool collapsible = false;
  bool expanded = true;
  std::function<void(bool)> onExpand;
};

struct TovraMenuContent {
  std::optional<TovraMenuPrimary> primary;
  std::optional<TovraMenuAttention> attention;
  std::vector<TovraMenuSection> sections;
  bool empty() const { return !primary && !attention && sections.empty(); }
};

struct TovraMenuIdentity {
  QString initials;
  QString name;
  QString subtitle;
  std::vector<TovraMenuItem> items;
  bool workspace = false;
};

using TovraMenuContentBuilder = std::function<TovraMenuContent(const QString& moduleId)>;

struct TovraAppMenuModel {
  std::vector<TovraMenuModule> modules;
  TovraMenuContentBuilder content;
  std::optional<QString> currentModule;
  std::optional<QString> highlightedPageId;
  std::optional<TovraMenuIdentity> workspace;
  std::optional<TovraMenuIdentity> user;
  bool pinned = false;
  std::function<void(bool)> onPinnedChanged;
  int topInset = 0;
  bool locked = false;
};

// Side menu; shows nothing when there are no modules.
class TovraAppMenu : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRailWidth = 72;
  static constexpr int kPanelWidth = 232;

  explicit TovraAppMenu(QWidget* parent = nullptr);
  void setModel(TovraAppMenuModel model);
  const TovraAppMenuModel& model() const { return model_; }
  // The module whose content the panel shows.
  const std::optional<QString>& shownModule() const { return shown_; }
  void showModule(const std::optional<QString>& moduleId);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuildRail();
  void rebuildPanel();

  TovraAppMenuModel model_;
  std::optional<QString> shown_;
  QWidget* rail_ = nullptr;
  QVBoxLayout* railLayout_ = nullptr;
  QWidget* panel_ = nullptr;
  QVBoxLayout* panelLayout_ = nullptr;
};

// Draws one module's content into a layout (shared by the side menu and the
// drawer).
void fillMenuContent(QWidget* owner, QVBoxLayout* layout, const TovraMenuContent& content,
                     const std::optional<QString>& highlightedPageId);

struct TovraBottomNavItem {
  QString id;
  QString label;
  QString icon;
  TovraMenuSignal signal = TovraMenuSignal::none;
  bool emphasised = false;
  static TovraBottomNavItem module(const TovraMenuModule& m) { return {m.id, m.label, m.icon, m.signal, false}; }
};

class TovraBottomNav : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 64;
  explicit TovraBottomNav(QWidget* parent = nullptr);
  void setItems(std::vector<TovraBottomNavItem> items, std::optional<QString> selectedId,
                std::function<void(const QString&)> onTap);
  const std::vector<TovraBottomNavItem>& items() const { return items_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TovraBottomNavItem> items_;
  std::function<void(const QString&)> onTap_;
  QHBoxLayout* row_ = nullptr;
};

// The colour of a module signal's dot; none for no signal.
std::optional<QColor> signalColor(const QObject* context, TovraMenuSignal signal);

}  // namespace tovra::app::ui
