#include "app/shell/providers_records.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QFile>

#include "app/native/bridge/bridge_library.h"
#include "app/native/bridge/library_location.h"
#include "app/native/tests/scripted_calls.h"
#include "testing/temp_dir.h"

namespace tovra::app::shell {
namespace {

using namespace std::chrono_literals;
using native::ProductEntity;

void pump(std::chrono::milliseconds ms) {
  QCoro::waitFor([](std::chrono::milliseconds d) -> QCoro::Task<void> {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(d);
    co_await timer;
  }(ms));
}

// The task's value (QCoro::waitFor needs a default-constructible one).
template <class T>
T settle(QCoro::Task<T> task) {
  auto wrapped = [](QCoro::Task<T> t) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(t); };
  return *QCoro::waitFor(wrapped(std::move(task)));
}

bool pumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) pump(5ms);
  return done();
}

// The scripted store, registered at once, with the queue and till answers
// the tests set.
class Calls : public native::testing::ScriptedCalls {
 public:
  native::BridgeStream<bridge::TableChanged> watchTables(int64_t h) override {
    auto stream = ScriptedCalls::watchTables(h);
    push({});
    return stream;
  }
  QCoro::Task<std::vector<std::string>> pendingRecordIds(int64_t h, std::string table) override {
    co_await enter("pendingRecordIds", "pendingRecordIds " + table);
    (void)h;
    co_return std::vector<std::string>(pending);  // a copy: the member must stay
  }
  QCoro::Task<int64_t> pendingMutationCount(int64_t) override {
    co_await enter("pendingMutationCount", "pendingMutationCount");
    co_return queued;
  }
  QCoro::Task<std::string> sellableProducts(int64_t) override {
    co_await enter("sellableProducts", "sellableProducts");
    co_return std::string(sellable);
  }
  std::vector<std::string> pending;
  int64_t queued = 0;
  std::string sellable = "[]";
};

template <class E>
std::string rows(const native::EntityCodec<E>& codec, const std::vector<E>& list) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& e : list) out.push_back(codec.toJson(e));
  return out.dump();
}

ProductEntity product(std::string id, double onHand, bool active = true, bool atPos = true) {
  ProductEntity p;
  p.id = std::move(id);
  p.name = "Product " + p.id;
  p.onHand = onHand;
  p.isActive = active;
  p.sellAtPos = atPos;
  return p;
}

native::StockMovementEntity movement(std::string productId, double qty) {
  native::StockMovementEntity m;
  m.id = "m-" + productId + std::to_string(qty);
  m.productId = std::move(productId);
  m.locationId = "main";
  m.qty = qty;
  return m;
}

std::string failureOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

class RecordProvidersTest : public ::testing::Test {
 protected:
  // The on-hand sums run in the core: the library the build made beside tests/.
  static void SetUpTestSuite() {
    auto& bridge = native::BridgeLibrary::instance();
    if (bridge.state() == native::BridgeLibrary::State::NotStarted) {
      settle([]() -> QCoro::Task<bool> {
        co_await native::BridgeLibrary::instance().init(QCoreApplication::applicationDirPath().toStdString() + "/../out/" +
                                                        native::kBridgeLibraryFile);
        co_return true;
      }());
    }
    ASSERT_EQ(bridge.state(), native::BridgeLibrary::State::Started);
  }
  void SetUp() override { StoreHandoff::process().delay = 1ms; }
  void TearDown() override { pump(20ms); }
  std::unique_ptr<ProviderContainer> container(std::vector<Override> extra = {}) {
    const QString folder = QString::fromStdString(dir_.path().string());
    std::vector<Override> overrides{
        overrideWithValue(workspaceCallsProvider, std::shared_ptr<native::WorkspaceCalls>(calls_)),
        overrideWith(workspaceRootDirectoryProvider,
                     std::function<QCoro::Task<QString>(Ref&)>(
                         [folder](Ref&) -> QCoro::Task<QString> { co_return folder; })),
        overrideWith(workspaceBootstrapProvider,
                     std::function<QCoro::Task<WorkspaceBootstrap>(Ref&)>([](Ref&) -> QCoro::Task<WorkspaceBootstrap> {
                       co_return WorkspaceBootstrap{"device-1", WorkspaceIdentity{"main", "c1"}};
                     })),
    };
    for (auto& o : extra) overrides.push_back(std::move(o));
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }
  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
  testing::TempDir dir_;
};

