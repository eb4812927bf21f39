#include "app/shell/providers_workspace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QFile>

#include "app/shell/providers_records.h"
#include "testing/temp_dir.h"

namespace tovra::app::shell {
namespace {

using namespace std::chrono_literals;

QCoro::Task<void> sleepFor(std::chrono::milliseconds ms) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
}

void pump(std::chrono::milliseconds ms) {
  QCoro::waitFor([](std::chrono::milliseconds d) -> QCoro::Task<void> { co_await sleepFor(d); }(ms));
}

bool pumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) pump(5ms);
  return done();
}

// Records opens, closes and wiring sends by file name; an open takes a
// little while, or waits for the test while `holdOpen` is set.
class FakeCalls : public native::WorkspaceCalls {
 public:
  QCoro::Task<std::int64_t> openWorkspaceStore(std::string path, std::string company) override {
    if (holdOpen) {
      auto gate = holdOpen;
      co_await native::waitFor(gate);
    } else {
      co_await sleepFor(5ms);
    }
    const auto name = path.substr(path.rfind('/') + 1);
    log.push_back("open " + name + " " + company);
    const std::int64_t handle = ++next;
    names[handle] = name;
    co_return handle;
  }
  QCoro::Task<void> closeWorkspaceStore(std::int64_t handle) override {
    log.push_back("close " + names[handle]);
    co_return;
  }
  QCoro::Task<void> setWriteWiring(std::int64_t handle, bool lan) override {
    log.push_back("wiring " + names[handle] + (lan ? " lan" : " local"));
    co_return;
  }
  std::vector<std::string> log;
  std::map<std::int64_t, std::string> names;
  std::int64_t next = 0;
  std::shared_ptr<native::Completion> holdOpen;
};

std::string failureOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

class StoreProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreHandoff::process().delay = 10ms;
    savedBeforeOpen_ = workspaceBeforeOpen();
  }
  void TearDown() override {
    workspaceBeforeOpen() = savedBeforeOpen_;
    pump(40ms);  // let this test's retired stores close
  }
  QString root() const { return QString::fromStdString(dir_.path().string()); }
  std::unique_ptr<ProviderContainer> container() {
    const QString folder = root();
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(workspaceCallsProvider, std::shared_ptr<native::WorkspaceCalls>(calls_)),
        overrideWith(workspaceRootDirectoryProvider,
                     std::function<QCoro::Task<QString>(Ref&)>(
                         [folder](Ref&) -> QCoro::Task<QString> { co_return folder; })),
        overrideWith(workspaceBootstrapProvider, std::function<QCoro::Task<WorkspaceBootstrap>(Ref&)>(
                                                     [this](Ref&) -> QCoro::Task<WorkspaceBootstrap> {
                                                       co_return WorkspaceBootstrap{"device-1", active_};
                                                     })),
    });
  }
  std::shared_ptr<native::NativeWorkspace> settle(ProviderContainer& c) {
    auto wrapped = [](ProviderContainer& c) -> QCoro::Task<std::shared_ptr<native::NativeWorkspace>> {
      try {
        co_return co_await c.future(storeProvider);
      } catch (...) {
        co_return std::shared_ptr<native::NativeWorkspace>();
      }
    };
    return QCoro::waitFor(wrapped(c));
  }
  void writeLanConnection() {
    QFile f(root() + "/lan-connection.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"baseUrl":"https://127.0.0.1:7443","companyId":"c1"})");
  }
  std::function<QCoro::Task<void>()> savedBeforeOpen_;
  testing::TempDir dir_;
  std::shared_ptr<FakeCalls> calls_ = std::make_shared<FakeCalls>();
  std::optional<WorkspaceIdentity> active_ = WorkspaceIdentity{"a", "c1"};
};

TEST_F(StoreProviderTest, TwoQuickSwitchesCloseEveryOldStoreBeforeTheLastOpens) {
  auto c = container();
  auto sub = c->listen(storeProvider, [](const auto&) {});
  auto first = settle(*c);
  ASSERT_TRUE(first);
  pump(30ms);
  // One build, one opening: the bootstrap arriving does not rebuild the store.
  EXPECT_EQ(calls_->log, std::vector<std::string>{"open a.sqlite c1"});
  EXPECT_TRUE(QFile::exists(QString::fromStdString((dir_.path() / "workspaces").string())));

  active_ = WorkspaceIdentity{"b", "c2"};
  c->invalidate(workspaceBootstrapProvider);
  active_ = WorkspaceIdentity{"c", "c3"};
  pump(8ms);  // b is opening (or open) when the second switch comes
  c->invalidate(workspaceBootstrapProvider);
  auto last = settle(*c);
  ASSERT_TRUE(last);
  pump(40ms);
  EXPECT_EQ(last->companyId(), "c3");
  EXPECT_TRUE(first->closed());
  EXPECT_FALSE(last->closed());
  // Whatever was opened for b is closed too, and c opened only after the
  // closings that came before it.
  const auto& log = calls_->log;
  const auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
  EXPECT_LT(at("close a.sqlite"), at("open c.sqlite c3"));
  if (at("open b.sqlite c2") < static_cast<long>(log.size())) {
    EXPECT_LT(at("close b.sqlite"), at("open c.sqlite c3"));
  }
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.starts_with("open"); }) -
                std::count_if(log.begin(), log.end(), [](auto& e) { return e.starts_with("close"); }),
            1);
}

