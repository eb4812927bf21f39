// The workspace object, a repository, a watch and transactions against the
// real core on a workspace file in a temporary folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <stdexcept>

#include "app/native/bridge/bridge_library.h"
#include "app/native/bridge/tests/await.h"
#include "app/native/native_repository.h"
#include "app/native/tests/loop.h"
#include "testing/temp_dir.h"

namespace tovra::app::native {
namespace {

using testing::awaitDone;
using testing::spinUntil;

ProductCategoryEntity category(const std::string& id, const std::string& name) {
  return ProductCategoryEntity::fromJson(nlohmann::json{{"id", id},
                                                        {"company_id", "co-int"},
                                                        {"created_at", "2026-01-01T00:00:00.000Z"},
                                                        {"updated_at", "2026-01-01T00:00:00.000Z"},
                                                        {"version", 1},
                                                        {"name", name}});
}

std::vector<std::string> namesOf(const std::vector<ProductCategoryEntity>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) {
    if (!r.deletedAt) names.push_back(r.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WorkspaceIntegration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (BridgeLibrary::instance().state() == BridgeLibrary::State::NotStarted) {
      awaitDone(BridgeLibrary::instance().init(std::string(TOVRA_TEST_BRIDGE_LIBRARY)));
    }
    ASSERT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::Started);
  }

  std::shared_ptr<NativeWorkspace> openWorkspace() {
    std::filesystem::create_directories(dir_.path() / "workspaces");
    const std::string path = (dir_.path() / "workspaces" / "ws-int.sqlite").string();
    return awaitDone(NativeWorkspace::open("co-int", false, path));
  }

  tovra::testing::TempDir dir_;
};

TEST_F(WorkspaceIntegration, SavesInTransactionsAreWatchedReadAndRolledBack) {
  auto workspace = openWorkspace();
  auto categories = workspace->repository(productCategoryEntityCodec, businessWrites());

  auto watch = categories.watchAll();
  auto first = awaitDone(watch.next());
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->empty());

  awaitDone(workspace->transaction([&](WorkspaceTransactionContext tx) -> QCoro::Task<void> {
    co_await categories.save(category("k1", "Drinks"), tx);
    co_await categories.save(category("k2", "Snacks"), tx);
  }));
  // The commit's change reaches the watch, which reads both rows.
  std::vector<std::string> seen;
  while (seen != std::vector<std::string>{"Drinks", "Snacks"}) {
    auto next = awaitDone(watch.next());
    ASSERT_TRUE(next.has_value());
    seen = namesOf(*next);
  }
  EXPECT_TRUE(workspace->wiringSent());

  auto one = awaitDone(categories.byId("k1"));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->name, "Drinks");
  EXPECT_FALSE(awaitDone(categories.byId("missing")).has_value());

  // A failed body leaves nothing behind and the next transaction still runs.
  EXPECT_THROW(awaitDone(workspace->transaction([&](WorkspaceTransactionContext tx) -> QCoro::Task<void> {
                 co_await categories.save(category("k3", "Lost"), tx);
                 throw std::runtime_error("cancelled");
               })),
               std::runtime_error);
  awaitDone(workspace->transaction([&](WorkspaceTransactionContext tx) -> QCoro::Task<void> {
    co_await categories.save(category("k4", "Bread"), tx);
  }));
  EXPECT_EQ(namesOf(awaitDone(categories.all())), (std::vector<std::string>{"Bread", "Drinks", "Snacks"}));

  // A write from outside, started while a transaction is open, lands after it.
  auto tx = testing::startVoid(workspace->transaction([&](WorkspaceTransactionContext tx) -> QCoro::Task<void> {
    co_await categories.save(category("k5", "Inside"), tx);
    co_await categories.all();
    co_await categories.save(category("k5", "Inside again"), tx);
  }));
  auto outside = testing::startVoid(categories.save(category("k5", "Outside")));
  ASSERT_TRUE(spinUntil([&] { return tx->done && outside->done; }));
  ASSERT_EQ(tx->error, "");
  ASSERT_EQ(outside->error, "");
  EXPECT_EQ(awaitDone(categories.byId("k5"))->name, "Outside");

  EXPECT_TRUE(awaitDone(categories.delete_("k1")));
  EXPECT_EQ(namesOf(awaitDone(categories.all())), (std::vector<std::string>{"Bread", "Outside", "Snacks"}));

  watch.cancel();
  awaitDone(workspace->close());
  awaitDone(workspace->close());
  EXPECT_ANY_THROW(awaitDone(categories.all()));
}

}  // namespace
}  // namespace tovra::app::native
