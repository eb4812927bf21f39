#include "app/ui/chrome_bar.h"

#include <QAbstractButton>
#include <QTest>

#include "app/ui/chrome_lift.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tovra::app::ui {
namespace {

// Nested layouts settle over a few rounds of posted layout requests.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

std::vector<QString> overflowKeys(const TovraChromeBar& bar) {
  std::vector<QString> keys;
  for (const TovraMenuItem& item : bar.overflowItems()) keys.push_back(item.key);
  return keys;
}

TEST(TovraChromeBar, DesktopBarMovesActionsThatDoNotFitIntoMoreActions) {
  int printed = 0;
  TovraChromeBarModel model;
  model.title = QStringLiteral("Invoices");
  model.actions = {{{}, QStringLiteral("Export"), {}, [] {}},
                   {{}, QStringLiteral("Print statement"), {}, [&printed] { ++printed; }},
                   {{}, QStringLiteral("Archive"), {}, [] {}, false, true}};
  model.onSearch = [] {};
  model.menuItems = {{QStringLiteral("Help"), [] {}, {}, true, false, QStringLiteral("help")}};
  TovraChromeBar bar;
  bar.setModel(model);
  bar.show();

  bar.resize(1400, TovraChromeBar::kDesktopHeight);
  settle();
  auto* exportPill = bar.findChild<QWidget*>(QStringLiteral("chrome.Export"));
  auto* printPill = bar.findChild<QWidget*>(QStringLiteral("chrome.Print statement"));
  ASSERT_NE(exportPill, nullptr);
  ASSERT_NE(printPill, nullptr);
  EXPECT_TRUE(exportPill->isVisible());
  EXPECT_TRUE(printPill->isVisible());
  EXPECT_EQ(overflowKeys(bar), (std::vector<QString>{"chrome.Archive", "help"}));
  EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("chrome.search"))->width(), 250);

  // Both pills would leave the title under 120: the last one moves into the
  // menu, above the menu-only actions and the app-wide entries, and still runs.
  bar.resize(600, TovraChromeBar::kDesktopHeight);
  settle();
  EXPECT_TRUE(exportPill->isVisible());
  EXPECT_FALSE(printPill->isVisible());
  EXPECT_EQ(overflowKeys(bar), (std::vector<QString>{"chrome.Print statement", "chrome.Archive", "help"}));
  EXPECT_TRUE(bar.triggerOverflow(QStringLiteral("chrome.Print statement")));
  EXPECT_EQ(printed, 1);

  // Very narrow: no pills, and the search pill collapses to its icon.
  bar.resize(300, TovraChromeBar::kDesktopHeight);
  settle();
  EXPECT_FALSE(exportPill->isVisible());
  EXPECT_EQ(overflowKeys(bar).front(), "chrome.Export");
  EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("chrome.search"))->width(), 34);
}

TEST(TovraChromeBar, MenuNamesMovedDropDownsAndDropsRepeatedLabels) {
  TovraChromeBarModel model;
  model.title = QStringLiteral("Invoices");
  TovraChromeButton exportAction{{}, QStringLiteral("Export"), {}, {}};
  exportAction.items = std::vector<TovraMenuItem>{{QStringLiteral("PDF"), [] {}, {}, true, true, "export.pdf"},
                                                  {QStringLiteral("CSV"), [] {}, {}, false, false, "export.csv"}};
  TovraChromeButton archive{{}, QStringLiteral("Archive"), {}, [] {}, false, true};
  model.actions = {exportAction, archive};
  model.menuItems = {{QStringLiteral("Archive"), [] {}, {}, true, false, "shell.archive"},
                     {QStringLiteral("Export"), [] {}, {}, true, false, "shell.export"},
                     {QStringLiteral("Help"), [] {}, {}, true, false, "help"}};
  TovraChromeBar bar;
  bar.setModel(model);
  bar.show();
  bar.resize(160, TovraChromeBar::kDesktopHeight);  // too narrow for the Export pill
  settle();
  std::vector<QString> labels;
  for (const TovraMenuItem& item : bar.overflowItems()) {
    labels.push_back(item.label);
    EXPECT_FALSE(item.keepsMenuOpen) << item.label.toStdString();
  }
  EXPECT_EQ(labels, (std::vector<QString>{"Export · PDF", "Export · CSV", "Archive", "Help"}));
  EXPECT_EQ(overflowKeys(bar), (std::vector<QString>{"export.pdf", "export.csv", "chrome.Archive", "help"}));
  EXPECT_FALSE(bar.triggerOverflow("export.csv"));  // disabled entry

  // While the pill is in the bar, the app-wide "Export" still repeats it.
  bar.resize(1400, TovraChromeBar::kDesktopHeight);
  settle();
  EXPECT_TRUE(bar.findChild<QWidget*>(QStringLiteral("chrome.Export"))->isVisible());
  EXPECT_EQ(overflowKeys(bar), (std::vector<QString>{"chrome.Archive", "help"}));
}

