#pragma once
// The window chrome bar at the top of the back office, and the small value
// types that feed it: chrome buttons (the page's actions) and menu items (the
// "More actions" overflow and the identity menus).
//
// Desktop width: a 48-pixel caption bar (back, title and subtitle, the page's
// actions, search, point of sale, theme, "More actions"). Phone width: a
// compact bar (back or workspace tile, heading, search, the first primary
// action as a round button, "More actions"). Every control is a child widget
// whose objectName is its view key, so tests find and click it.

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QMenu;

namespace tovra::app::ui {

struct TovraChromeLift;

struct TovraMenuItem {
  QString label;
  std::function<void()> onTap;
  QString icon;
  bool enabled = true;
  bool keepsMenuOpen = false;
  QString key;
};

// Two item lists look the same when both are absent, or both present with
// the same labels, enabled flags, icons and keys index by index; handlers are
// not compared.
bool sameMenuItems(const std::optional<std::vector<TovraMenuItem>>& a,
                   const std::optional<std::vector<TovraMenuItem>>& b);

// One chrome action: a button of the page in the chrome bar. With `items`
// it opens that drop-down list instead of acting.
struct TovraChromeButton {
  QString key;
  QString label;
  QString icon;
  std::function<void()> onPressed;  // none: disabled unless items say otherwise
  bool primary = false;
  bool menuOnly = false;
  std::optional<std::vector<TovraMenuItem>> items;
  // With items: at least one of them is enabled; else: it has a handler.
  bool enabled() const;
  // The view key of the button: its key, else "chrome." + label.
  QString chromeKey() const { return key.isEmpty() ? QStringLiteral("chrome.") + label : key; }
  // The items, or one entry that stands for the action itself (disabled
  // and doing nothing without a handler), keyed chromeKey.
  std::vector<TovraMenuItem> menuItems() const;
  // The same look: keys, labels, icons, primary, menu-only, enabled and
  // items alike. Handlers are not compared, so a page that rebuilds with new
  // callbacks but the same look is no change.
  bool sameAs(const TovraChromeButton& other) const;
};

// A painted push button used across the chrome: a rounded pill with an
// optional icon glyph, a text, a filled (primary) look and an optional dot.
class TovraPillButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Look { plain, primary, quiet, round, tab };
  explicit TovraPillButton(QWidget* parent = nullptr);

  void setLook(Look look);
  void setIconGlyph(const QString& glyph);
  void setActive(bool active);
  void setDotColor(std::optional<QColor> color);
  void setTextColor(std::optional<QColor> color);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Look look_ = Look::plain;
  QString glyph_;
  bool active_ = false;
  bool hover_ = false;
  std::optional<QColor> dot_;
  std::optional<QColor> textColor_;
};

struct TovraChromeBarModel {
  QString title;
  QString subtitle;
  std::vector<TovraChromeButton> actions;
  std::function<void()> onSearch;
  std::function<void()> onPointOfSale;  // none: no point-of-sale button
  std::vector<TovraMenuItem> menuItems;
  std::function<void()> onThemeCycle;
  QString themeIcon;
  std::function<void()> onBack;  // none: no back button
  QString workspaceInitials;
  std::optional<int> leftInset;
  bool compact = false;  // phone width
};

class TovraChromeBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDesktopHeight = 48;
  static constexpr int kCompactHeight = 56;

  explicit TovraChromeBar(QWidget* parent = nullptr);
  void setModel(TovraChromeBarModel model);
  // The bar's own model, as last set (without the lift).
  const TovraChromeBarModel& model() const { return base_; }
  // The header of the page in front, or none. Its title replaces the bar's
  // (the bar's own title is cut before its last " — ", the product name,
  // which stays as a faint suffix while the page lifts no title, tag or
  // subtitle); its actions come before the bar's, one per label; its back
  // handler shows the back button; its menu entries join "More actions".
  // A lift that looks the same as the one shown (sameAs) changes nothing on
  // screen: taps reach the handlers of the latest lift by label.
  void setLift(std::shared_ptr<const TovraChromeLift> lift);
  const TovraChromeLift* lift() const { return lift_.get(); }
  // The title and suffix on show.
  QString titleText() const { return titleText_; }
  QString titleSuffix() const { return titleSuffix_; }
  // The items the "More actions" menu shows: the menu-only and (on phone
  // width) the non-primary actions first, then the overflow items.
  std::vector<TovraMenuItem> overflowItems() const;
  // Runs the overflow entry with that key (as a tap in the menu would);
  // false when there is none or it is disabled.
  bool triggerOverflow(const QString& key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Room on the right: the caption buttons' 138 plus 16 when a frame's
  // buttons sit in the desktop bar, else 16.
  int rightPadding() const;
  // Merges the lift into the bar's model and shows the result.
  void apply();
  // A tap on the action with that label: the latest lift's handler for the
  // label, else the one the button was built with.
  void liveTap(const QString& label, const std::function<void()>& fallback) const;
  void rebuildActions();
  // Desktop width: decides how many pills stay in the bar and whether the
  // primary action and search collapse to icons, then applies it.
  void fitActions();
  void showOverflow();

  TovraChromeBarModel base_;
  std::shared_ptr<const TovraChromeLift> lift_;
  // What is on show: the bar's model with the lift merged in.
  TovraChromeBarModel model_;
  QString titleText_;
  QString titleSuffix_;
  class TovraWindowCaptionArea* captionArea_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  TovraPillButton* back_ = nullptr;
  TovraPillButton* tile_ = nullptr;
  QWidget* titleBox_ = nullptr;
  QWidget* actionsBox_ = nullptr;
  QHBoxLayout* actionsRow_ = nullptr;
  TovraPillButton* search_ = nullptr;
  TovraPillButton* pos_ = nullptr;
  TovraPillButton* theme_ = nullptr;
  TovraPillButton* more_ = nullptr;
  // The desktop pills in bar order (the primary action is not among them),
  // and the primary's button.
  std::vector<TovraPillButton*> pills_;
  TovraPillButton* primary_ = nullptr;
  // The last fit: pills shown, and the collapsed primary and search.
  int shownPills_ = 0;
  bool primaryAsIcon_ = false;
  bool searchAsIcon_ = false;
};

// Initials for a monogram tile: the first letters of the first two words, in
// upper case ("Duka la Mama" -> "DL"); one word gives its first letter.
QString monogramInitials(const QString& name);

}  // namespace tovra::app::ui
