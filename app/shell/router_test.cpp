#include "app/shell/router.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

PageAccess roleGranting(std::set<QString> pages, QString role = "sales") {
  return PageAccess{role, [pages](const QString& id) { return pages.contains(id); }};
}

TEST(Gates, GateTargetFirstRuleThatApplies) {
  const auto signedIn = [] {
    GateInputs in;
    in.entryChoice = EntryChoice::pos;
    in.bootstrapLoaded = true;
    in.hasActiveWorkspace = true;
    return in;
  };
  struct Case {
    const char* name;
    std::function<void(GateInputs&)> change;
    std::optional<QString> expected;
  };
  const std::vector<Case> cases = {
      {"no choice", [](GateInputs& in) { in.entryChoice.reset(); }, QString("/start")},
      {"cloud", [](GateInputs& in) { in.entryChoice = EntryChoice::cloud; }, QString("/monitor")},
      {"demo", [](GateInputs& in) { in.demoRequested = true; }, QString("/onboarding")},
      {"reset", [](GateInputs& in) { in.localResetSwitching = true; }, QString("/onboarding")},
      {"sample", [](GateInputs& in) { in.sampleSwitching = true; }, QString("/onboarding")},
      {"lan setup", [](GateInputs& in) { in.lanSetupPending = true; }, QString("/onboarding")},
      {"no workspace", [](GateInputs& in) { in.hasActiveWorkspace = false; }, QString("/onboarding")},
      {"loading", [](GateInputs& in) { in.bootstrapLoaded = false; }, QString("/onboarding")},
      {"locked", [](GateInputs& in) { in.localAuthTarget = "/lock"; }, QString("/lock")},
      {"admin", [](GateInputs& in) { in.localAuthTarget = "/local-admin"; }, QString("/local-admin")},
      {"passes", [](GateInputs&) {}, std::nullopt},
  };
  for (const Case& c : cases) {
    GateInputs in = signedIn();
    c.change(in);
    EXPECT_EQ(appGateTarget(in), c.expected) << c.name;
  }
}

TEST(RouterMatch, LocationsToRoutesAndPageIds) {
  using Kind = RouteMatch::Kind;
  struct Case {
    const char* location;
    Kind kind;
    const char* pageId;
  };
  const Case cases[] = {
      {"/monitor/sales/7", Kind::monitor, ""},
      {"/start", Kind::start, ""},
      {"/pos", Kind::mode, "pos"},
      {"/pos/display", Kind::mode, "pos-display"},
      {"/app/dashboard", Kind::dashboard, ""},
      {"/app/sales/orders?view=unpaid", Kind::page, "sales-order-list-unpaid"},
      {"/app/sales/orders/new", Kind::page, "new-sales-order"},
      {"/app/sales/orders/9/fulfil", Kind::detail, "sales-order-list-all"},
      {"/app/sales/customers/c1", Kind::detail, "customer-list"},
      {"/app/sales/customers/c1/edit", Kind::detail, "customer-list"},
      {"/app/sales/customers/c1/x/y", Kind::none, ""},
      {"/App/home", Kind::none, ""},
  };
  for (const Case& c : cases) {
    const RouteMatch match = matchRoute(c.location);
    EXPECT_EQ(match.kind, c.kind) << c.location;
    EXPECT_EQ(match.pageId, c.pageId) << c.location;
  }
  EXPECT_EQ(matchRoute("/app/sales/customers/c1").id, "c1");

  EXPECT_EQ(pageIdForLocation("/app/sales/customers/42", "/app/sales/customers/42"), "customer-list");
  EXPECT_EQ(pageIdForLocation("/app/sales/customers/42/edit", "/app/sales/customers/42/edit"), "customer-list");
  EXPECT_EQ(pageIdForLocation("/app/sales/customers/42/x/y", "/app/sales/customers/42/x/y"), std::nullopt);
  EXPECT_EQ(pageIdForLocation("/app/sales/orders", "/app/sales/orders?view=recent"), "sales-order-list-recent");
  EXPECT_EQ(pageIdForLocation("/pos", "/pos"), "pos");
}

