#include "core/bridge/registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "bridge/generated/records.h"
#include "core/bridge/argument_checks.h"
#include "core/bridge/watch.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/audit_prune.h"
#include "core/store/column_refresh.h"
#include "core/store/time_text.h"

namespace tovra::bridge {

Error workspace_not_open(std::int64_t handle) {
  return Error(store::list_query::workspace_not_open_text(handle));
}

// ---- WorkspaceRegistry

std::int64_t WorkspaceRegistry::insert(store::Store opened) {
  std::int64_t handle = ++last_handle_;
  auto [entry, inserted] = workspaces_.emplace(handle, std::move(opened));
  entry->second.list_instances.emplace(static_cast<std::uint64_t>(handle));
  return handle;
}

OpenWorkspace* WorkspaceRegistry::find(std::int64_t handle) {
  auto it = workspaces_.find(handle);
  return it == workspaces_.end() ? nullptr : &it->second;
}

Result<OpenWorkspace*> WorkspaceRegistry::lookup(std::int64_t handle) {
  OpenWorkspace* workspace = find(handle);
  if (workspace == nullptr) return std::unexpected(workspace_not_open(handle));
  return workspace;
}

bool WorkspaceRegistry::erase(std::int64_t handle) { return workspaces_.erase(handle) > 0; }

ScheduledWork WorkspaceRegistry::schedule(std::chrono::milliseconds delay, RegistryWork work) {
  if (!scheduler_) return {};
  return scheduler_(delay, std::move(work));
}

std::int64_t register_open_workspace(WorkspaceRegistry& registry, store::Store opened) {
  return registry.insert(std::move(opened));
}

bool WorkspaceRegistry::has_open_transaction(std::int64_t handle) const {
  auto it = workspaces_.find(handle);
  return it != workspaces_.end() && it->second.transaction.has_value();
}

// ---- Registry jobs

Result<std::int64_t> registry_open_store(WorkspaceRegistry& registry, const std::string& path,
                                         std::string company_id) {
  auto connection = store::store_open(path);
  if (!connection) return std::unexpected(Error(connection.error()));
  return register_open_workspace(registry, store::store_new(std::move(*connection), std::move(company_id)));
}

Result<std::int64_t> registry_open_memory_store(WorkspaceRegistry& registry, std::string company_id) {
  auto opened = store::store_open_in_memory(std::move(company_id));
  if (!opened) return std::unexpected(Error(opened.error()));
  return register_open_workspace(registry, std::move(*opened));
}

Result<void> registry_close_store(WorkspaceRegistry& registry, std::int64_t handle) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  OpenWorkspace& open = **workspace;
  *open.shared_state = std::string(kWorkspaceClosedText);
  // The store's senders go with it, which ends the watch threads; raising
  // their flags as well ends them even while deferred work still holds the
  // store.
  for (const WatchStopFlag& stop : open.watchers) stop->store(true);
  // The transaction's writes are undone before the store goes, and its
  // changed tables are dropped unannounced. The workspace closes even when
  // the rollback fails; the failure is the answer.
  Result<void> answer;
  if (open.transaction) {
    OpenTransaction abandoned = std::move(*open.transaction);
    open.transaction.reset();
    abandoned.expiry.cancel();
    auto rolled_back = abandoned.savepoint.rollback();
    if (!rolled_back) answer = std::unexpected(Error(rolled_back.error()));
  }
  registry.erase(handle);
  return answer;
}

Result<std::int64_t> registry_begin_transaction(WorkspaceRegistry& registry, std::int64_t handle) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  OpenWorkspace& open = **workspace;
  if (open.transaction) {
    return std::unexpected(Error(fmt::format(
        "workspace {} already has a transaction open; finish it before beginning another", handle)));
  }
  // The id is used up even when the savepoint then fails to open.
  std::int64_t id = ++open.transaction_counter;
  open.expired_transaction_id.reset();
  auto savepoint = store::SavepointGuard::begin(*open.store);
  if (!savepoint) return std::unexpected(Error(savepoint.error()));
  // A transaction the app never ends would hold back every write from
  // outside the app (till commands, pulled pages) for good: past its time
  // limit the workspace rolls it back.
  ScheduledWork expiry = registry.schedule(
      registry.transaction_time_limit(),
      [handle, id](WorkspaceRegistry& r) { (void)registry_expire_transaction(r, handle, id); });
  open.transaction.emplace(OpenTransaction{id, std::move(*savepoint), std::move(expiry)});
  return id;
}

namespace {

// "60 seconds", or "200 ms" for a limit that is not whole seconds.
std::string limit_text(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) {
    auto seconds = limit.count() / 1000;
    return fmt::format("{} second{}", seconds, seconds == 1 ? "" : "s");
  }
  return fmt::format("{} ms", limit.count());
}

}  // namespace

