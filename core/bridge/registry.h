#pragma once
// The workspace registry: every open workspace of the process, by handle, and
// the registry's own jobs and bridge functions. An open workspace's state is
// open_workspace.h.
//
// The registry lives on the workspace thread (workspace_thread.h) and is
// reached only through jobs; nothing here takes a lock. The one part of an
// open workspace that other threads touch is its reader pool (readers.h),
// which a read's turn hands out and which locks for itself (workspace_read.h).
// The `registry_*` functions are the work of those jobs: they run on the
// workspace thread with the registry handed in. The bridge functions further
// down run on the caller's thread, check their arguments there and send one
// job each.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "bridge/generated/api.h"
#include "core/bridge/open_workspace.h"
#include "core/bridge/result.h"
#include "core/bridge/scheduled_work.h"
#include "core/bridge/stream_sink.h"
#include "core/store/store.h"

namespace tovra::bridge {

// How long the app may hold a bridge transaction open before the workspace
// rolls it back (WorkspaceRegistry::set_transaction_time_limit changes it).
inline constexpr std::chrono::milliseconds kBridgeTransactionTimeLimit{60'000};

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
// dropped, so the workspace's watch threads end. Reads running on its readers
// are cut short and the readers closed before the store. close_workspace_store
// then waits, off the workspace thread, until the watch threads have ended.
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

}  // namespace tovra::bridge