TEST_F(RecordProvidersTest, RepositoriesUseTheirTablesAndWiring) {
  auto c = container();
  auto customers = settle(c->future(customersRepositoryProvider));
  auto orders = settle(c->future(posSalesOrdersRepositoryProvider));
  auto quotes = settle(c->future(quotesRepositoryProvider));
  auto audit = settle(c->future(auditLogsRepositoryProvider));
  auto receipts = settle(c->future(digitalReceiptDeliveriesRepositoryProvider));
  EXPECT_EQ(customers.codec().table, "customers");
  EXPECT_TRUE(customers.writes().isBusiness());
  EXPECT_EQ(orders.kind(), bridge::DocumentKind::salesOrder);
  EXPECT_EQ(quotes.kind(), bridge::DocumentKind::salesQuote);
  EXPECT_EQ(receipts.codec().table, "digital_receipt_deliveries");
  EXPECT_EQ(audit.codec().table, "audit_logs");
  EXPECT_FALSE(audit.writes().isBusiness());
  EXPECT_EQ(&customers.workspace(), &audit.workspace());  // one store under all of them
  EXPECT_EQ(calls_->count("open"), 1u);
}

TEST_F(RecordProvidersTest, AllRecordStreamsLoadThenFollowTheirTable) {
  native::CustomerEntity first, second;
  first.id = "cu1";
  second.id = "cu2";
  calls_->tables["customers"] = rows(native::customerEntityCodec, {second, first});
  auto c = container();
  auto sub = c->listen(allCustomersProvider, [](const auto&) {});
  ASSERT_TRUE(pumpUntil([&] { return c->read(allCustomersProvider).hasValue(); }));
  const auto& list = *c->read(allCustomersProvider).valueOrNull();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "cu2");  // the repository's order, not sorted
  const auto reads = calls_->count("readAll 7 customers");

  calls_->tables["customers"] = rows(native::customerEntityCodec, {first});
  calls_->push({"products"});  // another table: no re-read
  pump(20ms);
  EXPECT_EQ(calls_->count("readAll 7 customers"), reads);
  calls_->push({"customers"});
  ASSERT_TRUE(pumpUntil([&] { return c->read(allCustomersProvider).valueOrNull()->size() == 1; }));
}

TEST_F(RecordProvidersTest, SettingsAreTheFirstRowOrNoneAndRunTheEmissionHook) {
  std::vector<std::string> seen;
  auto saved = settingsEmissionHook();
  settingsEmissionHook() = [&seen](const std::optional<native::SettingsEntity>& s) {
    seen.push_back(s ? s->currency : "none");
  };
  auto c = container();
  auto sub = c->listen(settingsProvider, [](const auto&) {});
  ASSERT_TRUE(pumpUntil([&] { return c->read(settingsProvider).hasValue(); }));
  EXPECT_FALSE(c->read(settingsProvider).valueOrNull()->has_value());

  native::SettingsEntity a, b;
  a.currency = "KES";
  b.currency = "USD";
  calls_->tables["company_settings"] = rows(native::settingsEntityCodec, {a, b});
  calls_->push({"company_settings"});
  ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
  settingsEmissionHook() = saved;
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "KES"}));
  EXPECT_EQ((*c->read(settingsProvider).valueOrNull())->currency, "KES");
}

TEST_F(RecordProvidersTest, SellableProductsDropInactiveAndNotAtTheTill) {
  calls_->sellable = rows(native::productEntityCodec, {product("p1", 1), product("p2", 1, false, true),
                                                       product("p3", 1, true, false), product("p4", 1)});
  auto c = container();
  auto sub = c->listen(sellableProductsProvider, [](const auto&) {});
  ASSERT_TRUE(pumpUntil([&] { return c->read(sellableProductsProvider).hasValue(); }));
  std::vector<std::string> ids;
  for (const auto& p : *c->read(sellableProductsProvider).valueOrNull()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"p1", "p4"}));
}

