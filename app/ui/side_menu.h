#pragma once
// The side menu of the back office (a rail of modules and the content panel
// of one module), the phone's bottom navigation, and the records that feed
// them. The content of a module is built by the shell (module id ->
// TovraMenuContent); the menu only draws it.
//
// Keys: rail buttons "rail.<id>", the rail toggle "rail.toggle", the tiles
// "rail.workspace" and "rail.account"; the floating card "menu.panel.<id>",
// its list "menu.list.<id>", the head buttons "menu.pin" and "menu.close";
// entries "menu.entry.<id>" (the label without id), their plus buttons
// "menu.create.<id>", attention rows "menu.attention.<id>", the primary
// action "menu.primary", folded sections "menu-section.<id>" and their
// toggles "menu-section.<id>.toggle"; the drawer "menu.drawer"; bottom
// navigation items "nav.<id>".

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/app_menu_state.h"
#include "app/ui/chrome_bar.h"

class QVBoxLayout;
class QHBoxLayout;

namespace tovra::app::ui {

struct TovraMenuModule {
  QString id;
  QString label;
  QString icon;
  TovraModuleSignal signal = TovraModuleSignal::none;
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
  std::optional<QString> currentModule;      // the module of the page on screen
  std::optional<QString> highlightedPageId;  // the entry of the page on screen
  std::optional<TovraMenuIdentity> workspace;
  std::optional<TovraMenuIdentity> user;
  bool pinned = false;  // the stored choice
  std::function<void(bool)> onPinnedChanged;
  int topInset = 0;
  int bottomInset = 30;  // room the floating card leaves below itself
  bool locked = false;
};

// Where a panel stands: a card beside the rail, beside it in the widened
// menu, or in the drawer.
enum class TovraPanelMode { floating, pinned, drawer };

// The panel of one module: header with its pin and close buttons, primary
// action, attention block and sections. Every action first calls
// `beforeAction` (the floating card and the drawer close themselves there).
struct TovraMenuPanelArgs {
  TovraMenuModule module;
  TovraMenuContent content;
  std::optional<QString> activeEntry;
  TovraPanelMode mode = TovraPanelMode::floating;
  std::function<void()> beforeAction;
  std::function<void()> onPin;    // none: no pin button
  std::function<void()> onClose;  // none: no close button
};
QWidget* buildMenuPanel(QWidget* parent, const TovraMenuPanelArgs& args);

// The body of the menu: workspace tile, the 68 px rail with the panel beside
// it when one stands in place, and the account tile. The desktop menu and
// the drawer differ only in what they pass.
struct TovraSidebarArgs {
  std::vector<TovraMenuModule> modules;
  std::optional<QString> openModule;
  std::optional<QString> activeModule;
  std::optional<TovraMenuIdentity> workspace;
  std::optional<TovraMenuIdentity> account;
  bool widened = false;
  std::function<void(const QString&)> onOpenModule;
  QWidget* panel = nullptr;  // taken over
  // The rail toggle at the foot of the rail: none without a handler.
  std::function<void()> onToggle;
  bool toggleOpen = false;
  int topInset = 0;
  bool inDrawer = false;
  int gapTop = 12, gapMiddle = 6, gapBottom = 12;
};
QWidget* buildSidebar(QWidget* parent, TovraSidebarArgs args);

// The app menu of wide windows: the rail with a floating card or a pinned
// panel (see app_menu_state.h for its rules). Shows nothing without modules.
// The card floats over the window as a child of it; a press outside the rail
// and the card closes it and is swallowed, Escape closes it.
class TovraAppMenu : public QWidget {
  Q_OBJECT

 public:
  explicit TovraAppMenu(QWidget* parent = nullptr);
  ~TovraAppMenu() override;
  void setModel(TovraAppMenuModel model);
  const TovraAppMenuModel& model() const { return model_; }
  const TovraAppMenuState& state() const { return state_; }
  // The floating card, while it floats.
  QWidget* floatingCard() const { return card_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TovraAppMenuInputs inputsOf() const;
  void rebuild();
  void placeCard();
  void openModule(const QString& id);
  void toggle();
  void setPinned(bool value);
  void closeCard();

  TovraAppMenuModel model_;
  TovraAppMenuState state_;
  bool started_ = false;
  QWidget* body_ = nullptr;
  QWidget* card_ = nullptr;
  QString cardModule_;
};

// Opens the drawer of phone-width windows over the whole window (nothing
// without modules): the side bar with the panel of the open module; any
// action closes the drawer first, a rail tap only switches the panel.
struct TovraMenuDrawerArgs {
  std::vector<TovraMenuModule> modules;
  TovraMenuContentBuilder content;
  std::optional<TovraMenuIdentity> workspace;
  std::optional<TovraMenuIdentity> account;
  std::optional<QString> activeModule;
  std::optional<QString> activeEntry;
  std::optional<QString> openModule;
  double bottomPadding = 0;
};
QWidget* showTovraMenuDrawer(QWidget* window, TovraMenuDrawerArgs args);

struct TovraBottomNavItem {
  QString id;
  QString label;
  QString icon;
  TovraModuleSignal signal = TovraModuleSignal::none;
  bool emphasised = false;  // the large raised round button
  static TovraBottomNavItem module(const TovraMenuModule& m) { return {m.id, m.label, m.icon, m.signal, false}; }
};

// The floating bottom bar of phone-width windows: a band 66 px high in a
// 92 px box, 22 px above the bottom of its space, items "nav.<id>".
class TovraBottomNav : public QWidget {
  Q_OBJECT

 public:
  explicit TovraBottomNav(QWidget* parent = nullptr);
  void setItems(std::vector<TovraBottomNavItem> items, std::optional<QString> selectedId,
                std::function<void(const QString&)> onTap);
  const std::vector<TovraBottomNavItem>& items() const { return items_; }
  // The part of the window's bottom inset already removed above the bar.
  void setRemovedInset(double removed);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TovraBottomNavItem> items_;
  std::function<void(const QString&)> onTap_;
  QHBoxLayout* row_ = nullptr;
  double lift_ = 22;
};

// Keeps a page body clear of the phone's bottom bar: its child ends 114 px
// (the bar and its lift) above the bottom, except while a page holds the
// phone bars (the shell then hides the bottom bar).
class TovraDockInset : public QWidget {
 public:
  explicit TovraDockInset(QWidget* child, QWidget* parent = nullptr);
  void setPhoneBarsHeld(bool held);
  int inset() const;

 private:
  QVBoxLayout* column_ = nullptr;
};

// The colour of a module signal's dot; none for no signal.
std::optional<QColor> signalColor(const QObject* context, TovraModuleSignal signal);

}  // namespace tovra::app::ui
