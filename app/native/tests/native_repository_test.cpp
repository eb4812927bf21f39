// Repositories, reads and commands of the workspace object against a
// scripted call layer: the LAN-terminal rule, hub refusals, the write wiring,
// write kinds, and what each operation sends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>

#include "app/native/entities/entity_catalogue.h"
#include "app/native/native_repository.h"
#include "app/native/tests/loop.h"
#include "app/native/tests/scripted_calls.h"

namespace tovra::app::native {
namespace {

using testing::ScriptedCalls;
using testing::spinUntil;
using testing::start;
using testing::startVoid;
using Log = std::vector<std::string>;

nlohmann::json commonColumns(const std::string& id) {
  return {{"id", id},
          {"company_id", "c1"},
          {"created_at", "2026-01-01T00:00:00Z"},
          {"updated_at", "2026-01-01T00:00:00Z"},
          {"version", 1}};
}

// A row of `table` with every required column filled.
nlohmann::json rowFor(std::string_view table, const std::string& id) {
  for (const auto& info : entityCatalogue()) {
    if (info.table != table) continue;
    nlohmann::json row = commonColumns(id);
    for (const auto& column : info.columns) {
      const std::string key(column.column);
      if (row.contains(key) || column.optional) continue;
      switch (column.rule) {
        case ColumnRule::Text: row[key] = column.jsonText ? "{}" : "x"; break;
        case ColumnRule::Int: row[key] = 1; break;
        case ColumnRule::Real: row[key] = 1.5; break;
        case ColumnRule::Bool: row[key] = true; break;
      }
    }
    return row;
  }
  throw std::logic_error("no entity of table " + std::string(table));
}

ProductCategoryEntity category(const std::string& id) {
  auto row = commonColumns(id);
  row["name"] = "Drinks";
  return ProductCategoryEntity::fromJson(row);
}

struct Fixture {
  std::shared_ptr<ScriptedCalls> calls = std::make_shared<ScriptedCalls>();
  std::shared_ptr<NativeWorkspace> workspace;

  explicit Fixture(bool lanClient = false) {
    auto opened = start(NativeWorkspace::open("c1", lanClient, "/tmp/unused.sqlite", calls));
    spinUntil([&] { return opened->done; });
    workspace = *opened->value;
    calls->log.clear();
  }

