#include "app/shell/command_palette_model.h"

#include <gtest/gtest.h>

#include "app/shell/command_palette_test_native.h"

namespace tovra::app::shell {
namespace {

using testing::FakePaletteNative;

AppPaletteCommand command(const QString& id, const QString& section, const QString& words) {
  AppPaletteCommand c;
  c.command = {id, id, section, words, std::nullopt};
  c.pageId = id;
  return c;
}

SearchHit hit(SearchRecordKind kind, const QString& id, const QString& title, int score) {
  return {kind, id, title, {}, score};
}

QStringList keysOf(const std::vector<PaletteItem>& items) {
  QStringList keys;
  for (const auto& item : items) keys << item.viewKey();
  return keys;
}

class PaletteModelTest : public ::testing::Test {
 protected:
  FakePaletteNative native_;
  std::vector<AppPaletteCommand> pages_{command("sales:orders", "Sell", "sell orders acme"),
                                        command("sales:customers", "Sell", "sell customers"),
                                        command("inventory:products", "Stock", "stock products")};
  std::vector<AppPaletteCommand> settings_ = [] {
    std::vector<AppPaletteCommand> s;
    for (int i = 0; i < 8; ++i) s.push_back(command("settings:s" + QString::number(i), "Settings", "settings acme"));
    return s;
  }();
  std::function<std::vector<PaletteAction>(const std::vector<SearchHit>&)> actions_ =
      [](const std::vector<SearchHit>& hits) {
        std::vector<PaletteAction> out;
        for (const auto& h : hits) {
          if (h.kind == SearchRecordKind::customer) {
            out.push_back({"sale", "New sale", std::nullopt, "add", {}});
            break;
          }
        }
        return out;
      };
};

TEST_F(PaletteModelTest, EmptyAndActionsOnlyQueriesShowPagesAlone) {
  PaletteModel model(pages_, settings_, actions_);
  EXPECT_EQ(keysOf(model.all()),
            (QStringList{"palette.sales:orders", "palette.sales:customers", "palette.inventory:products"}));
  EXPECT_EQ(model.all()[0].group(), QStringLiteral("Sell"));  // grouped by module without a query

  for (const char* query : {">", "  >  "}) {
    EXPECT_EQ(model.setQuery(QString::fromUtf8(query)), QString()) << query;  // no record search
    EXPECT_EQ(keysOf(model.all()).size(), 3);
  }
  // ">acme": commands only, no search, no hits or actions even with old hits.
  EXPECT_EQ(model.setQuery(QStringLiteral("acme")), QStringLiteral("acme"));
  model.applyHits("acme", {hit(SearchRecordKind::customer, "c1", "Acme", 4)});
  EXPECT_EQ(model.setQuery(QStringLiteral(" >acme")), QString());
  EXPECT_TRUE(model.actionsOnly());
  EXPECT_EQ(model.text(), QStringLiteral("acme"));
  const auto items = model.all();
  ASSERT_EQ(items.size(), 7u);  // one page command and the first six settings commands
  EXPECT_EQ(items[0].group(), QStringLiteral("Pages"));
  for (const auto& item : items) EXPECT_EQ(item.kind, PaletteItem::Kind::command);
}

TEST_F(PaletteModelTest, ItemsOrderHitsByKindThenPagesSettingsAndActions) {
  PaletteModel model(pages_, settings_, actions_);
  const QString search = model.setQuery(QStringLiteral("acme"));
  EXPECT_TRUE(model.searching());
  ASSERT_TRUE(model.applyHits(search, {hit(SearchRecordKind::product, "p1", "acme tea", 2),
                                       hit(SearchRecordKind::invoice, "i1", "INV-0009", 2),
                                       hit(SearchRecordKind::invoice, "i2", "INV-0010", 2),
                                       hit(SearchRecordKind::customer, "c2", "beta acme", 2),
                                       hit(SearchRecordKind::customer, "c1", "Acme", 4),
                                       hit(SearchRecordKind::customer, "c3", "Acme b", 2)}));
  EXPECT_FALSE(model.searching());
  const auto items = model.all();
  EXPECT_EQ(keysOf(items).mid(0, 7),
            (QStringList{"palette.hit.customer.c1", "palette.hit.customer.c3", "palette.hit.customer.c2",
                         "palette.hit.invoice.i2", "palette.hit.invoice.i1", "palette.hit.product.p1",
                         "palette.sales:orders"}));
  EXPECT_EQ(items.back().viewKey(), QStringLiteral("palette.action.sale"));
  EXPECT_EQ(items.back().group(), QStringLiteral("Actions"));
  EXPECT_EQ(items[0].group(), QStringLiteral("Customers"));
}

TEST_F(PaletteModelTest, AllCapsEachKindAtThreeAndAChipShowsEveryHit) {
  PaletteModel model(pages_, {}, actions_);
  const QString search = model.setQuery(QStringLiteral("zzz"));
  std::vector<SearchHit> hits;
  for (int i = 0; i < 5; ++i) hits.push_back(hit(SearchRecordKind::quote, "q" + QString::number(i), "Q-" + QString::number(i), 2));
  model.applyHits(search, hits);
  EXPECT_EQ(model.shown().size(), 3u);
  const auto groups = model.groups(model.all());
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0], std::make_pair(QStringLiteral("Quotes"), 5));
  model.chooseGroup(QStringLiteral("Quotes"));
  EXPECT_EQ(model.shown().size(), 5u);
}