Result<void> registry_end_transaction(WorkspaceRegistry& registry, std::int64_t handle,
                                      std::int64_t transaction_id, bool commit) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  OpenWorkspace& open = **workspace;
  if (!open.transaction && open.expired_transaction_id == transaction_id) {
    // The workspace already rolled this one back: a rollback finds its work
    // done, a commit must not pass for saved.
    open.expired_transaction_id.reset();
    if (!commit) return {};
    return std::unexpected(Error(fmt::format(
        "{}: transaction {} on workspace {} stayed open longer than {} and was rolled back; none of its "
        "changes were saved. Do the work again.",
        kTransactionExpiredCode, transaction_id, handle, limit_text(registry.transaction_time_limit()))));
  }
  if (!open.transaction)
    return std::unexpected(Error(fmt::format("workspace {} has no transaction open", handle)));
  if (open.transaction->id != transaction_id) {
    return std::unexpected(
        Error(fmt::format("transaction {} is not the one open on workspace {}", transaction_id, handle)));
  }
  // From here on the transaction is over in the entry, whatever happens; a
  // savepoint left open by a failed finish rolls back when `ending` goes.
  OpenTransaction ending = std::move(*open.transaction);
  open.transaction.reset();
  ending.expiry.cancel();
  auto finished = commit ? ending.savepoint.commit() : ending.savepoint.rollback();
  if (!finished) return std::unexpected(Error(finished.error()));
  return {};
}

Result<bool> registry_in_transaction(WorkspaceRegistry& registry, std::int64_t handle) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  return (*workspace)->transaction.has_value();
}

bool registry_expire_transaction(WorkspaceRegistry& registry, std::int64_t handle,
                                 std::int64_t transaction_id) {
  OpenWorkspace* open = registry.find(handle);
  if (open == nullptr || !open->transaction || open->transaction->id != transaction_id) return false;
  // Ended exactly as a rollback by the app would end it. Should the rollback
  // itself fail, dropping the guard tries again.
  (void)registry_end_transaction(registry, handle, transaction_id, false);
  open->expired_transaction_id = transaction_id;
  return true;
}

Result<void> registry_set_activity_context(WorkspaceRegistry& registry, std::int64_t handle,
                                           store::ActivityContext context) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  OpenWorkspace& open = **workspace;
  bool names_user = context.user_id.has_value();
  open.store->activity().context = std::move(context);
  // Sign-in is the moment to trim the audit log, but never inside the app's
  // transaction, whose rollback would bring the rows back.
  if (!names_user || open.transaction) return {};
  (void)store::prune_audit_logs(*open.store, store::now_utc());
  return {};
}

Result<void> registry_set_write_wiring(WorkspaceRegistry& registry, std::int64_t handle, bool lan_terminal) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  OpenWorkspace& open = **workspace;
  open.lan_terminal = lan_terminal;
  if (!lan_terminal) return {};
  auto waiting = store::list_column_refresh_tables(*open.store);
  if (!waiting) return std::unexpected(Error(waiting.error()));
  auto cleared = store::clear_column_refresh(*open.store, *waiting);
  if (!cleared) return std::unexpected(Error(cleared.error()));
  return {};
}

Result<store::ChangeReceiver> registry_add_watch(WorkspaceRegistry& registry, std::int64_t handle,
                                                 const WatchStopFlag& stop) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  store::ChangeReceiver receiver = store::store_add_change_watcher(*(*workspace)->store);
  (*workspace)->watchers.push_back(stop);
  return receiver;
}

Result<void> registry_remove_watch(WorkspaceRegistry& registry, std::int64_t handle,
                                   const WatchStopFlag& stop) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  std::erase((*workspace)->watchers, stop);
  return {};
}

Result<std::int64_t> registry_stop_watching(WorkspaceRegistry& registry, std::int64_t handle) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  std::vector<WatchStopFlag> watchers = std::exchange((*workspace)->watchers, {});
  for (const WatchStopFlag& stop : watchers) stop->store(true);
  return static_cast<std::int64_t>(watchers.size());
}

Result<std::int64_t> registry_watcher_count(WorkspaceRegistry& registry, std::int64_t handle) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  return static_cast<std::int64_t>(store::store_change_watcher_count(*(*workspace)->store));
}

Result<std::string> registry_company_id(WorkspaceRegistry& registry, std::int64_t handle) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  return (*workspace)->store->company_id();
}

std::int64_t registry_open_workspace_count(const WorkspaceRegistry& registry) {
  return static_cast<std::int64_t>(registry.size());
}

// ---- Bridge functions