  template <class T>
  std::string run(QCoro::Task<T> task) {
    auto out = start(std::move(task));
    spinUntil([&] { return out->done; });
    return out->error;
  }
  std::string run(QCoro::Task<void> task) {
    auto out = startVoid(std::move(task));
    spinUntil([&] { return out->done; });
    return out->error;
  }
};

TEST(NativeRepository, TheLanTerminalRuleRefusesHubManagedTablesBeforeSendingAnything) {
  struct Case {
    const char* name;
    bool lanClient;
    std::function<QCoro::Task<void>(NativeWorkspace&)> write;
    bool refused;
  };
  const auto priceLevel = [] { return PriceLevelEntity::fromJson(rowFor("price_levels", "pl1")); };
  const std::vector<Case> cases = {
      {"terminal, products-side table", true,
       [](NativeWorkspace& w) { return w.repository(productCategoryEntityCodec, businessWrites()).save(category("k1")); },
       false},
      {"terminal, price levels", true,
       [&](NativeWorkspace& w) { return w.repository(priceLevelEntityCodec, businessWrites()).save(priceLevel()); },
       true},
      {"terminal, device settings wiring", true,
       [&](NativeWorkspace& w) {
         return w.repository(priceLevelEntityCodec, deviceSettingsWrites()).save(priceLevel());
       },
       false},
      {"terminal, credential wiring", true,
       [&](NativeWorkspace& w) { return w.repository(priceLevelEntityCodec, credentialWrites()).save(priceLevel()); },
       false},
      {"not a terminal, price levels", false,
       [&](NativeWorkspace& w) { return w.repository(priceLevelEntityCodec, businessWrites()).save(priceLevel()); },
       false},
  };
  for (const auto& c : cases) {
    Fixture f(c.lanClient);
    std::string error = f.run(c.write(*f.workspace));
    if (c.refused) {
      EXPECT_EQ(error, HubManagedWrite::kDefaultText) << c.name;
      EXPECT_TRUE(f.calls->log.empty()) << c.name << ": not even the wiring is sent";
    } else {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_EQ(f.calls->count("saveRow"), 1u) << c.name;
    }
  }
}

TEST(NativeRepository, WritesSendTheirWriteKindAndOnlyBusinessWritesSendTheWiring) {
  Fixture f(true);
  f.run(f.workspace->repository(productCategoryEntityCodec, credentialWrites()).save(category("k1")));
  f.run(f.workspace->repository(productCategoryEntityCodec, businessWrites()).save(category("k2")));
  f.run(f.workspace->repository(productCategoryEntityCodec, businessWrites()).save(category("k3")));
  ASSERT_EQ(f.calls->log.size(), 4u);
  EXPECT_TRUE(f.calls->log[0].ends_with(" 1")) << f.calls->log[0];
  EXPECT_EQ(f.calls->log[1], "wiring 7 true");
  EXPECT_TRUE(f.calls->log[2].ends_with(" 0")) << f.calls->log[2];
  EXPECT_EQ(f.calls->count("wiring"), 1u);
}

TEST(NativeRepository, AFailedWiringIsSentAgainByTheNextWrite) {
  Fixture f;
  auto repo = f.workspace->repository(productCategoryEntityCodec, businessWrites());
  f.calls->failNext("setWriteWiring", "store busy");
  EXPECT_NE(f.run(repo.save(category("k1"))).find("store busy"), std::string::npos);
  EXPECT_EQ(f.calls->count("saveRow"), 0u);
  EXPECT_EQ(f.run(repo.save(category("k1"))), "");
  EXPECT_EQ(f.calls->log, (Log{"wiring 7 false", "wiring 7 false", f.calls->log.back()}));

  // The flag changes after the wiring went out: sent once with the new flag;
  // setting the same value again sends nothing.
  f.run(f.workspace->retainDeletePayload(true));
  f.run(f.workspace->retainDeletePayload(true));
  EXPECT_EQ(f.calls->count("wiring 7 true"), 1u);
}

TEST(NativeRepository, AStoreRefusalNamingAHubTableBecomesHubManagedWrite) {
  struct Case {
    const char* text;
    bool hubManaged;
  };
  const Case cases[] = {
      {"LAN_HUB_MANAGED: products is managed on the main device.", true},
      {"save failed (LAN_HUB_MANAGED: sales_quote_lines)", true},
      {"LAN_HUB_MANAGED without a table", false},
      {"LAN_HUB_MANAGED: Products", false},
      {"UNIQUE constraint failed: products.id", false},
  };
  HubManagedWrite::describe = [] { return std::string("Imesimamiwa kwenye kifaa kikuu."); };
  for (const auto& c : cases) {
    Fixture f;
    f.calls->failNext("saveRow", c.text);
    std::string error = f.run(f.workspace->repository(productCategoryEntityCodec, businessWrites()).save(category("k")));
    if (c.hubManaged) {
      EXPECT_EQ(error, "Imesimamiwa kwenye kifaa kikuu.") << c.text;
    } else {
      EXPECT_NE(error.find(c.text), std::string::npos) << c.text << " -> " << error;
    }
  }
  HubManagedWrite::describe = [] { return std::string(HubManagedWrite::kDefaultText); };
}

TEST(NativeRepository, WhatEachWriteSends) {
  Fixture f;
  auto repo = f.workspace->repository(productCategoryEntityCodec, businessWrites());
  f.run(repo.saveAll({}));
  f.run(repo.restoreAll({}));
  EXPECT_TRUE(f.calls->log.empty()) << "empty batches make no call";

  f.run(repo.saveAll({category("a"), category("b")}));
  f.run(repo.restoreAll({{"old", category("new")}}));
  f.run(repo.delete_("a", std::string("2026-02-03T04:05:06.789Z")));
  f.run(repo.delete_("b"));
  f.run(repo.savePartial({{"id", "a"}, {"company_id", "c1"}, {"name", "Tea"}}));
  ASSERT_EQ(f.calls->log.size(), 6u);
  EXPECT_NE(f.calls->log[1].find("saveRows 7 product_categories [{\"id\":\"a\""), std::string::npos);
  EXPECT_NE(f.calls->log[2].find("restoreRows 7 product_categories [{\"source\":\"old\",\"row\":{\"id\":\"new\""),
            std::string::npos)
      << f.calls->log[2];
  EXPECT_EQ(f.calls->log[3], "deleteRow 7 product_categories a 2026-02-03T04:05:06.789Z 0");
  const QDateTime stamp = QDateTime::fromString(
      QString::fromStdString(f.calls->log[4].substr(std::string("deleteRow 7 product_categories b ").size(), 24)),
      Qt::ISODateWithMs);
  EXPECT_TRUE(stamp.isValid()) << f.calls->log[4];
  EXPECT_TRUE(f.calls->log[4].ends_with("Z 0")) << f.calls->log[4];
  EXPECT_EQ(f.calls->log[5], "saveRow 7 product_categories {\"company_id\":\"c1\",\"id\":\"a\",\"name\":\"Tea\"} 0");
}

TEST(NativeRepository, SaveEditSkipsTheAppSideTableRule) {
  Fixture f(true);
  auto row = rowFor("price_levels", "pl1");
  auto repo = f.workspace->repository(priceLevelEntityCodec, businessWrites());
  EXPECT_EQ(f.run(repo.saveEdit(PriceLevelEntity::fromJson(row), {{"name", "Wholesale"}}, {{"row", row}})), "");
  EXPECT_EQ(f.calls->log, (Log{"wiring 7 true", "saveEntityEdit 7 price_levels 0"}));
}

TEST(NativeDocumentRepository, SaveWithLinesOnATerminalAndWithTheStoredVersion) {
  Fixture f(true);
  auto orders = f.workspace->document(salesOrderEntityCodec, bridge::DocumentKind::salesOrder,
                                      salesOrderLineEntityCodec, businessWrites());
  auto purchases = f.workspace->document(purchaseOrderEntityCodec, bridge::DocumentKind::purchaseOrder,
                                         purchaseOrderLineEntityCodec, businessWrites());
  const auto header = PurchaseOrderEntity::fromJson(rowFor("purchase_orders", "po1"));
  EXPECT_EQ(f.run(purchases.saveWithLines(header, {})), HubManagedWrite::kDefaultText);
  EXPECT_TRUE(f.calls->log.empty());

  const auto order = SalesOrderEntity::fromJson(rowFor("sales_orders", "so1"));
  const auto line = SalesOrderLineEntity::fromJson(rowFor("sales_order_lines", "l1"));
  EXPECT_EQ(f.run(orders.saveWithLines(order, {})), "");
  EXPECT_EQ(f.run(orders.saveWithLines(order, {line}, nlohmann::json{{"version", 3}})), "");
  ASSERT_EQ(f.calls->log.size(), 3u);
  EXPECT_EQ(f.calls->log[0], "wiring 7 true");
  const std::string plain = f.calls->log[1];
  EXPECT_TRUE(plain.ends_with("} [] 0")) << plain;
  EXPECT_EQ(plain.find("__from_stored"), std::string::npos);
  EXPECT_NE(f.calls->log[2].find(R"("__from_stored":{"version":3}} [{"id":"l1")"), std::string::npos)
      << f.calls->log[2];
}

TEST(NativeDocumentRepository, ReviewOfAnotherQuoteIsRefusedAndAMissingPlanIsSentAsNull) {
  Fixture f;
  auto quotes = f.workspace->document(salesQuoteEntityCodec, bridge::DocumentKind::salesQuote,
                                      salesQuoteLineEntityCodec, businessWrites());
  const nlohmann::json actor = {{"localUserId", "u1"}, {"localName", "Amina"}};
  std::string error =
      f.run(quotes.submitLegacyQuoteReview("q1", {{"sourceId", "q2"}}, "linkOrder", "note", actor));
  EXPECT_EQ(error, "Review source does not match captured context.");
  EXPECT_TRUE(f.calls->log.empty());

  EXPECT_EQ(f.run(quotes.submitLegacyQuoteReview("q1", {{"sourceId", "q1"}}, "linkOrder", "ok", actor)), "");
  EXPECT_EQ(f.calls->log, (Log{"wiring 7 false", "submitLegacyQuoteReview 7 linkOrder null u1 ok"}));
}

TEST(NativeWorkspace, ReadsCountAndDecodeStrictly) {
  Fixture f;
  NativeWorkspace::debugTableReads.clear();
  NativeWorkspace::debugListQueries.clear();
  f.calls->failNext("readAll", "workspace 7 is not open");
  EXPECT_NE(f.run(f.workspace->readAll(productCategoryEntityCodec)).find("not open"), std::string::npos);
  EXPECT_EQ(NativeWorkspace::debugTableReads["product_categories"], 1);

  f.calls->tables["product_categories"] = "[null]";
  EXPECT_NE(f.run(f.workspace->readAll(productCategoryEntityCodec)).find("expected every row to be an object"),
            std::string::npos);
  f.calls->tables["product_categories"] = "{}";
  EXPECT_NE(f.run(f.workspace->readAll(productCategoryEntityCodec)).find("expected a list"), std::string::npos);

  // A request without "list" counts under the empty text; the answer must be
  // an object; a "list" that is not a text fails before any call.
  EXPECT_EQ(f.run(f.workspace->queryList({{"filters", nlohmann::json::array()}})), "");
  EXPECT_EQ(NativeWorkspace::debugListQueries[""], 1);
  f.calls->answers["queryList"] = "[]";
  EXPECT_NE(f.run(f.workspace->queryList({{"list", "products"}})).find("expected an object"), std::string::npos);
  EXPECT_NE(f.run(f.workspace->queryList({{"list", 3}})), "");
  EXPECT_EQ(f.calls->count("queryList"), 2u);

  auto ids = start(f.workspace->pendingRecordIds("products"));
  spinUntil([&] { return ids->done; });
  EXPECT_EQ(*ids->value, (std::set<std::string>{"a", "b"}));
  auto missing = start(f.workspace->readById(productCategoryEntityCodec, "nope"));
  spinUntil([&] { return missing->done; });
  ASSERT_TRUE(missing->value.has_value());
  EXPECT_FALSE(missing->value->has_value());
}

TEST(NativeWorkspace, TellActivitySendsOnlyWhenTheContextChanges) {
  Fixture f;
  f.run(f.workspace->tellActivity(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  f.run(f.workspace->tellActivity(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  f.run(f.workspace->tellActivity("u1", "Amina", "d1", "Till 1", "Front"));
  f.run(f.workspace->tellActivity("u1", "Amina", "d1", "Till 1", "Front"));
  f.calls->failNext("setActivityContext", "closed");
  f.run(f.workspace->tellActivity("u1", "Amina", "d1", "Till 1", std::nullopt));
  f.run(f.workspace->tellActivity("u1", "Amina", "d1", "Till 1", std::nullopt));
  EXPECT_EQ(f.calls->log, (Log{"setActivityContext 7 - - - - -", "setActivityContext 7 u1 Amina d1 Till 1 Front",
                               "setActivityContext 7 u1 Amina d1 Till 1 -", "setActivityContext 7 u1 Amina d1 Till 1 -"}));
}

TEST(NativeWorkspace, CommandsSendTheWiringFirstAndDecodeTheirAnswer) {
  Fixture f;
  f.calls->answers["postExpense"] = R"({"expenseId":"e1"})";
  auto first = start(f.workspace->postExpense("u1", {{"action", "record"}}, "d1", "r1"));
  spinUntil([&] { return first->done; });
  EXPECT_EQ((*first->value)["expenseId"], "e1");
  f.calls->answers["postExpense"] = "[]";
  EXPECT_NE(f.run(f.workspace->postExpense("u1", {{"action", "record"}}, "d1", "r2")).find("expected an object"),
            std::string::npos);
  EXPECT_EQ(f.calls->log, (Log{"wiring 7 false", R"(postExpense 7 u1 d1 r1 {"action":"record"})",
                               R"(postExpense 7 u1 d1 r2 {"action":"record"})"}));
}

TEST(NativeIds, TimeBasedIdsKeepTheirPrefixAndNeverRepeat) {
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(timeBasedId("repl-"));
  EXPECT_EQ(ids.size(), 1000u);
  for (const auto& id : ids) EXPECT_TRUE(id.starts_with("repl-")) << id;
}

}  // namespace
}  // namespace tovra::app::native
