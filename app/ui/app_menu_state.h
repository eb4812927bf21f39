#pragma once
// The app menu's state and the measures of its parts, as plain values: what
// the menu does when a module is tapped, the card is pinned, a tap lands
// outside or Escape is pressed, and where the floating card, the drawer, the
// bottom bar and the popup menu stand. The widgets (side_menu.h, menu.h)
// only apply these answers, so every rule is tested without a screen.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tovra::app::ui {

// A module's attention dot: something waits for the user, or is wrong.
enum class TovraModuleSignal { none, waiting, wrong };

// What the menu's owner passes at every build.
struct TovraAppMenuInputs {
  QStringList moduleIds;  // rail order
  std::optional<QString> activeModule;
  bool locked = false;
  bool pinned = false;  // the stored choice
};

// The menu's own state. The panel shows while pinned or floating; the
// floating card has Escape registered exactly while it floats.
class TovraAppMenuState {
 public:
  TovraAppMenuState() = default;
  explicit TovraAppMenuState(const TovraAppMenuInputs& inputs);

  bool pinned() const { return pinned_; }
  bool floating() const { return floating_; }
  bool panelShows() const { return pinned_ || floating_; }
  const QString& openId() const { return openId_; }
  const TovraAppMenuInputs& inputs() const { return inputs_; }

  // The active module when given, else the first module, else "".
  QString initialModule() const;
  // The id of the module whose panel shows: the open id when a module has
  // it, else the first module ("" without modules).
  QString openModule() const;

  // A rail button: switches a pinned panel, opens (or switches) the card,
  // and closes it when the same module is tapped again. Nothing while locked.
  void openModuleTapped(const QString& id);
  void close();
  // The rail toggle; answers the pinned choice to report, when it changed.
  std::optional<bool> toggleFromRail();
  // Answers true when the choice changed (and must be reported).
  bool setPinned(bool value);
  // A pointer went down outside the rail and the card. `guarded`: a view of
  // the outside-tap guard (the on-screen keypad) claims the point. Answers
  // true when the card closed, so the tap must not reach the view under it.
  bool tapOutside(bool guarded);
  // Escape: handled only while the card floats (it closes it).
  bool escape();
  // The owner rebuilt the menu with new inputs. Answers true when the lock
  // came on while the card floats: the caller closes the card after the
  // frame through closeForLock.
  bool update(const TovraAppMenuInputs& inputs);
  // The card closes for the lock, opening the active module when given.
  void closeForLock();

 private:
  TovraAppMenuInputs inputs_;
  bool pinned_ = false;
  bool floating_ = false;
  QString openId_;
};

// Measures of the menu, in logical pixels.
struct TovraAppMenuMeasures {
  static constexpr double railWidth = 68;
  static constexpr double pinnedWidth = 372;
  static constexpr double floatingWidth = 324;
  static constexpr double floatingLeft = 72;  // from the menu's left edge
  static constexpr double bottomNavHeight = 92;
  static constexpr double bottomNavLift = 22;
  static constexpr double dockInset = 114;  // the bar and its lift
};

// The floating card's height for the menu's maximum height: none when that
// is unbounded (infinite or not a number); else what is left below the top
// inset and its 8 px, above the bottom inset and 6 px, but at least 240.
std::optional<double> floatingPanelHeight(double maxHeight, double topInset, double bottomInset);

// How a rail button is lit: the open module when given, else the active one,
// is selected; the active module is marked while another one is open.
struct TovraRailLight {
  bool selected = false;
  bool marked = false;
  friend bool operator==(const TovraRailLight&, const TovraRailLight&) = default;
};
std::vector<TovraRailLight> railLights(const QStringList& moduleIds, const std::optional<QString>& openModule,
                                       const std::optional<QString>& activeModule);

// The drawer: the window's width less 40, at most 350.
double drawerWidth(double windowWidth);
// Room below the drawer's account tile: the bottom padding plus 12 when that
// padding is above 34, else 24.
double drawerBottomGap(double bottomPadding);
// How far the bottom bar stands above the bottom of its space: 22, less the
// part of the window's bottom inset that an ancestor already removed (the
// window's inset minus what the surrounding view still reports), never below 0.
double bottomNavOffset(double windowBottomInset, double reportedBottomPadding);
// The drawer opens at the module asked for, else the active one, else the first.
QString drawerOpenModule(const QStringList& moduleIds, const std::optional<QString>& requested,
                         const std::optional<QString>& activeModule);

// Where a popup card stands in a window: under the anchor (6 px), above it
// when it would end closer than 8 px to the bottom, right-aligned to the
// anchor on request, then kept 8 px inside the window.
QPointF popupMenuPosition(const QSizeF& window, const QSizeF& card, const QRectF& anchor, bool alignRight);

}  // namespace tovra::app::ui
