#pragma once
// The app's path router: turns the current location ("/app/inventory/products",
// "/pos", "/app/sales/orders?view=unpaid") into a route, runs the redirect
// that decides where a signed-in user lands and which pages the user may stay
// on, and shows the open gate in place of any page.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/shell/gates.h"
#include "app/shell/page_registry.h"
#include "app/shell/providers_core.h"

class QStackedLayout;

namespace tovra::app::shell {

// What a location matches in the route table.
struct RouteMatch {
  enum class Kind { none, monitor, start, onboarding, lock, localAdmin, mode, dashboard, page, detail };
  Kind kind = Kind::none;
  QString pageId;                 // mode, page (resolved for the query), detail
  std::optional<QString> id;      // detail: the ":id" segment
  QString matchedLocation;        // the matched path (no query)
  bool operator==(const RouteMatch&) const = default;
};

// The app's first location: TOVRA_INITIAL_ROUTE when set and not empty, else
// "/app/home" (read once; a later change does not move the router).
extern Provider<QString> initialRouteProvider;

// Matches a location (path and optional query) against the route table.
// Path matches are case-sensitive.
RouteMatch matchRoute(const QString& location);

// The page id of a location, or none.
std::optional<QString> pageIdForLocation(const QString& location, const QString& uri);

std::optional<QString> arrivalTarget(const QString& landing, const QString& location, bool switching);
std::optional<QString> resumeTarget(const QString& landing, const QString& location,
                                    const std::optional<QString>& resumeLocation, const QString& uri);
std::optional<QString> refusedPageTarget(const PageAccess& access, const QString& landing,
                                         const QString& location, const QString& uri);

// A pending till arrival of a signed-in user (till sessions).
struct TillArrival {
  QString userId;
  std::optional<QString> resumeLocation;
};

// What the redirect reads of the app's state.
struct RedirectInputs {
  std::optional<QString> gateTarget;
  QString userId;   // the user of the current local session, or empty
  QString landing;  // the signed-in user's landing
  std::optional<TillArrival> arrival;
  PageAccess access;
};

// The router's refresh object: re-runs the redirect when the session or a
// gate changes, and remembers where each user landed.
class AuthRefresh : public QObject {
  Q_OBJECT

 public:
  explicit AuthRefresh(QObject* parent = nullptr) : QObject(parent) {}

  // The redirect: a new location, or none to stay. `matchedLocation` is the
  // matched path, `uri` the full current location (path and query).
  std::optional<QString> redirect(const RedirectInputs& inputs, const QString& matchedLocation,
                                  const QString& uri);

  void gateTargetChanged(const std::optional<QString>& previous, const std::optional<QString>& next);
  void signedInUserChanged(const std::optional<QString>& previous, const std::optional<QString>& next);
  void landingChanged() { emit refresh(); }

  void arrivedAt(const QString& userId, const QString& path);
  // Completes a pending arrival when the router shows its location; answers
  // the user id that arrived.
  std::optional<QString> settle(const QString& shownPath);
  bool landedFor(const QString& userId) const { return landed_ && landedUserId_ == userId; }
  bool switchingFrom(const QString& userId) const { return landedUserId_.has_value() && *landedUserId_ != userId; }
  bool arrivalPending() const { return pending_.has_value(); }

  // Told when a user's arrival completed (the till sessions clear theirs).
  std::function<void(const QString& userId)> onArrived;

 signals:
  void refresh();

 private:
  struct Pending {
    QString path;
    QString userId;
  };
  bool landed_ = false;
  std::optional<QString> landedUserId_;
  std::optional<Pending> pending_;
};

// Navigation state: the current location, changed through go() with the
// redirect applied (at most 5 redirects in a row).
class Router : public QObject {
  Q_OBJECT

 public:
  using InputsSource = std::function<RedirectInputs()>;

  Router(QString initialLocation, AuthRefresh* refresh, InputsSource inputs, QObject* parent = nullptr);