TEST_F(StoreProviderTest, NoActiveWorkspaceFailsTheStoreAndEveryProviderOverIt) {
  active_.reset();
  auto c = container();
  auto store = c->listen(storeProvider, [](const auto&) {});
  auto repository = c->listen(customersRepositoryProvider, [](const auto&) {});
  auto rows = c->listen(allCustomersProvider, [](const auto&) {});
  auto lines = c->listen(allPurchaseOrderLinesProvider, [](const auto&) {});
  EXPECT_EQ(settle(*c), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return c->read(allCustomersProvider).hasError(); }));
  const std::string expected = failureOf(c->read(storeProvider).error());
  EXPECT_NE(expected.find("No workspace is active"), std::string::npos);
  EXPECT_EQ(failureOf(c->read(customersRepositoryProvider).error()), expected);
  EXPECT_EQ(failureOf(c->read(allCustomersProvider).error()), expected);
  EXPECT_EQ(failureOf(c->read(allPurchaseOrderLinesProvider).error()), expected);
  EXPECT_TRUE(calls_->log.empty());
}

TEST_F(StoreProviderTest, AWorkspaceIdThatIsNoFileNameIsRefused) {
  for (const char* id : {"../elsewhere", "a/b", "..", ""}) {
    active_ = WorkspaceIdentity{id, "c1"};
    auto c = container();
    auto sub = c->listen(storeProvider, [](const auto&) {});
    EXPECT_EQ(settle(*c), nullptr) << id;
  }
  EXPECT_TRUE(calls_->log.empty());
  EXPECT_FALSE(QFile::exists(root() + "/workspaces"));
}

TEST_F(StoreProviderTest, TheContainerGoingClosesTheStore) {
  {
    auto c = container();
    ASSERT_TRUE(settle(*c));
  }
  pump(40ms);
  EXPECT_EQ(calls_->log, (std::vector<std::string>{"open a.sqlite c1", "close a.sqlite"}));
}

TEST_F(StoreProviderTest, AStoreOpenedAfterItsProviderWentIsClosedThroughTheHandoff) {
  calls_->holdOpen = std::make_shared<native::Completion>();
  {
    auto c = container();
    auto sub = c->listen(storeProvider, [](const auto&) {});
    pump(10ms);
    EXPECT_TRUE(c->read(storeProvider).isLoading());
  }
  calls_->holdOpen->complete();
  ASSERT_TRUE(pumpUntil([&] { return calls_->log.size() == 2; }));
  EXPECT_EQ(calls_->log, (std::vector<std::string>{"open a.sqlite c1", "close a.sqlite"}));
}

// A build still waiting for earlier stores to close when its container goes
// neither touches that container nor opens anything.
TEST_F(StoreProviderTest, AContainerGoneWhileTheBuildWaitsForTheHandoffOpensNothing) {
  {
    auto c = container();
    ASSERT_TRUE(settle(*c));
  }  // its store is retired: the hand-off is busy for a while
  {
    auto c = container();
    auto sub = c->listen(storeProvider, [](const auto&) {});
  }  // gone before the hand-off lets its build go on
  pump(60ms);
  EXPECT_EQ(calls_->log, (std::vector<std::string>{"open a.sqlite c1", "close a.sqlite"}));
}

TEST_F(StoreProviderTest, TheBeforeOpenStepRunsBeforeTheFolderIsMade) {
  auto gate = std::make_shared<native::Completion>();
  workspaceBeforeOpen() = [gate]() -> QCoro::Task<void> { co_await native::waitFor(gate); };
  auto c = container();
  auto sub = c->listen(storeProvider, [](const auto&) {});
  pump(20ms);
  EXPECT_FALSE(QFile::exists(root() + "/workspaces"));
  EXPECT_TRUE(calls_->log.empty());
  gate->complete();
  ASSERT_TRUE(settle(*c));
  EXPECT_TRUE(QFile::exists(root() + "/workspaces"));
}

TEST_F(StoreProviderTest, ALanConnectionArrivingLaterMakesTheOpenStoreATerminal) {
  auto c = container();
  auto sub = c->listen(storeProvider, [](const auto&) {});
  auto store = settle(*c);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->lanClient());
  QCoro::waitFor(store->ensureWriteWiring());

  writeLanConnection();
  c->invalidate(lanConnectionProvider);
  ASSERT_TRUE(pumpUntil([&] { return store->lanClient(); }));
  EXPECT_EQ(settle(*c), store);  // not reopened
  EXPECT_EQ(calls_->log, (std::vector<std::string>{"open a.sqlite c1", "wiring a.sqlite local", "wiring a.sqlite lan"}));
}

