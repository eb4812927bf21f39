// The workspace API as the app uses it: every call through the exported
// asynchronous entry, its frame back through the registered post function,
// on real database files. Rows are written by jobs of the test itself, the
// way a row save writes them (inside a store savepoint, marking the table).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/codec/codec.h"
#include "bridge/generated/functions.h"
#include "core/bridge/registry.h"
#include "core/bridge/tests/posted_frames.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/column_refresh.h"
#include "core/store/time_text.h"
#include "include/tovra_bridge.h"
#include "testing/temp_dir.h"

namespace tovra::bridge {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Generous: only a hung call ever waits this long.
constexpr auto kAnswerWait = 30s;

using Ports = tovra::testing::PostedFrames;

int64_t next_port() {
  static std::atomic<int64_t> port{10'000};
  return port++;
}

int32_t id_of(std::string_view name) {
  for (const FunctionInfo& f : kFunctions)
    if (f.name == name) return f.id;
  ADD_FAILURE() << "no bridge function " << name;
  return -1;
}

template <class... T>
Bytes encode(const T&... values) {
  codec::Writer w;
  (codec::write(w, values), ...);
  return Bytes(w.data(), w.data() + w.size());
}

// One answered call: the outcome byte (-1 when no frame came) and the bytes
// after it.
struct Answer {
  int kind = -1;
  Bytes body;

  template <class T>
  T value() const {
    EXPECT_EQ(kind, 0) << error();
    return codec::read_exactly<T>(body.data(), body.size());
  }
  // The text of an error or panic frame; "(success)" for a success.
  std::string error() const {
    if (kind == 0) return "(success)";
    if (kind < 0) return "(no answer)";
    return codec::read_exactly<std::string>(body.data(), body.size());
  }
};

template <class... T>
Answer call(std::string_view function, const T&... arguments) {
  Bytes bytes = encode(arguments...);
  auto capacity = static_cast<int32_t>(bytes.size());
  uint8_t* buffer = tovra_buffer_alloc(capacity);
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  int64_t port = next_port();
  dispatch_async_call(id_of(function), port, buffer, capacity, capacity);
  auto frames = Ports::instance().wait(port, 1);
  if (frames.empty() || frames.front().empty()) return {};
  const Bytes& frame = frames.front();
  return Answer{frame[0], Bytes(frame.begin() + 1, frame.end())};
}

// A watch feed's items as the app decodes them: the table names of each
// TableChanged, "<closed>" for the close-stream frame.
using Events = std::vector<std::vector<std::string>>;
const std::vector<std::string> kClosed = {"<closed>"};

Events events_of(const std::vector<Bytes>& frames) {
  Events events;
  for (const Bytes& frame : frames) {
    if (frame == Bytes{2}) {
      events.push_back(kClosed);
      continue;
    }
    EXPECT_EQ(frame.at(0), 0);
    events.push_back(codec::read_exactly<std::vector<std::string>>(frame.data() + 1, frame.size() - 1));
  }
  return events;
}

std::string not_open(int64_t handle) { return "workspace " + std::to_string(handle) + " is not open"; }

class WorkspaceApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tovra_register_post(&Ports::post); }

  int64_t open_file(const std::string& name, const std::string& company = "company-1") {
    Answer opened = call("open_workspace_store", (dir_.path() / name).string(), company);
    EXPECT_EQ(opened.kind, 0) << opened.error();
    return opened.kind == 0 ? opened.value<int64_t>() : -1;
  }
  int64_t open_memory(const std::string& company = "company-1") {
    Answer opened = call("open_memory_workspace_store", company);
    EXPECT_EQ(opened.kind, 0) << opened.error();
    return opened.kind == 0 ? opened.value<int64_t>() : -1;
  }

