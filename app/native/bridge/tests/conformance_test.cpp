// The client against the real libtovra_bridge: start-up (a refused library
// first), synchronous and asynchronous calls, transactions, a table watch,
// error and panic frames.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <string>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/bridge/bridge_library.h"
#include "app/native/bridge/port_registry.h"
#include "app/native/bridge/tests/await.h"
#include "bridge/generated/client_calls.h"
#include "bridge/generated/functions.h"

namespace tovra::app::native {
namespace {

using testing::awaitDone;

template <class E, class F>
std::string failureOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("unexpected exception: ") + e.what();
  }
  return "no exception";
}

// Runs first: nothing has started the process's bridge yet.
TEST(BridgeConformance, RefusesALibraryOfAnotherDefinitionAndStaysUnstarted) {
  ASSERT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::NotStarted);
  ASSERT_NE(bridge::kContentHash, 0x7e57ab1e);

  std::string refused = failureOf<BridgeStateError>(
      [] { awaitDone(BridgeLibrary::instance().init(std::string(TOVRA_TEST_WRONG_HASH_LIBRARY))); });
  EXPECT_NE(refused.find(std::to_string(0x7e57ab1e)), std::string::npos) << refused;
  EXPECT_NE(refused.find(std::to_string(bridge::kContentHash)), std::string::npos) << refused;
  EXPECT_NE(refused.find("out of sync"), std::string::npos) << refused;
  EXPECT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::NotStarted);

  // Every wrapper now fails with the state error and sends nothing.
  const std::string notStarted = bridgeNotStartedText();
  EXPECT_EQ(failureOf<BridgeStateError>([] { domainLabelSymbologies(); }), notStarted);
  EXPECT_EQ(failureOf<BridgeStateError>([] { awaitDone(openMemoryWorkspaceStore("company")); }), notStarted);
  auto stream = watchTables(1);
  EXPECT_EQ(failureOf<BridgeStateError>([&] { awaitDone(stream.next()); }), notStarted);
}

class StartedBridge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (BridgeLibrary::instance().state() == BridgeLibrary::State::NotStarted) {
      awaitDone(BridgeLibrary::instance().init(std::string(TOVRA_TEST_BRIDGE_LIBRARY)));
    }
    ASSERT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::Started);
  }
};

TEST_F(StartedBridge, ASecondStartFailsAndLeavesTheBridgeWorking) {
  EXPECT_NE(failureOf<BridgeStateError>(
                [] { awaitDone(BridgeLibrary::instance().init(std::string(TOVRA_TEST_BRIDGE_LIBRARY))); })
                .find("must not be initialised twice"),
            std::string::npos);
  EXPECT_EQ(domainLabelSymbologies(), (std::vector<std::string>{"code128", "code39", "ean13"}));
}

TEST_F(StartedBridge, MemoryWorkspaceTransactionsAndErrors) {
  const int64_t handle = awaitDone(openMemoryWorkspaceStore("conformance-company"));
  EXPECT_GT(handle, 0);
  EXPECT_EQ(awaitDone(workspaceCompanyId(handle)), "conformance-company");

  const int64_t transaction = awaitDone(beginTransaction(handle));
  EXPECT_TRUE(awaitDone(inTransaction(handle)));
  EXPECT_EQ(failureOf<BridgeException>([&] { awaitDone(beginTransaction(handle)); }),
            "BridgeException(workspace " + std::to_string(handle) +
                " already has a transaction open; finish it before beginning another)");
  awaitDone(commitTransaction(handle, transaction));
  EXPECT_FALSE(awaitDone(inTransaction(handle)));

  awaitDone(closeWorkspaceStore(handle));
  try {
    awaitDone(closeWorkspaceStore(handle));
    FAIL() << "closing a closed workspace succeeded";
  } catch (const BridgeException& e) {
    EXPECT_EQ(e.message(), "workspace " + std::to_string(handle) + " is not open");
  }
}

TEST_F(StartedBridge, APanicArrivesAsBridgePanicException) {
  try {
    awaitDone(deliberatePanic());
    FAIL() << "deliberate_panic answered";
  } catch (const BridgePanicException& e) {
    EXPECT_NE(e.message().find("deliberate panic"), std::string::npos) << e.message();
  }
  // The library stays usable.
  EXPECT_GE(awaitDone(openWorkspaceCount()), 0);
}

TEST_F(StartedBridge, WatchDeliversTheRegistrationEventAndEndsWhenStopped) {
  const int64_t handle = awaitDone(openMemoryWorkspaceStore("watch-company"));
  auto stream = watchTables(handle);
  auto first = awaitDone(stream.next());
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->tables.empty());
  EXPECT_EQ(awaitDone(watcherCount(handle)), 1);

  // A commit that wrote a product names its table.
  const std::string row =
      R"({"id":"p1","company_id":"watch-company","created_at":"2026-01-01T00:00:00.000Z",)"
      R"("updated_at":"2026-01-01T00:00:00.000Z","version":1,"sku":"SKU-1","name":"Soap"})";
  const int64_t transaction = awaitDone(beginTransaction(handle));
  awaitDone(saveRow(handle, "products", row, bridge::WriteKind::business));
  awaitDone(commitTransaction(handle, transaction));
  auto changed = awaitDone(stream.next());
  ASSERT_TRUE(changed.has_value());
  EXPECT_NE(std::find(changed->tables.begin(), changed->tables.end(), "products"), changed->tables.end());
  EXPECT_NE(awaitDone(readAll(handle, "products")).find("\"p1\""), std::string::npos);

  EXPECT_EQ(awaitDone(stopWatching(handle)), 1);
  EXPECT_FALSE(awaitDone(stream.next()).has_value());
  EXPECT_TRUE(stream.ended());
  awaitDone(closeWorkspaceStore(handle));
}

TEST_F(StartedBridge, AWatchOfAnUnknownWorkspaceEndsWithItsError) {
  auto stream = watchTables(987654);
  try {
    auto item = awaitDone(stream.next());
    FAIL() << "the watch delivered " << (item ? "an item" : "a plain end");
  } catch (const BridgeException& e) {
    EXPECT_EQ(e.message(), "workspace 987654 is not open");
  }
  EXPECT_FALSE(awaitDone(stream.next()).has_value());
}

}  // namespace
}  // namespace tovra::app::native
