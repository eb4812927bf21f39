#include "app/features/search/global_search.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/native/bridge/bridge_library.h"
#include "app/native/bridge/tests/await.h"
#include "app/native/native_repository.h"
#include "app/native/write_wiring.h"
#include "testing/temp_dir.h"

namespace tovra::app::features {
namespace {

using native::CustomerEntity;
using native::InvoiceEntity;
using native::ProductEntity;
using native::PurchaseOrderEntity;
using native::SalesOrderEntity;
using native::SalesQuoteEntity;
using Fields = std::vector<std::optional<QString>>;

shell::MenuGates gatesFor(std::function<bool(const QString&)> grants) {
  shell::MenuGates gates;
  gates.role = QStringLiteral("clerk");
  gates.roleCatalog = [grants](const QString&, const QString& page) { return grants(page); };
  return gates;
}

TEST(GlobalSearch, ScoresTitleMatchesAboveFieldPrefixes) {
  struct Case {
    const char* query;
    const char* title;
    Fields fields;
    int score;
  };
  const Case cases[] = {
      {"inv-0042", "INV-0042", {}, 4},
      {" INV-0042 ", "inv-0042", {}, 4},
      {"inv-004", "INV-0042", {}, 3},
      {"acme", "The Acme Shop", {}, 2},
      {"jo jos", "Karibu Stores", {QStringLiteral("Joseph")}, 2},
      {"jo sm", "Karibu Stores", {QStringLiteral("John"), QStringLiteral("smith@x.tz")}, 1},
      {"jo sm", "Mr Jo Sm Ltd", {QStringLiteral("John")}, 2},
      {"zz", "Karibu Stores", {std::nullopt, QStringLiteral("0712")}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searchScore(QString::fromUtf8(c.query), QString::fromUtf8(c.title), c.fields), c.score) << c.query;
  }
  EXPECT_TRUE(matchesAllTerms(searchTerms("ACME  inv"), {QStringLiteral("Acme"), std::nullopt, QStringLiteral("INV-1")}));
  EXPECT_FALSE(matchesAllTerms(searchTerms("acme x"), {QStringLiteral("Acme")}));
}

TEST(GlobalSearch, DocumentsSkipDeletedRowsAndKeepTheBestSixPerKind) {
  std::vector<SalesQuoteEntity> quotes;
  for (const char* number : {"QT-7", "QT-3", "QT-5", "QT-1", "QT-6", "QT-2", "QT-4"}) {
    SalesQuoteEntity q;
    q.id = std::string("q") + number;
    q.number = number;
    q.customer = "Acme";
    q.date = "2026-03-01";
    q.status = "sent";
    quotes.push_back(q);
  }
  quotes[0].number = "ACME";  // exact match of the query: best score
  SalesOrderEntity deleted;
  deleted.id = "so1";
  deleted.number = "SO-1";
  deleted.customer = "Acme";
  deleted.deletedAt = "2026-03-02";
  PurchaseOrderEntity po;
  po.id = "po1";
  po.number = "PO-1";
  po.supplier = "Acme Supply";
  po.status = "draft";

  const auto hits = searchDocuments({}, {po}, QStringLiteral("acme"), quotes, {deleted});
  ASSERT_EQ(hits.size(), 7u);
  EXPECT_EQ(hits[0].title, QStringLiteral("ACME"));
  EXPECT_EQ(hits[0].score, 4);
  QStringList quoteTitles;
  for (std::size_t i = 0; i < 6; ++i) quoteTitles << hits[i].title;
  EXPECT_EQ(quoteTitles, (QStringList{"ACME", "QT-1", "QT-2", "QT-3", "QT-4", "QT-5"}));
  EXPECT_EQ(hits[1].subtitle, QStringLiteral("Acme · 2026-03-01 · sent"));
  EXPECT_EQ(hits[6].kind, SearchRecordKind::purchaseOrder);
  EXPECT_EQ(hits[6].subtitle, QStringLiteral("Acme Supply · draft"));
  EXPECT_EQ(hits[6].path(), QStringLiteral("/app/purchasing/orders/po1"));
  EXPECT_EQ(hits[6].tabId(), QStringLiteral("edit-purchase-po1"));
  EXPECT_TRUE(searchDocuments({}, {po}, QStringLiteral("   "), quotes, {}).empty());
}

TEST(GlobalSearch, IndexedKindsBuildSubtitlesOnlyForFoundIds) {
  ProductEntity tea;
  tea.id = "p1";
  tea.name = "Tea";
  tea.sku = "TEA-1";
  ProductEntity coffee = tea;
  coffee.id = "p2";
  coffee.name = "Coffee";
  coffee.category = "Drinks";
  const auto products = productHits(QStringLiteral("t"), {"p1", "p2"}, {tea, coffee});
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0].title, QStringLiteral("Tea"));  // title prefix ranks first
  EXPECT_EQ(products[0].subtitle, QStringLiteral("TEA-1"));
  EXPECT_EQ(products[1].subtitle, QStringLiteral("TEA-1 · Drinks"));

