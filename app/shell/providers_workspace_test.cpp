#include "app/shell/providers_workspace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QFile>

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

// Records opens and closes; an open takes a little while.
class FakeBackend : public WorkspaceStoreBackend {
 public:
  QCoro::Task<std::int64_t> open(std::string path, std::string company) override {
    co_await sleepFor(5ms);
    const auto name = path.substr(path.rfind('/') + 1);
    log.push_back("open " + name + " " + company);
    const std::int64_t handle = ++next;
    names[handle] = name;
    co_return handle;
  }
  QCoro::Task<void> close(std::int64_t handle) override {
    log.push_back("close " + names[handle]);
    co_return;
  }
  std::vector<std::string> log;
  std::map<std::int64_t, std::string> names;
  std::int64_t next = 0;
};

class StoreProviderTest : public ::testing::Test {
 protected:
  void SetUp() override { StoreHandoff::process().delay = 10ms; }
  ProviderContainer container() {
    const QString root = QString::fromStdString(dir_.path().string());
    return ProviderContainer({
        overrideWithValue(workspaceStoreBackendProvider, std::shared_ptr<WorkspaceStoreBackend>(backend_)),
        overrideWith(workspaceRootDirectoryProvider,
                     std::function<QCoro::Task<QString>(Ref&)>(
                         [root](Ref&) -> QCoro::Task<QString> { co_return root; })),
        overrideWith(workspaceBootstrapProvider, std::function<QCoro::Task<WorkspaceBootstrap>(Ref&)>(
                                                     [this](Ref&) -> QCoro::Task<WorkspaceBootstrap> {
                                                       co_return WorkspaceBootstrap{"device", active_};
                                                     })),
    });
  }
  std::shared_ptr<NativeWorkspace> settle(ProviderContainer& c) {
    auto wrapped = [](ProviderContainer& c) -> QCoro::Task<std::shared_ptr<NativeWorkspace>> {
      try {
        co_return co_await c.future(storeProvider);
      } catch (...) {
        co_return std::shared_ptr<NativeWorkspace>();
      }
    };
    return QCoro::waitFor(wrapped(c));
  }
  testing::TempDir dir_;
  std::shared_ptr<FakeBackend> backend_ = std::make_shared<FakeBackend>();
  std::optional<WorkspaceIdentity> active_ = WorkspaceIdentity{"a", "c1"};
};

TEST_F(StoreProviderTest, SwitchingClosesEveryOldStoreBeforeTheNextOpens) {
  auto c = container();
  auto sub = c.listen(storeProvider, [](const auto&) {});
  auto first = settle(c);
  ASSERT_TRUE(first);
  pump(30ms);
  // One build, one opening: the bootstrap arriving does not rebuild the store.
  EXPECT_EQ(backend_->log, std::vector<std::string>{"open a.sqlite c1"});
  EXPECT_TRUE(QFile::exists(QString::fromStdString((dir_.path() / "workspaces").string())));

  active_ = WorkspaceIdentity{"b", "c2"};
  c.invalidate(workspaceBootstrapProvider);
  active_ = WorkspaceIdentity{"c", "c3"};
  pump(8ms);  // b is opening (or open) when the second switch comes
  c.invalidate(workspaceBootstrapProvider);
  auto last = settle(c);
  ASSERT_TRUE(last);
  pump(40ms);
  EXPECT_EQ(last->path().section('/', -1), "c.sqlite");
  EXPECT_TRUE(first->isClosed());
  // Whatever was opened for b is closed too, and c opened only after the
  // closings that came before it.
  const auto& log = backend_->log;
  const auto at = [&](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  EXPECT_LT(at("close a.sqlite"), at("open c.sqlite c3"));
  if (at("open b.sqlite c2") < static_cast<long>(log.size())) {
    EXPECT_LT(at("close b.sqlite"), static_cast<long>(log.size()));
  }
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.starts_with("open"); }) -
                std::count_if(log.begin(), log.end(), [](auto& e) { return e.starts_with("close"); }),
            1);
}

TEST_F(StoreProviderTest, NoActiveWorkspaceFailsTheStore) {
  active_.reset();
  auto c = container();
  auto sub = c.listen(storeProvider, [](const auto&) {});
  EXPECT_EQ(settle(c), nullptr);
  EXPECT_TRUE(c.read(storeProvider).hasError());
  EXPECT_TRUE(backend_->log.empty());
}

TEST_F(StoreProviderTest, AWorkspaceIdThatIsNoFileNameIsRefused) {
  active_ = WorkspaceIdentity{"../elsewhere", "c1"};
  auto c = container();
  auto sub = c.listen(storeProvider, [](const auto&) {});
  EXPECT_EQ(settle(c), nullptr);
  EXPECT_TRUE(backend_->log.empty());
}

TEST_F(StoreProviderTest, TheContainerGoingClosesTheStore) {
  {
    auto c = container();
    ASSERT_TRUE(settle(c));
  }
  pump(40ms);
  EXPECT_EQ(backend_->log, (std::vector<std::string>{"open a.sqlite c1", "close a.sqlite"}));
}

TEST(WorkspaceJson, ReadsTheActiveIdentity) {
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
}

}  // namespace
}  // namespace tovra::app::shell