TEST_F(PaletteModelTest, KeysMoveCycleOpenAndClose) {
  PaletteModel model(pages_, settings_, actions_);
  // Tab cycles All, each group, All again; with no query the groups are modules.
  model.key(PaletteKey::tab);
  EXPECT_EQ(model.group(), QStringLiteral("Sell"));
  EXPECT_EQ(model.shown().size(), 2u);
  model.key(PaletteKey::tab);
  EXPECT_EQ(model.group(), QStringLiteral("Stock"));
  model.key(PaletteKey::tab);
  EXPECT_FALSE(model.group());

  model.key(PaletteKey::down);
  model.key(PaletteKey::down);
  model.key(PaletteKey::down);
  EXPECT_EQ(model.selected(), 2);  // kept at the last row
  model.key(PaletteKey::up);
  const PaletteKeyOutcome enter = model.key(PaletteKey::enter);
  ASSERT_TRUE(enter.close);
  ASSERT_TRUE(std::holds_alternative<AppPaletteCommand>(*enter.close));
  EXPECT_EQ(std::get<AppPaletteCommand>(*enter.close).command.id, QStringLiteral("sales:customers"));

  const PaletteKeyOutcome escape = model.key(PaletteKey::escape);
  ASSERT_TRUE(escape.close);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*escape.close));
  EXPECT_FALSE(model.key(PaletteKey::other).handled);

  // Enter on an empty list does nothing.
  model.setQuery(QStringLiteral("nothing-matches-this"));
  EXPECT_TRUE(model.shown().empty());
  EXPECT_FALSE(model.key(PaletteKey::enter).close);
  model.key(PaletteKey::down);
  EXPECT_EQ(model.selected(), 0);
}

TEST_F(PaletteModelTest, CtrlDigitPicksAnActionOrLetsTheKeyThrough) {
  PaletteModel model(pages_, settings_, actions_);
  const QString search = model.setQuery(QStringLiteral("acme"));
  model.applyHits(search, {hit(SearchRecordKind::customer, "c1", "Acme", 4)});
  const PaletteKeyOutcome first = model.ctrlDigit(1);
  ASSERT_TRUE(first.close);
  EXPECT_EQ(std::get<PaletteAction>(*first.close).id, QStringLiteral("sale"));
  EXPECT_FALSE(model.ctrlDigit(2).handled);
  EXPECT_FALSE(model.ctrlDigit(0).handled);
}

TEST_F(PaletteModelTest, AnAnswerForAnOlderQueryIsDropped) {
  PaletteModel model(pages_, settings_, actions_);
  const QString older = model.setQuery(QStringLiteral("acm"));
  model.setQuery(QStringLiteral("acme"));
  EXPECT_FALSE(model.applyHits(older, {hit(SearchRecordKind::customer, "c1", "Acme", 3)}));
  EXPECT_TRUE(model.hits().empty());
  EXPECT_TRUE(model.searching());  // still waiting for the newer search
  // Hits fetched for another text are not shown.
  EXPECT_TRUE(model.applyHits(QStringLiteral("acme"), {hit(SearchRecordKind::customer, "c1", "Acme", 4)}));
  model.setQuery(QStringLiteral("acme "));  // same text once trimmed: hits stay valid
  EXPECT_EQ(model.all()[0].viewKey(), QStringLiteral("palette.hit.customer.c1"));
  model.setQuery(QString());
  EXPECT_TRUE(model.hits().empty());
  EXPECT_FALSE(model.searching());
}

}  // namespace
}  // namespace tovra::app::shell
