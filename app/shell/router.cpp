#include "app/shell/router.h"

#include <QLabel>
#include <QStackedLayout>
#include <QStringList>
#include <QTimer>

namespace tovra::app::shell {
namespace {

QString pathOf(const QString& location) {
  const qsizetype mark = location.indexOf('?');
  return mark < 0 ? location : location.left(mark);
}

QStringList segmentsOf(const QString& path) { return path.split('/', Qt::SkipEmptyParts); }

// Matches a path against a pattern whose segments may be ":name"; answers the
// value of ":id" (or an empty optional with matched false).
bool matchPattern(const QStringList& pattern, const QStringList& path, std::optional<QString>* id) {
  if (pattern.size() != path.size()) return false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern[i].startsWith(':')) {
      if (pattern[i] == QLatin1String(":id") && id != nullptr) *id = path[i];
      continue;
    }
    if (pattern[i] != path[i]) return false;
  }
  return true;
}

}  // namespace

Provider<QString> initialRouteProvider("initialRouteProvider", [](Ref&) { return tovraInitialRoute(); });

RouteMatch matchRoute(const QString& location) {
  const QString path = pathOf(location);
  const QStringList segments = segmentsOf(path);
  RouteMatch match;
  match.matchedLocation = path;
  using Kind = RouteMatch::Kind;
  if (!segments.isEmpty() && segments.front() == QLatin1String("monitor") && segments.size() <= 3 &&
      path.startsWith(QLatin1String("/monitor"))) {
    match.kind = Kind::monitor;
    return match;
  }
  if (path == QLatin1String(kGateStart)) match.kind = Kind::start;
  else if (path == QLatin1String(kGateOnboarding)) match.kind = Kind::onboarding;
  else if (path == QLatin1String(kGateLock)) match.kind = Kind::lock;
  else if (path == QLatin1String(kGateLocalAdmin)) match.kind = Kind::localAdmin;
  if (match.kind != Kind::none) return match;

  for (const TovraModeRoute& route : tovraModeRoutes()) {
    if (route.path == path) {
      match.kind = Kind::mode;
      match.pageId = route.pageId;
      return match;
    }
  }
  if (path == QLatin1String("/app/dashboard")) {
    match.kind = Kind::dashboard;
    return match;
  }
  for (const TovraPage* page : routablePages()) {
    if (page->path == path) {
      match.kind = Kind::page;
      match.pageId = routedPage(*page, location).pageId;
      return match;
    }
  }
  for (const TovraDetailRoute& route : tovraDetailRoutes()) {
    std::optional<QString> id;
    if (matchPattern(segmentsOf(route.pattern), segments, &id)) {
      match.kind = Kind::detail;
      match.pageId = route.pageId;
      match.id = id;
      return match;
    }
  }
  return match;
}

std::optional<QString> pageIdForLocation(const QString& location, const QString& uri) {
  if (const TovraPage* page = tovraPageForPath(location)) return routedPage(*page, uri).pageId;
  for (const TovraModeRoute& route : tovraModeRoutes()) {
    if (route.path == location) return route.pageId;
  }
  const QStringList segments = segmentsOf(location);
  for (const TovraDetailRoute& route : tovraDetailRoutes()) {
    if (matchPattern(segmentsOf(route.pattern), segments, nullptr)) return route.pageId;
  }
  return std::nullopt;
}

std::optional<QString> arrivalTarget(const QString& landing, const QString& location, bool switching) {
  if (location == landing) return std::nullopt;
  if (switching) return landing;
  const TovraPage* home = tovraPageById(QStringLiteral("homepage"));
  if (home != nullptr && location == home->path) return landing;
  return std::nullopt;
}

std::optional<QString> resumeTarget(const QString& landing, const QString& location,
                                    const std::optional<QString>& resumeLocation, const QString& uri) {
  if (resumeLocation && !resumeLocation->isEmpty()) {
    return *resumeLocation != uri ? resumeLocation : std::nullopt;
  }
  return landing != location ? std::optional<QString>(landing) : std::nullopt;
}