TEST_F(StoreProviderTest, AnExistingLanConnectionOpensATerminal) {
  writeLanConnection();
  auto c = container();
  auto store = settle(*c);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->lanClient());
}

TEST_F(StoreProviderTest, ADemoHeldWorkspaceOpensLocalAndIsSeeded) {
  writeLanConnection();
  std::vector<std::string> seeded;
  const auto savedIdentity = seedIdentityIfMissing();
  const auto savedSample = seedSampleWorkspace();
  seedIdentityIfMissing() = [&seeded](native::NativeWorkspace& ws, std::string role) -> QCoro::Task<void> {
    seeded.push_back("identity " + ws.companyId() + " " + role);
    co_return;
  };
  seedSampleWorkspace() = [&seeded](native::NativeWorkspace&, SampleBusiness business,
                                    std::string device) -> QCoro::Task<void> {
    seeded.push_back("sample " + business.key + " " + device);
    co_return;
  };
  active_ = WorkspaceIdentity{"sample-bakery", "demo"};
  auto c = container();
  c->notifier(demoSessionProvider)->start(DemoSession{*active_, root() + "/."});
  auto sub = c->listen(storeProvider, [](const auto&) {});
  auto store = settle(*c);
  seedIdentityIfMissing() = savedIdentity;
  seedSampleWorkspace() = savedSample;
  ASSERT_TRUE(store);
  pump(10ms);
  EXPECT_FALSE(store->lanClient());
  EXPECT_EQ(seeded, (std::vector<std::string>{"identity demo owner", "sample bakery device-1"}));
}

TEST_F(StoreProviderTest, ASampleWorkspaceNobodyHoldsIsNotOpened) {
  active_ = WorkspaceIdentity{"sample-bakery", "demo"};
  auto c = container();
  auto sub = c->listen(storeProvider, [](const auto&) {});
  EXPECT_EQ(settle(*c), nullptr);
  EXPECT_NE(failureOf(c->read(storeProvider).error()).find("sample workspace"), std::string::npos);
  EXPECT_TRUE(calls_->log.empty());
}

TEST(SampleToSeed, DecidesBySessionAndBuild) {
  const QString root = "/tmp/tovra-root";
  const WorkspaceIdentity ordinary{"main", "c1"}, sample{"sample-cafe", "d"}, development{"development", "d"};
  const DemoSession session{sample, root};
  struct Case {
    std::optional<DemoSession> demo;
    bool developmentBuild;
    WorkspaceIdentity identity;
    std::optional<std::string> key;  // none: ordinary; "!" : refused
  };
  const std::vector<Case> cases = {
      {std::nullopt, false, ordinary, std::nullopt},
      {session, false, ordinary, std::nullopt},
      {session, false, sample, "cafe"},
      {std::nullopt, true, sample, "cafe"},
      {std::nullopt, false, sample, "!"},
      {DemoSession{sample, "/tmp/other"}, false, sample, "!"},
      {std::nullopt, true, development, "development"},
      {session, false, development, "!"},
  };
  for (const auto& c : cases) {
    std::optional<std::string> got;
    try {
      if (auto business = sampleToSeed(c.demo, c.developmentBuild, c.identity, root)) got = business->key;
    } catch (const std::logic_error&) {
      got = "!";
    }
    EXPECT_EQ(got, c.key) << c.identity.workspaceId << " dev=" << c.developmentBuild << " demo=" << c.demo.has_value();
  }
}

TEST(WorkspaceFiles, ReadTheActiveIdentityAndTheLanConnection) {
  testing::TempDir dir;
  const QString root = QString::fromStdString(dir.path().string());
  EXPECT_FALSE(readWorkspaceJson(root));
  QFile f(root + "/workspace.json");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"deviceId":"d1","activeWorkspace":{"workspaceId":"w1","companyId":"c1"}})");
  f.close();
  auto read = readWorkspaceJson(root);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->deviceId, "d1");
  EXPECT_EQ(read->activeWorkspace, (WorkspaceIdentity{"w1", "c1"}));

  EXPECT_FALSE(readLanConnectionFile(root));
  for (auto [text, present] : {std::pair{"", false}, std::pair{"{broken", false}, std::pair{"[1]", false},
                               std::pair{R"({"companyId":"c1"})", true}}) {
    QFile lan(root + "/lan-connection.json");
    ASSERT_TRUE(lan.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lan.write(text);
    lan.close();
    EXPECT_EQ(readLanConnectionFile(root).has_value(), present) << text;
  }
  EXPECT_EQ(readLanConnectionFile(root)->companyId(), "c1");
}

}  // namespace
}  // namespace tovra::app::shell