TEST(RouterTargets, ArrivalResumeAndRefusal) {
  EXPECT_EQ(arrivalTarget("/pos", "/app/home", false), "/pos");
  EXPECT_EQ(arrivalTarget("/pos", "/app/inventory/products", false), std::nullopt);
  EXPECT_EQ(arrivalTarget("/pos", "/app/inventory/products", true), "/pos");
  EXPECT_EQ(arrivalTarget("/pos", "/pos", true), std::nullopt);

  EXPECT_EQ(resumeTarget("/pos", "/app/sales/orders", QString("/app/sales/orders?view=unpaid"),
                         "/app/sales/orders?view=unpaid"),
            std::nullopt);
  EXPECT_EQ(resumeTarget("/pos", "/app/sales/orders", QString("/app/expenses"), "/app/sales/orders"),
            "/app/expenses");
  EXPECT_EQ(resumeTarget("/pos", "/app/sales/orders", QString(""), "/app/sales/orders"), "/pos");
  EXPECT_EQ(resumeTarget("/pos", "/pos", std::nullopt, "/pos"), std::nullopt);

  const PageAccess sales = roleGranting({"customer-list"});
  EXPECT_EQ(refusedPageTarget(sales, "/app/home", "/app/users", "/app/users"), "/app/home");
  EXPECT_EQ(refusedPageTarget(sales, "/app/home", "/app/sales/customers", "/app/sales/customers"), std::nullopt);
  EXPECT_EQ(refusedPageTarget(sales, "/app/home", "/app/support", "/app/support"), std::nullopt);
  EXPECT_EQ(refusedPageTarget(sales, "/app/home", "/app/unknown", "/app/unknown"), std::nullopt);
  // Denied by default: no role opens nothing but the landing and support.
  EXPECT_EQ(refusedPageTarget(PageAccess{}, "/app/home", "/app/users", "/app/users"), "/app/home");
  EXPECT_EQ(refusedPageTarget(PageAccess{}, "/app/home", "/app/home", "/app/home"), std::nullopt);
}

struct Session {
  std::optional<QString> gate;
  QString userId = "u1";
  QString landing = "/pos";
  std::optional<TillArrival> arrival;
  PageAccess access = roleGranting({"homepage", "product-list", "pos"});
  RedirectInputs inputs() const { return RedirectInputs{gate, userId, landing, arrival, access}; }
};

TEST(RouterRedirect, FirstArrivalSwitchingAndGates) {
  Session session;
  AuthRefresh refresh;
  const auto redirect = [&](const QString& location) {
    return refresh.redirect(session.inputs(), location, location);
  };
  // A gate is open: the redirect stays out of the way.
  session.gate = "/start";
  EXPECT_EQ(redirect("/app/home"), std::nullopt);
  session.gate.reset();
  // The gate closed while the location is a gate route.
  EXPECT_EQ(redirect("/lock"), "/pos");
  // First sign-in at the homepage goes to the landing.
  EXPECT_EQ(redirect("/app/home"), "/pos");
  // At another page the first arrival stays and is recorded.
  EXPECT_EQ(redirect("/app/inventory/products"), std::nullopt);
  EXPECT_TRUE(refresh.arrivalPending());
  EXPECT_EQ(refresh.settle("/app/inventory/products"), "u1");
  EXPECT_TRUE(refresh.landedFor("u1"));
  // Once landed, the homepage is allowed.
  EXPECT_EQ(redirect("/app/home"), std::nullopt);
  // After landing a page the role may not open sends the user to the landing.
  EXPECT_EQ(redirect("/app/users"), "/pos");
  // A second user on the same till.
  session.userId = "u2";
  EXPECT_EQ(redirect("/app/inventory/products"), "/pos");
  EXPECT_EQ(redirect("/pos"), std::nullopt);
  // Unknown role: no redirect at all.
  session.landing = "/lock";
  EXPECT_EQ(redirect("/app/users"), std::nullopt);
}

TEST(RouterRedirect, GateReopeningForgetsTheLanding) {
  Session session;
  AuthRefresh refresh;
  int refreshes = 0;
  QObject::connect(&refresh, &AuthRefresh::refresh, [&] { ++refreshes; });
  refresh.redirect(session.inputs(), "/app/inventory/products", "/app/inventory/products");
  refresh.settle("/app/inventory/products");
  ASSERT_TRUE(refresh.landedFor("u1"));
  refresh.gateTargetChanged(std::nullopt, QString("/lock"));
  EXPECT_FALSE(refresh.landedFor("u1"));
  EXPECT_EQ(refreshes, 1);
  refresh.signedInUserChanged(QString("u1"), QString("u1"));
  EXPECT_EQ(refreshes, 1);
  refresh.signedInUserChanged(QString("u1"), QString("u2"));
  EXPECT_EQ(refreshes, 2);
}

TEST(RouterRedirect, TillArrivalResumes) {
  Session session;
  AuthRefresh refresh;
  session.arrival = TillArrival{"u1", QString("/app/inventory/products?q=milk")};
  EXPECT_EQ(refresh.redirect(session.inputs(), "/app/inventory/products", "/app/inventory/products?q=milk"),
            std::nullopt);
  EXPECT_EQ(refresh.redirect(session.inputs(), "/app/home", "/app/home"), "/app/inventory/products?q=milk");
}