std::optional<QString> refusedPageTarget(const PageAccess& access, const QString& landing,
                                         const QString& location, const QString& uri) {
  if (location == landing) return std::nullopt;
  const std::optional<QString> pageId = pageIdForLocation(location, uri);
  // Access is denied by default: with no role nothing is granted either.
  if (pageId && *pageId != QLatin1String("support") && !access.canOpen(*pageId)) return landing;
  return std::nullopt;
}

std::optional<QString> AuthRefresh::redirect(const RedirectInputs& inputs, const QString& matchedLocation,
                                             const QString& uri) {
  if (inputs.gateTarget) return std::nullopt;
  const QString& landing = inputs.landing;
  if (landing == QLatin1String(kGateLock)) return std::nullopt;  // the role is unknown
  if (matchedLocation == QLatin1String(kGateLock) || matchedLocation == QLatin1String(kGateLocalAdmin) ||
      matchedLocation == QLatin1String(kGateOnboarding) || matchedLocation == QLatin1String(kGateStart)) {
    return landing != matchedLocation ? std::optional<QString>(landing) : std::nullopt;
  }
  if (!landedFor(inputs.userId)) {
    const std::optional<TillArrival> arrival =
        inputs.arrival && inputs.arrival->userId == inputs.userId ? inputs.arrival : std::nullopt;
    const std::optional<QString> target =
        arrival ? resumeTarget(landing, matchedLocation, arrival->resumeLocation, uri)
                : arrivalTarget(landing, matchedLocation, switchingFrom(inputs.userId));
    if (target) return target;
    arrivedAt(inputs.userId, pathOf(uri));
  }
  return refusedPageTarget(inputs.access, landing, matchedLocation, uri);
}

void AuthRefresh::gateTargetChanged(const std::optional<QString>& previous, const std::optional<QString>& next) {
  if (!previous && next) {
    // Signed out, locked or sent back to a gate: the next sign-in lands again.
    landed_ = false;
    pending_.reset();
  }
  emit refresh();
}

void AuthRefresh::signedInUserChanged(const std::optional<QString>& previous, const std::optional<QString>& next) {
  if (next && next != previous) emit refresh();
}

void AuthRefresh::arrivedAt(const QString& userId, const QString& path) { pending_ = Pending{path, userId}; }

std::optional<QString> AuthRefresh::settle(const QString& shownPath) {
  if (!pending_ || pathOf(shownPath) != pending_->path) return std::nullopt;
  const QString userId = pending_->userId;
  pending_.reset();
  landed_ = true;
  landedUserId_ = userId;
  if (onArrived) onArrived(userId);
  return userId;
}

Router::Router(QString initialLocation, AuthRefresh* refresh, InputsSource inputs, QObject* parent)
    : QObject(parent), refresh_(refresh), inputs_(std::move(inputs)) {
  if (refresh_ != nullptr) {
    connect(refresh_, &AuthRefresh::refresh, this, [this] { navigate(location_); });
  }
  navigate(std::move(initialLocation));
}

void Router::go(const QString& location) { navigate(location); }

void Router::navigate(QString location) {
  error_.reset();
  for (int redirects = 0;; ++redirects) {
    const RouteMatch match = matchRoute(location);
    std::optional<QString> target;
    if (refresh_ != nullptr && inputs_) target = refresh_->redirect(inputs_(), match.matchedLocation, location);
    if (!target && match.kind == RouteMatch::Kind::dashboard) target = QStringLiteral("/app/home");
    if (!target || *target == location) {
      const bool changed = location != location_ || !(match == match_);
      location_ = location;
      match_ = match;
      // The location shown while no gate is open is where a till resumes.
      const bool gateOpen = inputs_ && inputs_().gateTarget.has_value();
      if (!gateOpen && !pathOf(location_).isEmpty() && recordLocation) recordLocation(location_);
      // An arrival settles once the frame showing its location is built.
      settleLater();
      if (changed) emit locationChanged(location_);
      emit navigated();
      return;
    }
    if (redirects >= kRedirectLimit) {
      error_ = QStringLiteral("Too many redirects while opening %1").arg(location);
      location_ = location;
      match_ = RouteMatch{};
      emit locationChanged(location_);
      emit navigated();
      return;
    }
    location = *target;
  }
}

