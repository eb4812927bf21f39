// Table-change feeds end to end: watch_tables, the watch thread, the frames
// the app receives on its stream port.
#include "core/bridge/watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/bridge/post.h"
#include "core/bridge/registry.h"
#include "core/bridge/tests/posted_frames.h"
#include "core/bridge/workspace_thread.h"

namespace tovra::bridge {
namespace {

using namespace std::chrono_literals;

// What the app received on one port: a list of table names per TableChanged
// item, "<closed>" for the close-stream frame.
using Events = std::vector<std::vector<std::string>>;
const std::vector<std::string> kClosed = {"<closed>"};

std::vector<std::string> decode_item(const uint8_t* frame, int32_t len) {
  if (len == 1 && frame[0] == 2) return kClosed;
  EXPECT_EQ(frame[0], 0);
  auto read_i32 = [&](size_t& at) {
    int32_t v;
    std::memcpy(&v, frame + at, 4);
    at += 4;
    return v;
  };
  size_t at = 1;
  std::vector<std::string> names(static_cast<size_t>(read_i32(at)));
  for (auto& name : names) {
    auto size = static_cast<size_t>(read_i32(at));
    name.assign(reinterpret_cast<const char*>(frame + at), size);
    at += size;
  }
  EXPECT_EQ(at, static_cast<size_t>(len));
  return names;
}

// The posted frames, read as watch items.
class Ports {
 public:
  static Ports& instance() {
    static Ports ports;
    return ports;
  }
  static bool post(int64_t port, const uint8_t* frame, int32_t len) {
    return tovra::testing::PostedFrames::post(port, frame, len);
  }
  void refuse(int64_t port) { frames().refuse(port); }
  // Waits (bounded) until the port holds `count` items.
  Events wait(int64_t port, size_t count) { return decoded(frames().wait(port, count, 5s)); }
  Events now(int64_t port) { return decoded(frames().now(port)); }

 private:
  static tovra::testing::PostedFrames& frames() { return tovra::testing::PostedFrames::instance(); }
  static Events decoded(const std::vector<std::vector<uint8_t>>& posted) {
    Events events;
    for (const auto& frame : posted)
      events.push_back(decode_item(frame.data(), static_cast<int32_t>(frame.size())));
    return events;
  }
};

class WatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { register_post_function(&Ports::post); }
  void SetUp() override {
    auto handle = open_memory_workspace_store("company-1");
    ASSERT_TRUE(handle);
    handle_ = *handle;
  }
  void TearDown() override { (void)close_workspace_store(handle_); }

  // A store write of its own, as a row write does it: marks the tables inside
  // a savepoint, published at the outermost commit.
  void write(std::vector<std::string> tables) {
    run_on_workspace_thread([this, tables](WorkspaceRegistry& registry) {
      store::Store& store = *registry.find(handle_)->store;
      auto guard = store::SavepointGuard::begin(store);
      ASSERT_TRUE(guard);
      for (const auto& table : tables) store::store_mark_table_changed(store, table);
      ASSERT_TRUE(guard->commit());
    });
  }
  int64_t watch(int64_t port) {
    auto started = watch_tables(std::make_shared<StreamSink>(port), handle_);
    EXPECT_TRUE(started) << started.error().text();
    return port;
  }