  // A row write as the row save makes it: inside a savepoint, the table
  // marked changed; published when the outermost savepoint is released.
  static void write_rows(int64_t handle, std::vector<std::pair<std::string, std::string>> rows) {
    run_on_workspace_thread(
        [handle, rows](WorkspaceRegistry& registry) { insert_rows(*registry.find(handle)->store, rows); });
  }
  static void insert_rows(store::Store& store, const std::vector<std::pair<std::string, std::string>>& rows) {
    auto guard = store::SavepointGuard::begin(store);
    ASSERT_TRUE(guard);
    std::string now = store::now_rfc3339_millis();
    for (const auto& [table, id] : rows) {
      // Only the two fixed tables of this test.
      std::string sql = table == "customers"
                            ? "INSERT INTO customers(id, company_id, created_at, updated_at, name) "
                              "VALUES (?1, ?2, ?3, ?3, ?1)"
                            : "INSERT INTO suppliers(id, company_id, created_at, updated_at, name) "
                              "VALUES (?1, ?2, ?3, ?3, ?1)";
      auto inserted = store.connection().execute(sql, {id, store.company_id(), now});
      ASSERT_TRUE(inserted) << inserted.error().message;
      store::store_mark_table_changed(store, table);
    }
    ASSERT_TRUE(guard->commit());
  }
  static int64_t count(int64_t handle, std::string sql) {
    return run_on_workspace_thread([handle, sql](WorkspaceRegistry& registry) {
      return registry.find(handle)->store->connection().query_int64(sql).value_or(-1);
    });
  }
  static bool has_customer(int64_t handle, const std::string& id) {
    return run_on_workspace_thread([handle, id](WorkspaceRegistry& registry) {
      return registry.find(handle)
                 ->store->connection()
                 .query_int64("SELECT COUNT(*) FROM customers WHERE id = ?1", {id})
                 .value_or(-1) == 1;
    });
  }
  static void set_time_limit(std::chrono::milliseconds limit) {
    run_on_workspace_thread(
        [limit](WorkspaceRegistry& registry) { registry.set_transaction_time_limit(limit); });
  }
  void TearDown() override { set_time_limit(kBridgeTransactionTimeLimit); }

  testing::TempDir dir_;
};

TEST_F(WorkspaceApi, OpenBeginCommitRollBackAndClose) {
  int64_t before = call("open_workspace_count").value<int64_t>();
  int64_t file = open_file("shop.db", "company-file");
  int64_t memory = open_memory("company-memory");
  EXPECT_EQ(memory, file + 1);
  EXPECT_EQ(call("open_workspace_count").value<int64_t>(), before + 2);
  EXPECT_EQ(call("workspace_company_id", file).value<std::string>(), "company-file");
  EXPECT_EQ(call("workspace_company_id", memory).value<std::string>(), "company-memory");

  for (int64_t h : {file, memory}) {
    SCOPED_TRACE(h == file ? "file" : "memory");
    EXPECT_FALSE(call("in_transaction", h).value<bool>());
    int64_t first = call("begin_transaction", h).value<int64_t>();
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(call("in_transaction", h).value<bool>());
    write_rows(h, {{"customers", "kept"}});
    EXPECT_EQ(call("commit_transaction", h, first).kind, 0);
    EXPECT_FALSE(call("in_transaction", h).value<bool>());

    int64_t second = call("begin_transaction", h).value<int64_t>();
    EXPECT_EQ(second, 2);
    write_rows(h, {{"customers", "dropped"}});
    EXPECT_EQ(call("rollback_transaction", h, second).kind, 0);
    EXPECT_TRUE(has_customer(h, "kept"));
    EXPECT_FALSE(has_customer(h, "dropped"));
    EXPECT_EQ(call("commit_transaction", h, second).error(),
              "workspace " + std::to_string(h) + " has no transaction open");
  }

  EXPECT_EQ(call("close_workspace_store", file).kind, 0);
  EXPECT_EQ(call("open_workspace_count").value<int64_t>(), before + 1);
  for (Answer closed : {call("close_workspace_store", file), call("workspace_company_id", file),
                        call("begin_transaction", file), call("set_write_wiring", file, true)})
    EXPECT_EQ(closed.error(), not_open(file));

  // The committed row is on disk; handles are never reused.
  int64_t again = open_file("shop.db", "company-file");
  EXPECT_EQ(again, memory + 1);
  EXPECT_TRUE(has_customer(again, "kept"));
  EXPECT_FALSE(has_customer(again, "dropped"));
  EXPECT_EQ(call("close_workspace_store", again).kind, 0);
  EXPECT_EQ(call("close_workspace_store", memory).kind, 0);
  EXPECT_EQ(call("open_workspace_count").value<int64_t>(), before);

  // open_workspace works on its own connections and answers the summary.
  auto summary = call("open_workspace", (dir_.path() / "shop.db").string()).value<WorkspaceSummary>();
  EXPECT_EQ(summary.schemaVersion, store::SCHEMA_VERSION);
  EXPECT_GT(summary.tableCount, 50);
  EXPECT_EQ(call("open_workspace", (dir_.path() / "missing" / "x.db").string()).kind, 1);
}