TEST_F(RecordProvidersTest, AllProductsRecomputeOnHandFromTheMovements) {
  calls_->tables["products"] =
      rows(native::productEntityCodec, {product("p1", 3), product("p2", 9), product("p3", 4)});
  calls_->tables["stock_movements"] =
      rows(native::stockMovementEntityCodec, {movement("p1", 5), movement("p1", -2), movement("p3", 1.5)});
  auto c = container();
  int notified = 0;
  auto sub = c->listen(allProductsProvider, [&](const auto&) { ++notified; });
  ASSERT_TRUE(pumpUntil([&] { return c->read(allProductsProvider).hasValue(); }));
  const auto stored = *c->read(storedProductsProvider).valueOrNull();
  const auto merged = *c->read(allProductsProvider).valueOrNull();
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0], stored[0]);  // already 3: passed on as it is
  EXPECT_EQ(merged[1].onHand, 0);   // no movements
  EXPECT_EQ(merged[2].onHand, 1.5);
  EXPECT_EQ(merged[2].name, stored[2].name);

  // Equal figures after a commit: the dependents hear nothing.
  const int before = notified;
  calls_->push({"stock_movements"});
  pump(30ms);
  EXPECT_EQ(notified, before);

  // While the movements reload, the merged list is loading even though the
  // products are there.
  calls_->hold("readAll");
  c->invalidate(stockMovementsRepositoryProvider);
  ASSERT_TRUE(pumpUntil([&] { return calls_->waiting("readAll"); }));
  EXPECT_TRUE(c->read(storedProductsProvider).hasValue());
  EXPECT_TRUE(c->read(allProductsProvider).isLoading());
  calls_->release("readAll");
  ASSERT_TRUE(pumpUntil([&] { return c->read(allProductsProvider).hasValue(); }));
}

TEST_F(RecordProvidersTest, PendingIdsWithoutSyncOrLanAreEmptyAndNeverOpenTheStore) {
  auto c = container({
      overrideWithValue(cloudSyncSetUpProvider, false),
  });
  auto sub = c->listen(pendingRecordIdsProvider("products"), [](const auto&) {});
  ASSERT_TRUE(pumpUntil([&] { return c->read(pendingRecordIdsProvider("products")).hasValue(); }));
  EXPECT_TRUE(c->read(pendingRecordIdsProvider("products")).valueOrNull()->empty());
  pump(20ms);
  EXPECT_TRUE(calls_->log.empty());
}

TEST_F(RecordProvidersTest, PendingIdsFollowCommitsWithoutRepeatingASet) {
  QFile lan(QString::fromStdString((dir_.path() / "lan-connection.json").string()));
  ASSERT_TRUE(lan.open(QIODevice::WriteOnly));
  lan.write(R"({"companyId":"c1"})");
  lan.close();
  calls_->pending = {"p1", "p2"};
  auto c = container({
      overrideWithValue(cloudSyncSetUpProvider, false),
  });
  std::vector<std::set<std::string>> sets;
  auto sub = c->listen(
      pendingRecordIdsProvider("products"),
      [&](const auto& v) {
        if (const auto* ids = v.valueOrNull()) sets.push_back(*ids);
      },
      true);
  // Loading the connection file first shows no pending ids; then the store's.
  ASSERT_TRUE(pumpUntil([&] { return !sets.empty() && sets.back().size() == 2; }));
  sets.erase(sets.begin(), sets.end() - 1);
  calls_->push({"customers"});  // same set: not again
  ASSERT_TRUE(pumpUntil([&] { return calls_->count("pendingRecordIds") == 2; }));
  pump(10ms);
  calls_->pending = {"p2"};
  calls_->push({"products"});
  ASSERT_TRUE(pumpUntil([&] { return sets.size() == 2; }));
  EXPECT_EQ(sets, (std::vector<std::set<std::string>>{{"p1", "p2"}, {"p2"}}));
  EXPECT_EQ(calls_->log.back(), "pendingRecordIds products");
}

TEST_F(RecordProvidersTest, QueuedCountIsZeroInADemoWithoutOpeningTheStore) {
  calls_->queued = 4;
  {
    auto c = container();
    c->notifier(demoSessionProvider)->start(DemoSession{WorkspaceIdentity{"sample-x", "d"}, "/tmp"});
    auto sub = c->listen(queuedChangeCountProvider, [](const auto&) {});
    EXPECT_EQ(*c->read(queuedChangeCountProvider).valueOrNull(), 0);
    pump(20ms);
    EXPECT_TRUE(calls_->log.empty());
  }
  auto c = container();
  auto sub = c->listen(queuedChangeCountProvider, [](const auto&) {});
  ASSERT_TRUE(pumpUntil([&] { return c->read(queuedChangeCountProvider).hasValue(); }));
  EXPECT_EQ(*c->read(queuedChangeCountProvider).valueOrNull(), 4);
}

TEST_F(RecordProvidersTest, AFailedStoreFailsTheCountsToo) {
  calls_->failNext("openWorkspaceStore", "disk full");
  auto c = container();
  auto sub = c->listen(queuedChangeCountProvider, [](const auto&) {});
  ASSERT_TRUE(pumpUntil([&] { return c->read(queuedChangeCountProvider).hasError(); }));
  EXPECT_NE(failureOf(c->read(queuedChangeCountProvider).error()).find("disk full"), std::string::npos);
}

}  // namespace
}  // namespace tovra::app::shell
