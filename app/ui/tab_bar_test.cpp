#include "app/ui/tab_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::ui {
namespace {

TovraTabBarModel modelWith(int count, std::optional<QString> active) {
  TovraTabBarModel m;
  for (int i = 0; i < count; ++i) m.tabs.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("Page %1").arg(i)});
  m.activeId = std::move(active);
  return m;
}

struct Entry {
  QString key;
  QString icon;
  bool enabled;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> entries(const TovraTabBarModel& m, std::optional<QString> target) {
  std::vector<Entry> out;
  for (const auto& item : tabListEntries(m, target, TovraLocalizationsEn())) out.push_back({item.key, item.icon, item.enabled});
  return out;
}

TEST(TabList, EntriesByTabsTargetAndHandlers) {
  const auto closers = [](TovraTabBarModel m) {
    m.onCloseOthers = [](const QString&) {};
    m.onCloseAll = [] {};
    return m;
  };
  const Entry p0{"tab.list.p0", "page", true};
  const Entry p0Active{"tab.list.p0", "check", true};
  const Entry p1{"tab.list.p1", "page", true};
  const Entry p1Active{"tab.list.p1", "check", true};
  const Entry others{"tab.list.closeOthers", "close", true};
  const Entry othersOff{"tab.list.closeOthers", "close", false};
  const Entry all{"tab.list.closeAll", "closeAll", true};
  struct Case {
    const char* name;
    TovraTabBarModel model;
    std::optional<QString> target;
    std::vector<Entry> expected;
  };
  const Case cases[] = {
      {"no tabs: nothing, even with handlers", closers(modelWith(0, std::nullopt)), std::nullopt, {}},
      {"one tab: close others disabled", closers(modelWith(1, "p0")), "p0", {p0Active, othersOff, all}},
      {"two tabs: close others enabled", closers(modelWith(2, "p1")), "p0", {p0, p1Active, others, all}},
      {"no target: the active tab's", closers(modelWith(2, "p0")), std::nullopt, {p0Active, p1, others, all}},
      {"home active: no close others", closers(modelWith(2, std::nullopt)), std::nullopt, {p0, p1, all}},
      {"the till: no closers", modelWith(2, "p0"), "p1", {p0Active, p1}},
  };
  for (const auto& c : cases) EXPECT_EQ(entries(c.model, c.target), c.expected) << c.name;
}

TEST(TabList, EntriesActOnTheirTabs) {
  TovraTabBarModel m = modelWith(3, "p0");
  QStringList calls;
  m.onSelect = [&](const QString& id) { calls << "select " + id; };
  m.onCloseOthers = [&](const QString& id) { calls << "others " + id; };
  m.onCloseAll = [&] { calls << "all"; };
  const auto items = tabListEntries(m, "p2", TovraLocalizationsSw());
  for (const auto& item : items) item.onTap();
  EXPECT_EQ(calls, (QStringList{"select p0", "select p1", "select p2", "others p2", "all"}));
  EXPECT_EQ(items[3].label, "Funga vingine");
  EXPECT_EQ(items[4].label, "Funga vyote");
}

TEST(TovraTabBar, KeysTitlesAndRevealOfTheActiveTab) {
  TovraTabBar bar;
  TovraTabBarModel m = modelWith(12, "p0");
  m.tabs[1].label = QString(60, QChar('W'));
  QStringList calls;
  m.onSelect = [&](const QString& id) { calls << "select " + id; };
  m.onClose = [&](const QString& id) { calls << "close " + id; };
  m.onHome = [&] { calls << "home"; };
  m.onNewTab = [&] { calls << "new"; };
  bar.setModel(m);
  bar.resize(600, TovraTabBar::kHeight);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

  auto* longTab = bar.findChild<QAbstractButton*>("tab.p1");
  ASSERT_NE(longTab, nullptr);
  EXPECT_TRUE(longTab->text().endsWith(QChar(0x2026)));  // ellipsis
  EXPECT_EQ(longTab->toolTip(), m.tabs[1].label);
  EXPECT_EQ(bar.findChild<QWidget*>("tab.p3.close")->accessibleName(), "Close Page 3");
  QTest::mouseClick(bar.findChild<QWidget*>("tab.p3"), Qt::LeftButton);
  QTest::mouseClick(bar.findChild<QWidget*>("tab.p3.close"), Qt::LeftButton);
  QTest::mouseClick(bar.findChild<QWidget*>("tab.home"), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"select p3", "close p3", "home"}));

  // The tabs are wider than the bar: choosing the last one scrolls it into
  // the middle of the line.
  QScrollBar* scroll = bar.line()->horizontalScrollBar();
  EXPECT_EQ(scroll->value(), 0);
  ASSERT_GT(scroll->maximum(), 0);
  m.activeId = "p11";
  bar.setModel(m);
  EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->value() == scroll->maximum(); }, 2000)) << scroll->value();
  // A title change alone keeps the scroll where it is.
  scroll->setValue(10);
  m.tabs[11].label = "Renamed";
  bar.setModel(m);
  QTest::qWait(200);
  EXPECT_EQ(scroll->value(), 10);
}

}  // namespace
}  // namespace tovra::app::ui