TEST(TovraChromeBar, LiftedHeaderTakesTheTitleAndLeadsTheActions) {
  QStringList calls;
  TovraChromeBarModel model;
  model.title = QStringLiteral("Invoices \u2014 Tovra");
  model.actions = {{{}, QStringLiteral("Export"), {}, [&] { calls << "shell export"; }},
                   {{}, QStringLiteral("Help"), {}, [&] { calls << "shell help"; }}};
  TovraChromeBar bar;
  bar.setModel(model);
  bar.resize(1400, TovraChromeBar::kDesktopHeight);
  bar.show();
  settle();
  EXPECT_EQ(bar.titleText(), "Invoices");
  EXPECT_EQ(bar.titleSuffix(), " \u2014 Tovra");
  EXPECT_FALSE(bar.findChild<QWidget*>("chrome.back")->isVisible());

  const auto liftWith = [&](const char* tag) {
    auto lift = std::make_shared<TovraChromeLift>();
    lift->title = QStringLiteral("INV-7");
    lift->onBack = [&calls, tag] { calls << QStringLiteral("back ") + tag; };
    lift->actions = {{{}, QStringLiteral("Export"), {}, [&calls, tag] { calls << QStringLiteral("page export ") + tag; }}};
    lift->menu = {{QStringLiteral("Duplicate"), [] {}, {}, true, false, "invoice.duplicate"}};
    return lift;
  };
  bar.setLift(liftWith("1"));
  settle();
  EXPECT_EQ(bar.titleText(), "INV-7");
  EXPECT_EQ(bar.titleSuffix(), "");  // a lifted title drops the product name
  auto* back = bar.findChild<QAbstractButton*>("chrome.back");
  ASSERT_TRUE(back->isVisible());
  // One "Export": the page's, ahead of the shell's "Help".
  EXPECT_EQ(bar.findChildren<QWidget*>("chrome.Export").size(), 1u);
  EXPECT_EQ(overflowKeys(bar), (std::vector<QString>{"invoice.duplicate"}));

  // The same look with new handlers: nothing is rebuilt, taps reach the newest.
  auto* exportPill = bar.findChild<QAbstractButton*>("chrome.Export");
  bar.setLift(liftWith("2"));
  settle();
  EXPECT_EQ(bar.findChild<QAbstractButton*>("chrome.Export"), exportPill);
  exportPill->click();
  back->click();
  bar.findChild<QAbstractButton*>("chrome.Help")->click();
  EXPECT_EQ(calls, (QStringList{"page export 2", "back 2", "shell help"}));

  // Released: the bar's own title, suffix and action again.
  bar.setLift(nullptr);
  settle();
  EXPECT_EQ(bar.titleText(), "Invoices");
  EXPECT_FALSE(bar.findChild<QWidget*>("chrome.back")->isVisible());
  calls.clear();
  bar.findChild<QAbstractButton*>("chrome.Export")->click();
  EXPECT_EQ(calls, (QStringList{"shell export"}));
}

TEST(TovraChromeBar, CollapsedPrimaryBecomesARoundIconAndStaysOutOfTheMenu) {
  TovraChromeBarModel model;
  model.title = QStringLiteral("Customers");
  model.actions = {{{}, QStringLiteral("New customer with a long name"), QStringLiteral("add"), [] {}, true}};
  TovraChromeBar bar;
  bar.setModel(model);
  bar.show();
  auto* primary = bar.findChild<QWidget*>(QStringLiteral("chrome.New customer with a long name"));
  ASSERT_NE(primary, nullptr);

  bar.resize(300, TovraChromeBar::kDesktopHeight);
  settle();
  EXPECT_EQ(primary->width(), 34);
  EXPECT_TRUE(overflowKeys(bar).empty());

  bar.resize(1200, TovraChromeBar::kDesktopHeight);
  settle();
  EXPECT_GT(primary->width(), 34);
}

}  // namespace
}  // namespace tovra::app::ui