TEST_F(WorkspaceApi, WatchHearsEachOutermostCommitOnceAndClosingEndsIt) {
  int64_t h = open_file("watch.db");
  int64_t sink = next_port();
  ASSERT_EQ(call("watch_tables", std::to_string(sink), h).kind, 0);
  EXPECT_EQ(events_of(Ports::instance().wait(sink, 1)), Events{std::vector<std::string>{}});
  EXPECT_EQ(call("watcher_count", h).value<int64_t>(), 1);

  // A write outside a bridge transaction: one event, names sorted, each once.
  write_rows(h, {{"suppliers", "s-1"}, {"customers", "c-1"}, {"customers", "c-2"}});
  EXPECT_EQ(events_of(Ports::instance().wait(sink, 2)).back(),
            (std::vector<std::string>{"customers", "suppliers"}));

  // Rolled back: no event. Committed: one event for all its writes.
  int64_t dropped = call("begin_transaction", h).value<int64_t>();
  write_rows(h, {{"suppliers", "s-2"}});
  ASSERT_EQ(call("rollback_transaction", h, dropped).kind, 0);
  int64_t kept = call("begin_transaction", h).value<int64_t>();
  write_rows(h, {{"customers", "c-3"}});
  write_rows(h, {{"customers", "c-4"}});
  ASSERT_EQ(call("commit_transaction", h, kept).kind, 0);

  // Closing with a transaction open drops its writes unannounced and ends
  // the feed: everything the port received is known once the close frame is
  // there.
  int64_t abandoned = call("begin_transaction", h).value<int64_t>();
  ASSERT_GT(abandoned, kept);
  write_rows(h, {{"suppliers", "s-3"}});
  ASSERT_EQ(call("close_workspace_store", h).kind, 0);
  EXPECT_EQ(events_of(Ports::instance().wait(sink, 4)),
            (Events{{}, {"customers", "suppliers"}, {"customers"}, kClosed}));

  int64_t again = open_file("watch.db");
  EXPECT_EQ(count(again, "SELECT COUNT(*) FROM suppliers"), 1);
  EXPECT_EQ(count(again, "SELECT COUNT(*) FROM customers"), 4);
  EXPECT_EQ(call("close_workspace_store", again).kind, 0);
}

