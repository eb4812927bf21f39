#pragma once
// One open workspace of the registry: its store, the state its holders
// outside the registry read, its table watches, the bridge transaction the
// app holds open on it and its reader connections. Touched only on the
// workspace thread; the reader pool itself is shared with reading threads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/scheduled_work.h"
#include "core/bridge/watch_leases.h"
#include "core/store/activity.h"
#include "core/store/list_query/instance_registry.h"
#include "core/store/readers.h"
#include "core/store/store.h"

namespace tovra::bridge {

// The stop flag of one table watch, shared by its thread and the workspace's
// watcher list; a watch is identified by this flag.
using WatchStopFlag = std::shared_ptr<std::atomic<bool>>;

// The refusal that holders of a workspace outside the registry see once the
// workspace is closed.
inline constexpr std::string_view kWorkspaceClosedText = "This workspace was closed.";

// The bridge transaction that the app holds open on a workspace: a store
// savepoint that rolls back when dropped, so closing the workspace (or the end
// of the job loop) abandons it. Its time limit is cancelled with it.
struct OpenTransaction {
  std::int64_t id = 0;
  store::SavepointGuard savepoint;
  ScheduledWork expiry;
};

struct OpenWorkspace {
  // The store; single-thread shared (deferred work takes a reference along).
  std::shared_ptr<store::Store> store;
  // Read by holders of the workspace outside the registry: none while open,
  // kWorkspaceClosedText once closed.
  std::shared_ptr<std::optional<std::string>> shared_state = std::make_shared<std::optional<std::string>>();
  // The stop flags of the workspace's table watches.
  std::vector<WatchStopFlag> watchers;
  // The watches that may still post to the app, stopped ones included; a
  // close waits for them (shared with each watch's lease).
  std::shared_ptr<WatchLeases> watch_leases = std::make_shared<WatchLeases>();
  // The last transaction id handed out (ids run 1, 2, 3, ...).
  std::int64_t transaction_counter = 0;
  // This device writes as a LAN terminal of a hub.
  bool lan_terminal = false;
  // The id of the bridge transaction that the workspace rolled back because
  // it outlived its time limit, until the app ends it: its commit is refused
  // with kTransactionExpiredCode, its rollback has nothing left to do.
  std::optional<std::int64_t> expired_transaction_id;
  // Declared after the store so that it is dropped (rolled back) first.
  std::optional<OpenTransaction> transaction;
  // Lets the app name list instances under the workspace's handle while it
  // is open; dropping it forgets them (set by the registry, which knows the
  // handle).
  std::optional<store::list_query::OpenListHandle> list_instances;
  // The reader connections of a file workspace (none for a memory one),
  // shared with the reads running on them. Closed with the workspace, before
  // its store, so that the writer closes last.
  std::shared_ptr<store::ReaderPool> readers;

  explicit OpenWorkspace(store::Store opened)
      : store(std::make_shared<store::Store>(std::move(opened))), readers(store::ReaderPool::for_writer(*store)) {}
  ~OpenWorkspace() {
    if (readers) readers->close();
  }
  OpenWorkspace(const OpenWorkspace&) = delete;
  OpenWorkspace& operator=(const OpenWorkspace&) = delete;
};

}  // namespace tovra::bridge