Result<std::int64_t> api::open_workspace_store(std::string path, std::string company_id) {
  return run_on_workspace_thread(
      [path = std::move(path), company_id = std::move(company_id)](WorkspaceRegistry& registry) mutable {
        return registry_open_store(registry, path, std::move(company_id));
      });
}

Result<std::int64_t> api::open_memory_workspace_store(std::string company_id) {
  return run_on_workspace_thread([company_id = std::move(company_id)](WorkspaceRegistry& registry) mutable {
    return registry_open_memory_store(registry, std::move(company_id));
  });
}

// Answers once the workspace's watches are quiet: the close job ends their
// feeds, and each watch thread then needs the workspace thread once more, so
// the wait is here, on the caller's thread.
Result<void> api::close_workspace_store(std::int64_t handle) {
  std::shared_ptr<WatchLeases> watches;
  auto closed = run_on_workspace_thread([handle, &watches](WorkspaceRegistry& registry) {
    if (OpenWorkspace* open = registry.find(handle)) watches = open->watch_leases;
    return registry_close_store(registry, handle);
  });
  if (watches) watches->wait_until_released();
  return closed;
}

Result<std::int64_t> api::begin_transaction(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry_begin_transaction(registry, handle); });
}

Result<void> api::commit_transaction(std::int64_t handle, std::int64_t transaction_id) {
  return run_on_workspace_thread([handle, transaction_id](WorkspaceRegistry& registry) {
    return registry_end_transaction(registry, handle, transaction_id, true);
  });
}

Result<void> api::rollback_transaction(std::int64_t handle, std::int64_t transaction_id) {
  return run_on_workspace_thread([handle, transaction_id](WorkspaceRegistry& registry) {
    return registry_end_transaction(registry, handle, transaction_id, false);
  });
}

Result<bool> api::in_transaction(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry_in_transaction(registry, handle); });
}

std::int64_t api::open_workspace_count() {
  return run_on_workspace_thread(
      [](WorkspaceRegistry& registry) { return registry_open_workspace_count(registry); });
}

Result<std::int64_t> api::watcher_count(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry_watcher_count(registry, handle); });
}

Result<std::string> api::workspace_company_id(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry_company_id(registry, handle); });
}

Result<std::int64_t> api::stop_watching(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry_stop_watching(registry, handle); });
}

Result<void> api::watch_tables(std::shared_ptr<StreamSink> sink, std::int64_t handle) {
  WorkspaceThread& thread = start_workspace_thread();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto remove_watch = [&] {
    return run_on(thread, [handle, stop](WorkspaceRegistry& registry) {
      return registry_remove_watch(registry, handle, stop);
    });
  };

  // The lease is taken with the registration, in the same job, so that a
  // close queued behind it waits for this watch.
  WatchLeases::Lease lease;
  auto receiver = run_on(thread, [handle, stop, &lease](WorkspaceRegistry& registry) {
    auto added = registry_add_watch(registry, handle, stop);
    if (added) lease = WatchLeases::take(registry.find(handle)->watch_leases);
    return added;
  });
  if (!receiver) return std::unexpected(receiver.error());

  // The registration event: tells the app that the feed is live.
  if (!sink->add(TableChanged{})) {
    auto removed = remove_watch();
    sink.reset();  // its close frame, before the lease goes
    return removed;
  }

  auto started = spawn_watch_thread(std::move(*receiver), stop, std::move(sink), handle,
                                    thread.shared_from_this(), std::move(lease));
  if (!started) {
    (void)remove_watch();
    return std::unexpected(Error(started.error()));
  }
  return {};
}

Result<void> api::set_activity_context(std::int64_t handle, std::optional<std::string> user_id,
                                       std::optional<std::string> user_name,
                                       std::optional<std::string> device_id,
                                       std::optional<std::string> device_name,
                                       std::optional<std::string> terminal_name) {
  store::ActivityContext context =
      activity_context_from(std::move(user_id), std::move(user_name), std::move(device_id),
                            std::move(device_name), std::move(terminal_name));
  return run_on_workspace_thread([handle, context = std::move(context)](WorkspaceRegistry& registry) mutable {
    return registry_set_activity_context(registry, handle, std::move(context));
  });
}

Result<void> api::set_write_wiring(std::int64_t handle, bool lan_terminal) {
  return run_on_workspace_thread([handle, lan_terminal](WorkspaceRegistry& registry) {
    return registry_set_write_wiring(registry, handle, lan_terminal);
  });
}

// Opens, creates or migrates the file on its own connections, away from the
// workspace thread; the app does not use it.
Result<WorkspaceSummary> api::open_workspace(std::string path) {
  auto inspected = store::open_workspace(path);
  if (!inspected) return std::unexpected(Error(inspected.error()));
  return WorkspaceSummary{inspected->schema_version, inspected->table_count};
}

}  // namespace tovra::bridge