  const QString& location() const { return location_; }
  const RouteMatch& match() const { return match_; }
  // Set when the redirect did not settle within the limit.
  const std::optional<QString>& error() const { return error_; }
  void go(const QString& location);

  // Where the current full location is stored while no gate is open, so that
  // a locked or switched till can resume there.
  std::function<void(const QString& uri)> recordLocation;

  static constexpr int kRedirectLimit = 5;

 signals:
  void locationChanged(const QString& location);
  // After every run of the redirect (a navigation or a refresh), also when
  // the location stayed: the gate or the session may have changed.
  void navigated();

 private:
  void navigate(QString location);
  void settleLater();

  QPointer<AuthRefresh> refresh_;
  InputsSource inputs_;
  QString location_;
  RouteMatch match_;
  std::optional<QString> error_;
};

// What a push notice points to.
struct PushDestination {
  enum class Kind { page, onlineOrder, approvals, approvalRequest };
  Kind kind = Kind::page;
  QString pageId;     // page
  QString orderId;    // onlineOrder
  QString requestId;  // approvalRequest
};

// What opening a push destination needs of the rest of the app.
struct PushServices {
  std::function<void(const QString& pageId)> openPage;  // through openTovraPage
  std::function<void(const QString& orderId)> focusOnlineOrder;
  std::function<void()> openApprovalsWaiting;  // with the current counts
  std::function<void(const QString& view, const QString& requestId)> showApprovalsInbox;
};

// Opens what a push notice points to.
void openPushDestination(const PushServices& services, const PushDestination& destination);

// The screens that the router view shows; each builds a new widget. Gate
// and page screens of other parts of the app are given here; the defaults
// are plain views.
struct RouterScreens {
  std::function<QWidget*()> entryChoice;
  std::function<QWidget*(const QString& monitorLocation)> monitor;
  std::function<QWidget*()> onboarding;
  std::function<QWidget*()> lock;
  std::function<QWidget*()> localAdmin;
  // The back-office shell around a page view.
  std::function<QWidget*(QWidget* page, const QString& uri)> shell;
  // The refusal shown for a page the signed-in user may not open.
  std::function<QWidget*(const QString& pageId)> refusal;
  // The session lock overlay shown above the till while the session is locked.
  std::function<QWidget*()> lockOverlay;
};

// What the router view reads of the session besides access.
struct RouterSession {
  // The active till user id (empty when none): a change rebuilds the page.
  std::function<QString()> tillUserId;
  // Whether the session lock is engaged.
  std::function<bool()> locked;
};

// Shows the router's current route, or the open gate in place of it.
class RouterView : public QWidget {
  Q_OBJECT

 public:
  using GateSource = std::function<std::optional<QString>()>;
  using AccessSource = std::function<PageAccess()>;

  RouterView(Router* router, GateSource gate, AccessSource access, RouterScreens screens,
             QWidget* parent = nullptr);
  RouterView(Router* router, GateSource gate, AccessSource access, RouterScreens screens, RouterSession session,
             QWidget* parent = nullptr);

  // Reads the till user and the session lock from now on, and rebuilds.
  void setSession(RouterSession session);

  // Push notices may open their destination only while no gate is open.
  bool pushDestinationsOpen() const { return !(gate_ && gate_().has_value()); }

  // Shows the view for the current gate and route; builds a new one only
  // when the gate, the location or the signed-in role changed.
  void rebuild();
  QWidget* current() const { return current_; }

 private:
  QWidget* buildRoute();
  QWidget* pageGate(const QString& pageId, const std::function<QWidget*()>& build);
  QWidget* lockable(QWidget* page, bool canLock);

  QPointer<Router> router_;
  GateSource gate_;
  AccessSource access_;
  RouterScreens screens_;
  RouterSession session_;
  QStackedLayout* stack_;
  QPointer<QWidget> current_;
  QString shownKey_;  // gate, location, role, till user and lock of the current view
};

}  // namespace tovra::app::shell
