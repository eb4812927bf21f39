#include "app/features/price_lists/price_list_views.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tovra::app::features {
namespace {

std::shared_ptr<const ui::TovraLocalizations> catalogue(const char* language) {
  return ui::lookupTovraLocalizations({QString::fromLatin1(language), {}, {}});
}

TEST(PriceListViews, QuieterFiguresAndNotes) {
  struct Case {
    ListRowColumn column;
    const char* text;
    FigureStyle style;
  };
  const Case cases[] = {
      {ListRowColumn::customers, "0", FigureStyle::quieter},   {ListRowColumn::customers, "10", FigureStyle::emphasised},
      {ListRowColumn::products, "12", FigureStyle::quieter},   {ListRowColumn::sold, "—", FigureStyle::quieter},
      {ListRowColumn::sold, "TSh 5,000", FigureStyle::emphasised}, {ListRowColumn::sold, "0", FigureStyle::emphasised},
  };
  for (const Case& c : cases) EXPECT_EQ(listRowFigureStyle(c.column, QString::fromUtf8(c.text)), c.style) << c.text;
  EXPECT_EQ(quantityBreakNote(*catalogue("en"), "900", "10"), QStringLiteral("900 at 10+"));
  EXPECT_EQ(quantityBreakNote(*catalogue("sw"), "900", "10"), QStringLiteral("900 kuanzia 10+"));
  EXPECT_EQ(compareCellWidth(true), 150);
  EXPECT_EQ(compareCellWidth(false), 112);
}

TEST(PriceListViews, RulesAndTheirNumbers) {
  const auto en = priceLineRules(*catalogue("en"));
  ASSERT_EQ(en.size(), 4u);
  EXPECT_EQ(en[0].title, QStringLiteral("A price typed on the line"));
  EXPECT_EQ(en[3].description, QStringLiteral("The product's own price for that unit."));
  const auto sw = priceLineRules(*catalogue("sw"));
  EXPECT_EQ(sw[1].title, QStringLiteral("Punguzo la wingi"));
  EXPECT_EQ(sw[1].description, QStringLiteral("Kwenye orodha ya oda, kwa kipimo hicho: katoni 10 au zaidi."));

  const auto& light = ui::TovraCompactTokens::light();
  const auto& dark = ui::TovraCompactTokens::dark();
  const QColor card(Qt::white);
  EXPECT_EQ(ruleNumberColors(light, 0, card), (RuleNumberColors{light.ink, card}));
  EXPECT_EQ(ruleNumberColors(dark, 0, card), (RuleNumberColors{QColor(Qt::white), dark.canvas}));
  EXPECT_EQ(ruleNumberColors(light, 2, card).digit, light.inkSoft);

  PriceRulesCard one({en[0]});
  EXPECT_EQ(one.findChildren<QWidget*>(QStringLiteral("priceRules.divider")).size(), 0);
  PriceRulesCard four(en);
  EXPECT_EQ(four.findChildren<QWidget*>(QStringLiteral("priceRules.divider")).size(), 3);
}

TEST(PriceListViews, OnlyARowWithAHandlerOpens) {
  int taps = 0;
  PriceListRowData data{"WH", "Wholesale", "Default", "10% off", "on every product", "0", "12", "—",
                        {"Active", "good"}, false, [&] { ++taps; }};
  PriceListRow opening(data);
  opening.resize(900, 54);
  QTest::mouseClick(&opening, Qt::LeftButton, {}, QPoint(600, 20));
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(opening.findChild<QLabel*>(QStringLiteral("priceList.opens"))->text().isEmpty());
  EXPECT_TRUE(opening.findChild<QLabel*>(QStringLiteral("priceList.customers"))->property("quieter").toBool());

  data.onTap = nullptr;
  PriceListRow standard(data);
  standard.resize(900, 54);
  QTest::mouseClick(&standard, Qt::LeftButton, {}, QPoint(600, 20));
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(standard.findChild<QLabel*>(QStringLiteral("priceList.opens"))->text().isEmpty());

  PriceCompareRow bare("GT", "Green tea", "Carton", "800", "1,000", {});
  EXPECT_EQ(bare.findChild<QWidget*>(QStringLiteral("compare.cell.0")), nullptr);
  PriceCompareRow cells("GT", "Green tea", "Carton", "800", "1,000", {{"950", std::nullopt, 112}, {"900", "850 at 10+", 150}});
  EXPECT_EQ(cells.findChild<QWidget*>(QStringLiteral("compare.cell.0"))->findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(cells.findChild<QWidget*>(QStringLiteral("compare.cell.1"))->width(), 150);
}

}  // namespace
}  // namespace tovra::app::features
