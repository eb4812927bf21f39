#pragma once
// The workspace registry: every open workspace of the process, by handle, and
// the registry's own jobs and bridge functions.
//
// The registry lives on the workspace thread (workspace_thread.h) and is
// reached only through jobs; nothing here takes a lock. The `registry_*`
// functions are the work of those jobs: they run on the workspace thread with
// the registry handed in. The bridge functions further down run on the
// caller's thread, check their arguments there and send one job each.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/generated/api.h"
#include "core/bridge/result.h"
#include "core/bridge/stream_sink.h"
#include "core/store/store.h"

namespace tovra::bridge {

// The stop flag of one table watch, shared by its thread and the workspace's
// watcher list; a watch is identified by this flag.
using WatchStopFlag = std::shared_ptr<std::atomic<bool>>;

// The refusal that holders of a workspace outside the registry see once the
// workspace is closed.
inline constexpr std::string_view kWorkspaceClosedText = "This workspace was closed.";

// How long the app may hold a bridge transaction open before the workspace
// rolls it back (WorkspaceRegistry::set_transaction_time_limit changes it).
inline constexpr std::chrono::milliseconds kBridgeTransactionTimeLimit{60'000};

// Cancels a scheduled piece of registry work when dropped (or cancelled).
class ScheduledWork {
 public:
  ScheduledWork() = default;
  explicit ScheduledWork(std::move_only_function<void()> cancel) : cancel_(std::move(cancel)) {}
  ScheduledWork(ScheduledWork&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  ScheduledWork& operator=(ScheduledWork&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  ~ScheduledWork() { cancel(); }
  void cancel() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::move_only_function<void()> cancel_;
};

// The bridge transaction that the app holds open on a workspace: a store
// savepoint that rolls back when dropped, so closing the workspace (or the end
// of the job loop) abandons it. Its time limit is cancelled with it.
struct OpenTransaction {
  std::int64_t id = 0;
  store::SavepointGuard savepoint;
  ScheduledWork expiry;
};

// The terminal-hub configuration of a standalone till: this device acts as
// the terminal hub under this identity and terminal name.
struct TerminalHubConfiguration {
  std::string hub_identity;
  std::string terminal_name;
};

struct OpenWorkspace {
  // The store; single-thread shared (deferred work takes a reference along).
  std::shared_ptr<store::Store> store;
  // Read by holders of the workspace outside the registry: none while open,
  // kWorkspaceClosedText once closed.
  std::shared_ptr<std::optional<std::string>> shared_state = std::make_shared<std::optional<std::string>>();
  // The stop flags of the workspace's table watches.
  std::vector<WatchStopFlag> watchers;
  // The last transaction id handed out (ids run 1, 2, 3, ...).
  std::int64_t transaction_counter = 0;
  // Sales order ids recorded as till sales while the transaction is open; the
  // commit checks that each was saved.
  std::vector<std::string> terminal_sale_ids;
  // The sale origin last recorded in the open transaction; cleared with the
  // till sales when the transaction ends.
  std::optional<nlohmann::json> recorded_sale_origin;
  // The terminal jobs' state between calls: the hub configuration, the
  // prepared origin and its marker (the hub schema version that goes with
  // it; reset when a bridge transaction ends).
  std::optional<TerminalHubConfiguration> terminal_hub;
  std::optional<nlohmann::json> prepared_origin;
  std::optional<std::int64_t> prepared_origin_marker;
  // Who is working on which device: none until set_activity_context.
  std::optional<store::ActivityContext> activity_context;
  // This device writes as a LAN terminal of a hub.
  bool lan_terminal = false;
  // The id of the bridge transaction that the workspace rolled back because
  // it outlived its time limit, until the app ends it: its commit is refused
  // with kTransactionExpiredCode, its rollback has nothing left to do.
  std::optional<std::int64_t> expired_transaction_id;
  // Declared after the store so that it is dropped (rolled back) first.
  std::optional<OpenTransaction> transaction;

  explicit OpenWorkspace(store::Store opened) : store(std::make_shared<store::Store>(std::move(opened))) {}
};

class WorkspaceRegistry;

// Runs `work` on the registry's thread once `delay` has passed, unless the
// answered ScheduledWork is dropped or cancelled first.
using RegistryWork = std::function<void(WorkspaceRegistry&)>;
using RegistryScheduler = std::function<ScheduledWork(std::chrono::milliseconds delay, RegistryWork work)>;

class WorkspaceRegistry {
 public:
  WorkspaceRegistry() = default;
  WorkspaceRegistry(const WorkspaceRegistry&) = delete;
  WorkspaceRegistry& operator=(const WorkspaceRegistry&) = delete;

  // Installed by the thread that owns the registry; without one, nothing is
  // scheduled (bridge transactions then have no time limit).
  void set_scheduler(RegistryScheduler scheduler) { scheduler_ = std::move(scheduler); }
  ScheduledWork schedule(std::chrono::milliseconds delay, RegistryWork work);

  // How long a bridge transaction may stay open; applies to transactions
  // begun afterwards.
  void set_transaction_time_limit(std::chrono::milliseconds limit) { transaction_time_limit_ = limit; }
  std::chrono::milliseconds transaction_time_limit() const { return transaction_time_limit_; }

  // Enters the store under the next handle (1, 2, 3, ...) and returns it.
  std::int64_t insert(store::Store opened);
  // The open workspace, or the error "workspace <handle> is not open".
  Result<OpenWorkspace*> lookup(std::int64_t handle);
  OpenWorkspace* find(std::int64_t handle);
  // Removes the entry, dropping its transaction (rolled back) and its store.
  bool erase(std::int64_t handle);
  std::size_t size() const { return workspaces_.size(); }
  // True while the workspace is open and the app holds a bridge transaction.
  bool has_open_transaction(std::int64_t handle) const;

 private:
  std::unordered_map<std::int64_t, OpenWorkspace> workspaces_;
  std::int64_t last_handle_ = 0;
  RegistryScheduler scheduler_;
  std::chrono::milliseconds transaction_time_limit_ = kBridgeTransactionTimeLimit;
};

// Enters a built store as a fresh OpenWorkspace under the next handle.
std::int64_t register_open_workspace(WorkspaceRegistry& registry, store::Store opened);

// "workspace <handle> is not open"
Error workspace_not_open(std::int64_t handle);

// The code that starts the refusal of a commit whose transaction the
// workspace rolled back after its time limit.
inline constexpr std::string_view kTransactionExpiredCode = "TRANSACTION_EXPIRED";

// ---- Registry jobs (run on the workspace thread)

// store_open on the path, then store_new; the error is the store's text.
Result<std::int64_t> registry_open_store(WorkspaceRegistry& registry, const std::string& path,
                                         std::string company_id);
Result<std::int64_t> registry_open_memory_store(WorkspaceRegistry& registry, std::string company_id);
// Marks the workspace closed for outside holders and removes it: an open
// bridge transaction is rolled back, the store (and its watchers' senders)
// dropped, so the workspace's watch threads end.
Result<void> registry_close_store(WorkspaceRegistry& registry, std::int64_t handle);

// Refuses a second transaction; otherwise raises the counter (also when the
// savepoint then fails to open) and opens the transaction's savepoint.
Result<std::int64_t> registry_begin_transaction(WorkspaceRegistry& registry, std::int64_t handle);
// Commit (true) or roll back the transaction with this id. A commit whose
// recorded till sales are not all saved rolls back and fails with
// "TERMINAL_SALE_TRANSACTION_INCOMPLETE".
Result<void> registry_end_transaction(WorkspaceRegistry& registry, std::int64_t handle,
                                      std::int64_t transaction_id, bool commit);
Result<bool> registry_in_transaction(WorkspaceRegistry& registry, std::int64_t handle);
// Rolls back the transaction with this id when it is still open (its time
// limit has passed) and remembers the id for the app's late commit. Answers
// whether it rolled back. Run by the transaction's scheduled expiry.
bool registry_expire_transaction(WorkspaceRegistry& registry, std::int64_t handle, std::int64_t transaction_id);
// Stores the context; when it names a user and no bridge transaction is
// open, also prunes the audit log (a failure there is ignored).
Result<void> registry_set_activity_context(WorkspaceRegistry& registry, std::int64_t handle,
                                           store::ActivityContext context);
// Stores the LAN-terminal flag; a LAN terminal takes its columns from the
// hub, so the column refreshes waiting in the store are dropped.
Result<void> registry_set_write_wiring(WorkspaceRegistry& registry, std::int64_t handle, bool lan_terminal);

// Adds a change watcher to the store and records its stop flag.
Result<store::ChangeReceiver> registry_add_watch(WorkspaceRegistry& registry, std::int64_t handle,
                                                 const WatchStopFlag& stop);
// Takes the watch with this stop flag out of the workspace's list.
Result<void> registry_remove_watch(WorkspaceRegistry& registry, std::int64_t handle,
                                   const WatchStopFlag& stop);
// Raises every stop flag of the workspace, forgets them, answers how many.
Result<std::int64_t> registry_stop_watching(WorkspaceRegistry& registry, std::int64_t handle);
Result<std::int64_t> registry_watcher_count(WorkspaceRegistry& registry, std::int64_t handle);
Result<std::string> registry_company_id(WorkspaceRegistry& registry, std::int64_t handle);
std::int64_t registry_open_workspace_count(const WorkspaceRegistry& registry);

// ---- Argument checks made before a job is sent

// JSON text holding one object; else the parser's message or
// "a row must be a JSON object".
Result<nlohmann::json> parse_row_json(const std::string& text);
// JSON text holding an array of objects; else the parser's message,
// "rows must be a JSON array" or "a row must be a JSON object".
Result<std::vector<nlohmann::json>> parse_rows_json(const std::string& text);
// Any valid JSON text; else the parser's message.
Result<nlohmann::json> parse_json_text(const std::string& text);
// Blank (empty or only Unicode white space) texts become absent; others are
// kept as they are, untrimmed.
store::ActivityContext activity_context_from(std::optional<std::string> user_id,
                                             std::optional<std::string> user_name,
                                             std::optional<std::string> device_id,
                                             std::optional<std::string> device_name,
                                             std::optional<std::string> terminal_name);

// ---- Bridge functions of the registry (run on the caller's thread)
// Declared by the generated bridge table (bridge/generated/api.h); a feed
// started by watch_tables sends an empty TableChanged first, then one per
// completed write, until stop_watching, the close of the workspace or a
// refused post, and the sink closes when the feed ends.
using api::open_workspace_store;
using api::open_memory_workspace_store;
using api::close_workspace_store;
using api::begin_transaction;
using api::commit_transaction;
using api::rollback_transaction;
using api::in_transaction;
using api::open_workspace_count;
using api::watcher_count;
using api::workspace_company_id;
using api::stop_watching;
using api::watch_tables;
using api::set_activity_context;
using api::set_write_wiring;
using api::open_workspace;

// How the LAN hub reaches its own workspace (called on the hub's threads).
class HubWorkspaceAccess {
 public:
  explicit HubWorkspaceAccess(std::int64_t handle) : handle_(handle) {}
  std::int64_t handle() const { return handle_; }

  bool is_workspace_open() const;
  // None when the job fails (for instance the workspace is not open).
  std::optional<std::string> workspace_company() const;
  // The company's pending mutations, or the error's text.
  std::expected<std::int64_t, std::string> pending_change_count() const;

 private:
  std::int64_t handle_;
};

}  // namespace tovra::bridge