// A till's command on the hub arrives while the app holds a transaction: it
// waits, runs outside that transaction, and the app's rollback leaves it be.
TEST_F(WorkspaceApi, ATillWriteWaitsForTheAppTransactionAndSurvivesItsRollback) {
  int64_t h = open_file("till.db");
  int64_t id = call("begin_transaction", h).value<int64_t>();
  write_rows(h, {{"customers", "app"}});

  auto till = std::async(std::launch::async, [h] {
    return run_external_write(h, [h](WorkspaceRegistry& registry) {
      store::Store& store = *registry.find(h)->store;
      bool inside_app_transaction = store.connection().in_transaction();
      insert_rows(store, {{"customers", "till"}});
      return inside_app_transaction;
    });
  });
  WorkspaceThread& thread = start_workspace_thread();
  for (int i = 0; i < 3000 && thread.held_jobs() == 0; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(thread.held_jobs(), 1u);
  EXPECT_FALSE(has_customer(h, "till"));  // other jobs still run meanwhile

  ASSERT_EQ(call("rollback_transaction", h, id).kind, 0);
  ASSERT_EQ(till.wait_for(kAnswerWait), std::future_status::ready);
  EXPECT_FALSE(till.get());
  EXPECT_TRUE(has_customer(h, "till"));
  EXPECT_FALSE(has_customer(h, "app"));
  EXPECT_EQ(call("close_workspace_store", h).kind, 0);
}

// A bridge transaction the app leaves open past the time limit is rolled
// back, which lets the held till write through; the late commit is refused
// in so many words, a late rollback finds its work done.
TEST_F(WorkspaceApi, ATransactionLeftOpenPastItsLimitIsRolledBack) {
  set_time_limit(200ms);
  int64_t h = open_file("expired.db");
  int64_t sink = next_port();
  ASSERT_EQ(call("watch_tables", std::to_string(sink), h).kind, 0);
  std::string hs = std::to_string(h);

  for (bool late_commit : {true, false}) {
    SCOPED_TRACE(late_commit ? "late commit" : "late rollback");
    int64_t id = call("begin_transaction", h).value<int64_t>();
    std::string app_row = "app-" + std::to_string(id);
    std::string till_row = "till-" + std::to_string(id);
    write_rows(h, {{"suppliers", app_row}});
    // Nothing but the limit ends the app's transaction here.
    auto till = std::async(std::launch::async, [h, till_row] {
      run_external_write(h, [h, till_row](WorkspaceRegistry& registry) {
        insert_rows(*registry.find(h)->store, {{"customers", till_row}});
      });
    });
    ASSERT_EQ(till.wait_for(kAnswerWait), std::future_status::ready);
    EXPECT_FALSE(call("in_transaction", h).value<bool>());
    EXPECT_TRUE(has_customer(h, till_row));
    // Until the app ends it, its writes still belong to the expired
    // transaction: saved on their own they would land without the rest.
    Answer orphan =
        call("save_row", h, std::string("suppliers"), std::string(R"({"id":"orphan"})"), WriteKind::business);
    EXPECT_EQ(orphan.error(),
              "TRANSACTION_EXPIRED: transaction " + std::to_string(id) + " on workspace " + hs +
                  " was rolled back because it stayed open too long; this write was not saved. "
                  "End the transaction and do the work again.");

    Answer late = late_commit ? call("commit_transaction", h, id) : call("rollback_transaction", h, id);
    if (late_commit) {
      EXPECT_EQ(late.error(), "TRANSACTION_EXPIRED: transaction " + std::to_string(id) + " on workspace " +
                                  hs +
                                  " stayed open longer than 200 ms and was rolled back; none of its changes "
                                  "were saved. Do the work again.");
    } else {
      EXPECT_EQ(late.kind, 0) << late.error();
    }
    // Answered once; afterwards it is an unknown transaction like any other.
    EXPECT_EQ(call("commit_transaction", h, id).error(), "workspace " + hs + " has no transaction open");
    EXPECT_EQ(count(h, "SELECT COUNT(*) FROM suppliers"), 0);
  }

  // A transaction ended in time is not touched by its expired timer.
  set_time_limit(kBridgeTransactionTimeLimit);
  int64_t id = call("begin_transaction", h).value<int64_t>();
  write_rows(h, {{"suppliers", "in-time"}});
  ASSERT_EQ(call("commit_transaction", h, id).kind, 0);
  ASSERT_EQ(call("close_workspace_store", h).kind, 0);
  // The feed heard the two till writes and the commit in time, nothing of
  // the expired transactions.
  EXPECT_EQ(events_of(Ports::instance().wait(sink, 5)),
            (Events{{}, {"customers"}, {"customers"}, {"suppliers"}, kClosed}));
}

TEST_F(WorkspaceApi, WriteWiringAndActivityContext) {
  int64_t h = open_file("wiring.db");
  run_on_workspace_thread([h](WorkspaceRegistry& registry) {
    std::vector<std::string> tables = {"customers", "products"};
    ASSERT_TRUE(store::enqueue_column_refresh(*registry.find(h)->store, tables));
  });
  auto waiting = [h] { return count(h, "SELECT COUNT(*) FROM sync_column_refresh"); };
  auto lan_terminal = [h] {
    return run_on_workspace_thread(
        [h](WorkspaceRegistry& registry) { return registry.find(h)->lan_terminal; });
  };
  ASSERT_EQ(call("set_write_wiring", h, false).kind, 0);
  EXPECT_FALSE(lan_terminal());
  EXPECT_EQ(waiting(), 2);
  ASSERT_EQ(call("set_write_wiring", h, true).kind, 0);
  EXPECT_TRUE(lan_terminal());
  EXPECT_EQ(waiting(), 0);

  // Audit rows older than 90 days go when a user signs in outside a bridge
  // transaction.
  run_on_workspace_thread([h](WorkspaceRegistry& registry) {
    store::Store& store = *registry.find(h)->store;
    auto now = store::now_utc();
    for (auto [id, age] :
         {std::pair{"old", std::chrono::hours(24 * 91)}, std::pair{"recent", std::chrono::hours(24)}}) {
      std::string at = store::rfc3339_millis_text(now - age);
      ASSERT_TRUE(store.connection().execute(
          "INSERT INTO audit_logs(id, company_id, created_at, updated_at, actor, action, entity, entity_id) "
          "VALUES (?1, ?2, ?3, ?3, 'a', 'update', 'customers', 'c')",
          {std::string(id), store.company_id(), at}));
    }
  });
  auto audit_rows = [h] { return count(h, "SELECT COUNT(*) FROM audit_logs"); };
  using Text = std::optional<std::string>;
  // No user: nothing pruned; blank texts become absent, others stay as sent.
  ASSERT_EQ(
      call("set_activity_context", h, Text("  "), Text("Amina"), Text(), Text(" Till 1 "), Text("")).kind, 0);
  EXPECT_EQ(audit_rows(), 2);
  auto context = run_on_workspace_thread(
      [h](WorkspaceRegistry& registry) { return registry.find(h)->store->activity().context; });
  EXPECT_EQ(context.user_id, std::nullopt);
  EXPECT_EQ(context.user_name, "Amina");
  EXPECT_EQ(context.device_name, " Till 1 ");
  EXPECT_EQ(context.terminal_name, std::nullopt);

  // Inside a bridge transaction: not pruned either.
  int64_t id = call("begin_transaction", h).value<int64_t>();
  ASSERT_EQ(call("set_activity_context", h, Text("u-1"), Text(), Text(), Text(), Text()).kind, 0);
  EXPECT_EQ(audit_rows(), 2);
  ASSERT_EQ(call("commit_transaction", h, id).kind, 0);

  ASSERT_EQ(call("set_activity_context", h, Text("u-1"), Text(), Text(), Text(), Text()).kind, 0);
  EXPECT_EQ(audit_rows(), 1);
  EXPECT_EQ(count(h, "SELECT COUNT(*) FROM audit_logs WHERE id = 'recent'"), 1);
  ASSERT_EQ(call("close_workspace_store", h).kind, 0);
}

// Eight threads on four workspaces at once: on each workspace an app thread
// runs bridge transactions (committing every other one) and reads, while a
// till thread sends outside writes. Every call is answered, no write is lost
// and none lands in a transaction that is rolled back.
TEST_F(WorkspaceApi, EightThreadsOnFourWorkspaces) {
  constexpr int kWorkspaces = 4;
  constexpr int kRounds = 40;
  std::vector<int64_t> handles;
  for (int i = 0; i < kWorkspaces; ++i) {
    handles.push_back(open_file("w" + std::to_string(i) + ".db", "company-" + std::to_string(i)));
    // Durability is not what this test is about: spare the disk a sync per write.
    run_on_workspace_thread([h = handles.back()](WorkspaceRegistry& registry) {
      ASSERT_TRUE(registry.find(h)->store->connection().exec("PRAGMA synchronous = OFF"));
    });
  }

  std::atomic<int> failures{0};
  std::vector<std::string> failure_texts;
  std::mutex failure_mutex;
  auto fail = [&](std::string text) {
    ++failures;
    std::lock_guard lock(failure_mutex);
    if (failure_texts.size() < 10) failure_texts.push_back(std::move(text));
  };

  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkspaces; ++w) {
    int64_t h = handles[static_cast<size_t>(w)];
    threads.emplace_back([&, h, w] {
      for (int k = 0; k < kRounds; ++k) {
        Answer begun = call("begin_transaction", h);
        if (begun.kind != 0) {
          fail("begin: " + begun.error());
          continue;
        }
        int64_t id = begun.value<int64_t>();
        write_rows(h, {{"customers", "app-" + std::to_string(k)}});
        Answer inside = call("in_transaction", h);
        if (inside.kind != 0 || !inside.value<bool>()) fail("in_transaction: " + inside.error());
        Answer company = call("workspace_company_id", h);
        if (company.kind != 0 || company.value<std::string>() != "company-" + std::to_string(w))
          fail("company: " + company.error());
        Answer ended = call(k % 2 == 0 ? "commit_transaction" : "rollback_transaction", h, id);
        if (ended.kind != 0) fail("end: " + ended.error());
      }
    });
    threads.emplace_back([&, h] {
      for (int k = 0; k < kRounds; ++k) {
        auto till = std::async(std::launch::async, [h, k] {
          run_external_write(h, [h, k](WorkspaceRegistry& registry) {
            insert_rows(*registry.find(h)->store, {{"customers", "till-" + std::to_string(k)}});
          });
        });
        if (till.wait_for(kAnswerWait) != std::future_status::ready) {
          fail("a till write was not answered");
          return;
        }
        till.get();
        Answer read = call("watcher_count", h);
        if (read.kind != 0) fail("read: " + read.error());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0) << (failure_texts.empty() ? "" : failure_texts.front());
  for (int64_t h : handles) {
    EXPECT_EQ(count(h, "SELECT COUNT(*) FROM customers WHERE id LIKE 'till-%'"), kRounds);
    EXPECT_EQ(count(h, "SELECT COUNT(*) FROM customers WHERE id LIKE 'app-%'"), kRounds / 2);
    EXPECT_EQ(count(h,
                    "SELECT COUNT(*) FROM customers WHERE id LIKE 'app-%' AND "
                    "CAST(substr(id, 5) AS INTEGER) % 2 = 1"),
              0);
    EXPECT_FALSE(call("in_transaction", h).value<bool>());
    EXPECT_EQ(call("close_workspace_store", h).kind, 0);
  }
}

}  // namespace
}  // namespace tovra::bridge