TEST(RouterNavigation, RedirectsDashboardAndRecordsLocation) {
  Session session;
  session.landing = "/app/home";
  AuthRefresh refresh;
  QStringList recorded;
  Router router("/app/dashboard", &refresh, [&] { return session.inputs(); });
  router.recordLocation = [&](const QString& uri) { recorded << uri; };
  EXPECT_EQ(router.location(), "/app/home");
  router.go("/app/users");  // not granted
  EXPECT_EQ(router.location(), "/app/home");
  router.go("/app/inventory/products?q=1");
  EXPECT_EQ(router.location(), "/app/inventory/products?q=1");
  EXPECT_EQ(recorded.back(), "/app/inventory/products?q=1");
  // With a gate open the location stays and is not recorded.
  session.gate = "/lock";
  router.go("/app/users");
  EXPECT_EQ(router.location(), "/app/users");
  EXPECT_EQ(recorded.back(), "/app/inventory/products?q=1");
}

TEST(RouterNavigation, TheLandingItselfIsNeverRefused) {
  Session session;
  session.landing = "/app/users";  // a landing the role itself may not open
  session.access = roleGranting({});
  AuthRefresh refresh;
  refresh.redirect(session.inputs(), "/app/sales/customers", "/app/sales/customers");
  refresh.settle("/app/sales/customers");
  Router router("/app/sales/customers", &refresh, [&] { return session.inputs(); });
  EXPECT_EQ(router.location(), "/app/users");  // the landing itself is never refused
  EXPECT_FALSE(router.error());
}

TEST(RouterViewTest, GatesPagesRefusalsAndTheLock) {
  Session session;
  session.landing = "/app/home";
  session.gate = "/start";
  QString tillUser = "u1";
  bool locked = false;
  AuthRefresh refresh;
  Router router("/app/home", &refresh, [&] { return session.inputs(); });
  RouterView view(&router, [&] { return session.gate; }, [&] { return session.access; }, RouterScreens{});
  view.setSession(RouterSession{[&] { return tillUser; }, [&] { return locked; }});

  // A fresh device: the chooser shows and the location stays.
  EXPECT_EQ(view.current()->objectName(), "gate.start");
  EXPECT_EQ(router.location(), "/app/home");
  EXPECT_FALSE(view.pushDestinationsOpen());

  session.gate.reset();
  refresh.gateTargetChanged(QString("/start"), std::nullopt);
  EXPECT_EQ(view.current()->objectName(), "page.homepage");
  EXPECT_TRUE(view.pushDestinationsOpen());

  // Another till user rebuilds the page from scratch.
  QWidget* before = view.current();
  tillUser = "u2";
  view.rebuild();
  EXPECT_NE(view.current(), before);

  // A role that may not open a page never sees it, also when the redirect
  // cannot move the user (unknown role lands on "/lock").
  session.landing = "/lock";
  router.go("/app/users");
  EXPECT_EQ(router.location(), "/app/users");
  EXPECT_EQ(view.current()->objectName(), "page.refused");
  router.go("/app/support");
  EXPECT_EQ(view.current()->objectName(), "page.support");

  // The till is covered while the session is locked; the customer display never.
  locked = true;
  router.go("/pos");
  EXPECT_EQ(view.current()->objectName(), "session.locked");
  router.go("/pos/display");
  session.access = roleGranting({"pos-display"});
  view.rebuild();
  EXPECT_EQ(view.current()->objectName(), "page.pos-display");
}

TEST(RouterPush, DestinationsOpenTheirPlace) {
  QStringList calls;
  PushServices services{[&](const QString& id) { calls << "page " + id; },
                        [&](const QString& id) { calls << "focus " + id; }, [&] { calls << "waiting"; },
                        [&](const QString& v, const QString& id) { calls << "inbox " + v + " " + id; }};
  openPushDestination(services, {PushDestination::Kind::page, "customer-list", {}, {}});
  openPushDestination(services, {PushDestination::Kind::onlineOrder, {}, "o1", {}});
  openPushDestination(services, {PushDestination::Kind::approvals, {}, {}, {}});
  openPushDestination(services, {PushDestination::Kind::approvalRequest, {}, {}, "r1"});
  EXPECT_EQ(calls, (QStringList{"page customer-list", "focus o1", "page online-orders", "waiting", "inbox mine r1"}));
}

}  // namespace
}  // namespace tovra::app::shell