void Router::settleLater() {
  if (refresh_ == nullptr) return;
  QTimer::singleShot(0, this, [this] {
    if (refresh_ != nullptr) refresh_->settle(location_);
  });
}

void openPushDestination(const PushServices& services, const PushDestination& destination) {
  switch (destination.kind) {
    case PushDestination::Kind::page:
      if (services.openPage) services.openPage(destination.pageId);
      break;
    case PushDestination::Kind::onlineOrder:
      if (services.focusOnlineOrder) services.focusOnlineOrder(destination.orderId);
      if (services.openPage) services.openPage(QStringLiteral("online-orders"));
      break;
    case PushDestination::Kind::approvals:
      if (services.openApprovalsWaiting) services.openApprovalsWaiting();
      break;
    case PushDestination::Kind::approvalRequest:
      if (services.showApprovalsInbox) services.showApprovalsInbox(QStringLiteral("mine"), destination.requestId);
      break;
  }
}

void RouterView::setSession(RouterSession session) {
  session_ = std::move(session);
  rebuild();
}

RouterView::RouterView(Router* router, GateSource gate, AccessSource access, RouterScreens screens,
                       QWidget* parent)
    : RouterView(router, std::move(gate), std::move(access), std::move(screens), RouterSession{}, parent) {}

RouterView::RouterView(Router* router, GateSource gate, AccessSource access, RouterScreens screens,
                       RouterSession session, QWidget* parent)
    : QWidget(parent),
      router_(router),
      gate_(std::move(gate)),
      access_(std::move(access)),
      screens_(std::move(screens)),
      session_(std::move(session)),
      stack_(new QStackedLayout(this)) {
  setObjectName("router.view");
  if (router_ != nullptr) connect(router_, &Router::navigated, this, &RouterView::rebuild);
  rebuild();
}

QWidget* RouterView::pageGate(const QString& pageId, const std::function<QWidget*()>& build) {
  const PageAccess access = access_ ? access_() : PageAccess{};
  if (pageId == QLatin1String("support") || access.canOpen(pageId)) return build();
  if (screens_.refusal) return screens_.refusal(pageId);
  QWidget* view = placeholderScreen(QStringLiteral("Your role cannot do this. Ask the owner."),
                                    QStringLiteral("page.refused"));
  view->setProperty("pageId", pageId);
  return view;
}

QWidget* RouterView::lockable(QWidget* page, bool canLock) {
  const bool locked = canLock && session_.locked && session_.locked();
  if (!locked) return page;
  // The page stays beneath as the overlay's backdrop, without input or focus.
  auto* layers = new QWidget;
  layers->setObjectName("session.locked");
  auto* stack = new QStackedLayout(layers);
  stack->setStackingMode(QStackedLayout::StackAll);
  page->setEnabled(false);
  page->setFocusPolicy(Qt::NoFocus);
  QWidget* overlay = screens_.lockOverlay ? screens_.lockOverlay()
                                          : placeholderScreen(QStringLiteral("Sign in"), QStringLiteral("session.lock"));
  stack->addWidget(page);
  stack->addWidget(overlay);
  stack->setCurrentWidget(overlay);
  overlay->raise();
  return layers;
}