  CustomerEntity mail;
  mail.id = "c1";
  mail.name = "Mail Only";
  mail.email = "a@b.tz";
  CustomerEntity other = mail;
  other.id = "c2";
  const auto customers = customerHits(QStringLiteral("zz"), {"c1"}, {mail, other});
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0].subtitle, QStringLiteral("a@b.tz"));
  EXPECT_EQ(customers[0].score, 1);  // found by the index alone
}

QCoro::Task<std::vector<std::string>> ids(std::vector<std::string> found) { co_return found; }
template <class T>
QCoro::Task<std::vector<T>> rows(std::vector<T> all) {
  co_return all;
}

TEST(GlobalSearch, SearchesOnlyVisibleKindsAndNothingForABlankQuery) {
  QStringList touched;
  GlobalSearchSources sources;
  sources.gates = [] { return gatesFor([](const QString& page) { return page != "customer-list"; }); };
  sources.searchIds = [&](std::string kind, std::string query) {
    touched << QString::fromStdString("ids " + kind + " " + query);
    return ids(kind == "customer" ? std::vector<std::string>{"c1"} : std::vector<std::string>{});
  };
  CustomerEntity customer;
  customer.id = "c1";
  customer.name = "Acme";
  sources.customers = [&] {
    touched << "customers";
    return rows<CustomerEntity>({customer});
  };
  InvoiceEntity invoice;
  invoice.id = "i1";
  invoice.number = "INV-1";
  invoice.customer = "Acme";
  const auto read = [&touched](const char* name, auto value) {
    return [&touched, name, value] {
      touched << name;
      return rows(value);
    };
  };
  sources.invoices = read("invoices", std::vector<InvoiceEntity>{invoice});
  sources.salesOrders = read("orders", std::vector<SalesOrderEntity>{});
  sources.quotes = read("quotes", std::vector<SalesQuoteEntity>{});
  sources.purchaseOrders = read("purchases", std::vector<PurchaseOrderEntity>{});

  EXPECT_TRUE(QCoro::waitFor(runGlobalSearch(sources, QStringLiteral("  \t "))).empty());
  EXPECT_TRUE(touched.isEmpty());

  const auto hits = QCoro::waitFor(runGlobalSearch(sources, QStringLiteral("acme")));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].kind, SearchRecordKind::invoice);
  EXPECT_EQ(touched, (QStringList{"ids product acme", "ids supplier acme", "orders", "invoices", "quotes", "purchases"}));

  // A user with no role searches nothing at all.
  touched.clear();
  sources.gates = [] { return shell::MenuGates{}; };
  EXPECT_TRUE(QCoro::waitFor(runGlobalSearch(sources, QStringLiteral("acme"))).empty());
  EXPECT_TRUE(touched.isEmpty());
}

// Through the core library as the app loads it: the workspace's own search
// index, fed by a saved customer.
TEST(GlobalSearch, TypedPunctuationReachesTheIndexAsPlainText) {
  using native::BridgeLibrary;
  if (BridgeLibrary::instance().state() == BridgeLibrary::State::NotStarted) {
    native::testing::awaitDone(BridgeLibrary::instance().init(std::string(TOVRA_TEST_BRIDGE_LIBRARY)));
  }
  ASSERT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::Started);
  tovra::testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "workspaces");
  auto workspace = native::testing::awaitDone(
      native::NativeWorkspace::open("co-1", false, (dir.path() / "workspaces" / "w.sqlite").string()));
  auto customers = workspace->repository(native::customerEntityCodec, native::businessWrites());
  CustomerEntity customer;
  customer.id = "c1";
  customer.companyId = "co-1";
  customer.createdAt = customer.updatedAt = "2026-01-01T00:00:00.000Z";
  customer.version = 1;
  customer.name = "Mama \"Big\" Shop: A-1*";
  customer.phone = "0712";
  native::testing::awaitDone(customers.save(customer));

  GlobalSearchSources sources = GlobalSearchSources::forWorkspace(
      workspace, [] { return gatesFor([](const QString& page) { return page == "customer-list"; }); });
  for (const char* typed : {"\"", "\"big\"", "shop:", "a-1", "-", "*", "a-1*", "name:mama", "\"\"\"", "mama -shop",
                            "NEAR(mama shop)", "mama OR", "'", "%", "_"}) {
    std::vector<SearchHit> hits;
    EXPECT_NO_THROW(hits = QCoro::waitFor(runGlobalSearch(sources, QString::fromUtf8(typed)))) << typed;
    (void)hits;
  }
  const auto quoted = QCoro::waitFor(runGlobalSearch(sources, QStringLiteral("\"big\" shop:")));
  ASSERT_EQ(quoted.size(), 1u);
  EXPECT_EQ(quoted[0].id, QStringLiteral("c1"));
  // "-" is a character to match, never the index's NOT.
  EXPECT_EQ(QCoro::waitFor(runGlobalSearch(sources, QStringLiteral("mama -shop"))).size(), 1u);
  native::testing::awaitDone(workspace->close());
}

}  // namespace
}  // namespace tovra::app::features
