#include "app/ui/app_menu_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tovra::app::ui {
namespace {

const QStringList kModules{"general", "sales", "inventory"};

TovraAppMenuInputs inputs(std::optional<QString> active = std::nullopt, bool pinned = false, bool locked = false) {
  return {kModules, std::move(active), locked, pinned};
}

// One step of a user or the owner, written as a word: "tap:<id>", "toggle",
// "pin", "unpin", "outside", "outside-guarded", "escape", "close".
struct Step {
  std::string action;
  std::string expected;  // state after the step: "<closed|floating|pinned>:<open id>"
};

struct Case {
  const char* name;
  TovraAppMenuInputs start;
  std::vector<Step> steps;
  std::string reports;  // the pinned choices reported, in order ("T" true, "F" false)
  std::string handled;  // per escape/outside step: "y" handled, "n" passed on
};

std::string describe(const TovraAppMenuState& s) {
  const char* mode = s.pinned() ? "pinned" : s.floating() ? "floating" : "closed";
  return std::string(mode) + ":" + s.openId().toStdString();
}

TEST(AppMenuState, StepsFromTableOfCases) {
  const std::vector<Case> cases = {
      {"tap opens the card, a second tap on it closes", inputs("sales"),
       {{"tap:inventory", "floating:inventory"}, {"tap:inventory", "closed:inventory"}}, "", ""},
      {"another module switches the open card", inputs(),
       {{"tap:general", "floating:general"}, {"tap:sales", "floating:sales"}}, "", ""},
      {"rail toggle opens at the active module, then closes", inputs("inventory"),
       {{"toggle", "floating:inventory"}, {"toggle", "closed:inventory"}}, "", ""},
      {"rail toggle without an active module opens the first", inputs(), {{"toggle", "floating:general"}}, "", ""},
      {"escape closes a floating card and is consumed; then passes on", inputs("sales"),
       {{"tap:sales", "floating:sales"}, {"escape", "closed:sales"}, {"escape", "closed:sales"}}, "", "yn"},
      {"an outside tap closes the card; one on the keypad does not", inputs(),
       {{"tap:sales", "floating:sales"}, {"outside-guarded", "floating:sales"}, {"outside", "closed:sales"}}, "",
       "ny"},
      {"pinning from another module opens the page's module, once reported", inputs("sales"),
       {{"tap:inventory", "floating:inventory"}, {"pin", "pinned:sales"}, {"pin", "pinned:sales"}}, "T", ""},
      {"while pinned outside taps and escape change nothing", inputs("sales", true),
       {{"outside", "pinned:sales"}, {"escape", "pinned:sales"}, {"tap:general", "pinned:general"}}, "", "nn"},
      {"the rail toggle unpins and reports false once", inputs("sales", true),
       {{"toggle", "closed:sales"}, {"toggle", "floating:sales"}}, "F", ""},
      {"unpinning keeps the open id", inputs("sales", true),
       {{"tap:inventory", "pinned:inventory"}, {"unpin", "closed:inventory"}}, "F", ""},
      {"locked: rail taps and the toggle open nothing", inputs("sales", false, true),
       {{"tap:inventory", "closed:sales"}, {"toggle", "closed:sales"}}, "", ""},
      {"locked and pinned: the toggle still unpins", inputs("sales", true, true), {{"toggle", "closed:sales"}}, "F",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TovraAppMenuState s(c.start);
    std::string reports;
    std::string handled;
    for (const Step& step : c.steps) {
      const std::string& a = step.action;
      if (a.starts_with("tap:")) {
        s.openModuleTapped(QString::fromStdString(a.substr(4)));
      } else if (a == "toggle") {
        if (auto r = s.toggleFromRail()) reports += *r ? "T" : "F";
      } else if (a == "pin" || a == "unpin") {
        if (s.setPinned(a == "pin")) reports += a == "pin" ? "T" : "F";
      } else if (a == "outside" || a == "outside-guarded") {
        handled += s.tapOutside(a == "outside-guarded") ? "y" : "n";
      } else if (a == "escape") {
        handled += s.escape() ? "y" : "n";
      } else if (a == "close") {
        s.close();
      }
      EXPECT_EQ(describe(s), step.expected) << "after " << a;
    }
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(handled, c.handled);
  }
}

TEST(AppMenuState, OwnerUpdates) {
  // The stored choice takes over once the preferences load.
  TovraAppMenuState s(inputs("sales"));
  EXPECT_FALSE(s.pinned());
  s.update(inputs("sales", true));
  EXPECT_TRUE(s.pinned());

  // A pinned panel follows the page to its module; a floating card does not.
  s.update(inputs("inventory", true));
  EXPECT_EQ(s.openId(), "inventory");
  TovraAppMenuState f(inputs("sales"));
  f.openModuleTapped("general");
  f.update(inputs("inventory"));
  EXPECT_EQ(f.openId(), "general");

  // A module list that loses the open module falls back to the active one,
  // or to the first.
  f.update({{"sales", "inventory"}, std::optional<QString>("inventory"), false, false});
  EXPECT_EQ(f.openId(), "inventory");
  TovraAppMenuState g(inputs());
  g.openModuleTapped("inventory");
  g.update({{"general", "sales"}, std::nullopt, false, false});
  EXPECT_EQ(g.openId(), "general");
  EXPECT_EQ(TovraAppMenuState(TovraAppMenuInputs{}).openModule(), "");

  // The lock closes a floating card after the frame, at the active module.
  TovraAppMenuState l(inputs("sales"));
  l.openModuleTapped("inventory");
  EXPECT_TRUE(l.update(inputs("sales", false, true)));
  EXPECT_TRUE(l.floating());
  l.closeForLock();
  EXPECT_EQ(describe(l), "closed:sales");
  EXPECT_FALSE(l.update(inputs("sales", false, true)));
}

TEST(AppMenuMeasures, FloatingHeight) {
  struct {
    double max, top, bottom;
    std::optional<double> height;
  } cases[] = {
      {300, 0, 30, 256},
      {250, 0, 30, 240},
      {800, 64, 30, 692},
      {std::numeric_limits<double>::infinity(), 0, 30, std::nullopt},
      {std::nan(""), 0, 30, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(floatingPanelHeight(c.max, c.top, c.bottom), c.height) << c.max;
}

TEST(AppMenuMeasures, RailLights) {
  using L = TovraRailLight;
  struct {
    std::optional<QString> open, active;
    std::vector<L> lights;  // general, sales, inventory
  } cases[] = {
      {std::nullopt, QString("sales"), {L{}, L{true, false}, L{}}},
      {QString("sales"), QString("sales"), {L{}, L{true, false}, L{}}},
      {QString("inventory"), QString("sales"), {L{}, L{false, true}, L{true, false}}},
      {std::nullopt, QString("nowhere"), {L{}, L{}, L{}}},
      {std::nullopt, std::nullopt, {L{}, L{}, L{}}},
  };
  for (const auto& c : cases) EXPECT_EQ(railLights(kModules, c.open, c.active), c.lights);
}

TEST(AppMenuMeasures, DrawerAndBottomBar) {
  EXPECT_EQ(drawerWidth(360), 320);
  EXPECT_EQ(drawerWidth(800), 350);
  EXPECT_EQ(drawerBottomGap(34), 24);
  EXPECT_EQ(drawerBottomGap(40), 52);
  EXPECT_EQ(drawerBottomGap(0), 24);
  EXPECT_EQ(bottomNavOffset(34, 34), 22);  // nothing removed yet
  EXPECT_EQ(bottomNavOffset(34, 0), 0);    // an ancestor took 34 px
  EXPECT_EQ(bottomNavOffset(10, 0), 12);
  EXPECT_EQ(bottomNavOffset(0, 20), 22);  // more reported than the window has counts as none
  EXPECT_EQ(drawerOpenModule(kModules, std::nullopt, std::nullopt), "general");
  EXPECT_EQ(drawerOpenModule(kModules, std::nullopt, QString("sales")), "sales");
  EXPECT_EQ(drawerOpenModule(kModules, QString("inventory"), QString("sales")), "inventory");
}

TEST(PopupMenuPlacement, TableOfCases) {
  const QSizeF window(1000, 700);
  struct {
    const char* name;
    QSizeF card;
    QRectF anchor;
    bool alignRight;
    QPointF at;
  } cases[] = {
      {"under the anchor", {300, 200}, {100, 100, 40, 30}, false, {100, 136}},
      {"right-aligned to the anchor", {300, 200}, {400, 100, 40, 30}, true, {140, 136}},
      {"near the bottom it opens above", {300, 200}, {100, 600, 40, 30}, false, {100, 394}},
      {"near the right edge it is pushed left", {300, 200}, {900, 100, 40, 30}, false, {692, 136}},
      {"wider than the window less 16 stands at 8", {990, 200}, {300, 100, 40, 30}, false, {8, 136}},
      {"taller than the window stands at 8", {300, 800}, {100, 100, 40, 30}, false, {100, 8}},
  };
  for (const auto& c : cases) EXPECT_EQ(popupMenuPosition(window, c.card, c.anchor, c.alignRight), c.at) << c.name;
}

}  // namespace
}  // namespace tovra::app::ui