QWidget* RouterView::buildRoute() {
  const RouteMatch& match = router_->match();
  const QString uri = router_->location();
  const auto inShell = [&](QWidget* page) { return screens_.shell ? screens_.shell(page, uri) : page; };
  const auto orPlaceholder = [](const std::function<QWidget*()>& build, const char* title, const char* key) {
    return build ? build() : placeholderScreen(QString::fromUtf8(title), QString::fromLatin1(key));
  };
  using Kind = RouteMatch::Kind;
  switch (match.kind) {
    case Kind::monitor:
      return new QWidget;
    case Kind::start:
      return orPlaceholder(screens_.entryChoice, "Welcome to Tovra", "gate.start");
    case Kind::onboarding:
      return orPlaceholder(screens_.onboarding, "Onboarding", "gate.onboarding");
    case Kind::lock:
      return orPlaceholder(screens_.lock, "Sign in", "gate.lock");
    case Kind::localAdmin:
      return orPlaceholder(screens_.localAdmin, "Local administrator", "gate.local-admin");
    case Kind::mode:
      for (const TovraModeRoute& route : tovraModeRoutes()) {
        // The customer display is never covered by the session lock.
        if (route.pageId == match.pageId) {
          return lockable(pageGate(route.pageId, route.screen), route.pageId != QLatin1String("pos-display"));
        }
      }
      break;
    case Kind::page:
      if (const TovraPage* page = tovraPageById(match.pageId)) {
        return inShell(pageGate(page->pageId, [page] { return page->buildScreen(); }));
      }
      break;
    case Kind::detail:
      for (const TovraDetailRoute& route : tovraDetailRoutes()) {
        std::optional<QString> id;
        if (route.pageId != match.pageId) continue;
        if (!matchPattern(segmentsOf(route.pattern), segmentsOf(match.matchedLocation), &id)) continue;
        return inShell(pageGate(route.pageId, [&route, id] { return route.screen(id); }));
      }
      break;
    case Kind::dashboard:
    case Kind::none:
      break;
  }
  return placeholderScreen(router_->error().value_or(QStringLiteral("Page not found: %1").arg(uri)),
                           QStringLiteral("router.error"));
}

void RouterView::rebuild() {
  if (router_ == nullptr) return;
  const std::optional<QString> gate = gate_ ? gate_() : std::nullopt;
  const PageAccess access = access_ ? access_() : PageAccess{};
  const QString key = gate.value_or(QString()) + '\n' + router_->location() + '\n' +
                      access.roleId.value_or(QString()) + '\n' +
                      (session_.tillUserId ? session_.tillUserId() : QString()) + '\n' +
                      (session_.locked && session_.locked() ? QStringLiteral("locked") : QString()) + '\n' +
                      (access.canOpen(router_->match().pageId) ? QStringLiteral("granted") : QString());
  if (current_ != nullptr && key == shownKey_) return;
  shownKey_ = key;
  QWidget* next = nullptr;
  if (!gate) {
    next = buildRoute();
  } else if (*gate == QLatin1String(kGateStart)) {
    next = screens_.entryChoice ? screens_.entryChoice() : placeholderScreen("Welcome to Tovra", "gate.start");
  } else if (*gate == QLatin1String(kGateMonitor)) {
    const RouteMatch& match = router_->match();
    const QString where = match.kind == RouteMatch::Kind::monitor ? match.matchedLocation : pathOf(router_->location());
    next = screens_.monitor ? screens_.monitor(where) : placeholderScreen("Cloud monitor", "gate.monitor");
  } else if (*gate == QLatin1String(kGateOnboarding)) {
    next = screens_.onboarding ? screens_.onboarding() : placeholderScreen("Onboarding", "gate.onboarding");
  } else if (*gate == QLatin1String(kGateLocalAdmin)) {
    next = screens_.localAdmin ? screens_.localAdmin()
                               : placeholderScreen("Local administrator", "gate.local-admin");
  } else {
    next = screens_.lock ? screens_.lock() : placeholderScreen("Sign in", "gate.lock");
  }
  if (current_ != nullptr) {
    stack_->removeWidget(current_);
    current_->deleteLater();
  }
  current_ = next;
  stack_->addWidget(next);
  stack_->setCurrentWidget(next);
}

}  // namespace tovra::app::shell