  int64_t handle_ = 0;
};

TEST_F(WatchTest, OneEventPerOutermostCommitAndNoneForARollback) {
  int64_t port = watch(1001);
  EXPECT_EQ(Ports::instance().wait(port, 1), (Events{{}}));  // the registration event

  // Inside the app's transaction, nested writes publish nothing until the
  // outermost commit, which publishes once, names sorted and unique.
  auto id = begin_transaction(handle_);
  ASSERT_TRUE(id);
  write({"sales_orders", "customers"});
  write({"customers", "products"});
  ASSERT_TRUE(commit_transaction(handle_, *id));
  EXPECT_EQ(Ports::instance().wait(port, 2), (Events{{}, {"customers", "products", "sales_orders"}}));

  // A rolled-back transaction is never heard of: the next item is the next
  // commit's.
  id = begin_transaction(handle_);
  ASSERT_TRUE(id);
  write({"suppliers"});
  ASSERT_TRUE(rollback_transaction(handle_, *id));
  write({"expenses"});
  EXPECT_EQ(Ports::instance().wait(port, 3),
            (Events{{}, {"customers", "products", "sales_orders"}, {"expenses"}}));
}

TEST_F(WatchTest, StopWatchingEndsTheFeedWithACloseFrame) {
  int64_t first = watch(2001);
  int64_t second = watch(2002);
  EXPECT_EQ(watcher_count(handle_).value_or(0), 2);
  EXPECT_EQ(stop_watching(handle_).value_or(-1), 2);
  EXPECT_EQ(Ports::instance().wait(first, 2), (Events{{}, kClosed}));
  EXPECT_EQ(Ports::instance().wait(second, 2), (Events{{}, kClosed}));
  EXPECT_EQ(stop_watching(handle_).value_or(-1), 0);
}

TEST_F(WatchTest, ClosingTheWorkspaceEndsItsWatchThreads) {
  int64_t port = watch(3001);
  write({"products"});
  ASSERT_TRUE(close_workspace_store(handle_));
  EXPECT_EQ(Ports::instance().wait(port, 3), (Events{{}, {"products"}, kClosed}));
}

TEST_F(WatchTest, CloseAnswersOnceEveryWatchIsQuiet) {
  // A watch stopped just before the close, whose thread is still ending, and
  // a live one with a change to pass on: by the time the close answers, both
  // have posted everything, their close frames included.
  const int64_t stopped = watch(6001);
  ASSERT_EQ(Ports::instance().wait(stopped, 1).size(), 1u);
  ASSERT_EQ(stop_watching(handle_).value_or(-1), 1);
  const int64_t live = watch(6002);
  write({"products"});
  ASSERT_TRUE(close_workspace_store(handle_));

  const Events at_close = Ports::instance().now(live);
  EXPECT_EQ(at_close, (Events{{}, {"products"}, kClosed}));
  // The stopped feed may still have passed the write on; its stream is over.
  const Events stopped_at_close = Ports::instance().now(stopped);
  ASSERT_FALSE(stopped_at_close.empty());
  EXPECT_EQ(stopped_at_close.back(), kClosed);
  // Nothing arrives afterwards, however long the threads had to post it.
  std::this_thread::sleep_for(3 * kWatchWait);
  EXPECT_EQ(Ports::instance().now(live), at_close);
  EXPECT_EQ(Ports::instance().now(stopped), stopped_at_close);
}

TEST_F(WatchTest, FeedsThatCannotStartCloseTheirSinkAtOnce) {
  // A handle that is not open: the error, and the sink closes when released.
  {
    auto sink = std::make_shared<StreamSink>(4001);
    EXPECT_EQ(watch_tables(sink, 424242).error().text(), "workspace 424242 is not open");
  }
  EXPECT_EQ(Ports::instance().now(4001), (Events{kClosed}));

  // The registration event is refused: the watch is taken back, no thread.
  Ports::instance().refuse(4002);
  EXPECT_TRUE(watch_tables(std::make_shared<StreamSink>(4002), handle_));
  EXPECT_EQ(stop_watching(handle_).value_or(-1), 0);
}

TEST_F(WatchTest, ARefusedPostEndsTheFeed) {
  int64_t port = watch(5001);
  ASSERT_EQ(Ports::instance().wait(port, 1).size(), 1u);
  Ports::instance().refuse(port);
  write({"products"});
  // The thread stops and takes its watch out of the workspace.
  bool removed = false;
  for (int i = 0; i < 500 && !removed; ++i) {
    std::this_thread::sleep_for(10ms);
    removed =
        run_on_workspace_thread([this](WorkspaceRegistry& r) { return r.find(handle_)->watchers.empty(); });
  }
  EXPECT_TRUE(removed);
}

TEST(WatchThreadName, FitsLinuxFifteenBytesAndKeepsTheHandle) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {3, "tovra-watch-3"},
      {999, "tovra-watch-999"},
      {1000, "ws-watch-1000"},
      {123456, "ws-watch-123456"},
      {1234567, "watch-1234567"},
      {123456789, "watch-123456789"},
      {12345678901, "watch-345678901"},
  };
  for (const auto& [handle, name] : cases) {
    EXPECT_EQ(watch_thread_name(handle), name);
    EXPECT_LE(watch_thread_name(handle).size(), 15u);
  }
  EXPECT_EQ(relay_change_thread_name(7), "relay-changes-7");
  EXPECT_EQ(relay_change_thread_name(42), "relay-ch-42");
  EXPECT_EQ(relay_change_thread_name(1234567890), "relay-234567890");
}

// The relay change loop on a channel of its own: what it passes on and each
// of the ways it stops.
TEST(RelayChangeLoop, ForwardsSortedNamesAndStopsWhenEitherSideGoes) {
  enum class Ending { StoreGone, SendRefused, RelayGone };
  for (Ending ending : {Ending::StoreGone, Ending::SendRefused, Ending::RelayGone}) {
    auto [sender, receiver] = store::make_change_channel();
    std::mutex mutex;
    std::vector<std::vector<std::string>> forwarded;
    std::atomic<bool> relay_listening{true};
    RelayChangeQueue queue{[&](std::vector<std::string> names) {
                             std::lock_guard lock(mutex);
                             forwarded.push_back(std::move(names));
                             return ending != Ending::SendRefused;
                           },
                           [&] { return relay_listening.load(); }};
    std::thread loop([receiver = std::move(receiver), queue = std::move(queue)]() mutable {
      relay_change_loop(std::move(receiver), std::move(queue));
    });
    ASSERT_TRUE(sender.send({"sales_orders", "customers"}));
    switch (ending) {
      case Ending::StoreGone:
        sender = store::ChangeSender();
        break;
      case Ending::SendRefused:
        break;
      case Ending::RelayGone:
        relay_listening = false;
        break;
    }
    loop.join();  // returns only because the loop stopped
    EXPECT_EQ(forwarded, (std::vector<std::vector<std::string>>{{"customers", "sales_orders"}}));
  }
}

}  // namespace
}  // namespace tovra::bridge
