#pragma once
// Change feeds: the threads that carry a store's change notifications away
// from the workspace thread, to the app's stream port (table watches) or to
// the online-shop relay (relay change threads). Neither touches the store;
// each reads only what the store sent into its change watcher.
//
// Table watch:
// The thread waits up to 100 ms at a time for a change set and posts each as
// one TableChanged (its names in ascending byte order). It stops when a post
// is refused, when the store drops its side of the watcher (the workspace was
// closed), or when it finds its stop flag raised after a quiet wait. On
// stopping it sends the job that takes its watch out of the workspace (an
// error, such as "workspace <handle> is not open" after a close, is ignored)
// and lets the sink go; the sink's last holder posts the close-stream frame.
// Last of all it releases its lease (watch_leases.h), which a close of the
// workspace waits for.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge/registry.h"
#include "core/bridge/stream_sink.h"
#include "core/bridge/watch_leases.h"
#include "core/store/change_channel.h"

namespace tovra::bridge {

class WorkspaceThread;

inline constexpr std::chrono::milliseconds kWatchWait{100};

// "tovra-workspace-watch-<handle>" cut to the 15 bytes Linux keeps for a
// thread name, keeping the whole handle: "tovra-watch-<handle>" while it
// fits, then "ws-watch-<handle>", then "watch-<handle>"; a handle longer than
// nine digits keeps its last nine.
std::string watch_thread_name(std::int64_t handle);

// The body of a watch thread; `thread` is the workspace thread that owns the
// watched workspace. Never throws.
void watch_thread_body(store::ChangeReceiver receiver, WatchStopFlag stop, std::shared_ptr<StreamSink> sink,
                       std::int64_t handle, std::shared_ptr<WorkspaceThread> thread,
                       WatchLeases::Lease lease) noexcept;

// Starts a detached thread named watch_thread_name(handle) running
// watch_thread_body; the system's error text when it cannot be started (the
// lease is then released).
std::expected<void, std::string> spawn_watch_thread(store::ChangeReceiver receiver, WatchStopFlag stop,
                                                    std::shared_ptr<StreamSink> sink, std::int64_t handle,
                                                    std::shared_ptr<WorkspaceThread> thread,
                                                    WatchLeases::Lease lease);

inline constexpr std::chrono::milliseconds kRelayChangeWait{500};

// The relay's change queue as its change thread sees it.
struct RelayChangeQueue {
  // Puts one list of changed table names on the queue; false once the
  // relay's receiving end is gone.
  std::move_only_function<bool(std::vector<std::string>)> send;
  // True while the relay's receiving end is still there.
  std::move_only_function<bool()> listening;
};

// "tovra-relay-changes-<number>" cut to 15 bytes like watch_thread_name:
// "relay-changes-<n>", "relay-ch-<n>", then "relay-<n>".
std::string relay_change_thread_name(std::int64_t number);

// Relay change loop: waits up to 500 ms at a time; passes each change set on
// as its names in ascending order; stops when the relay stops listening (a
// refused send, or found gone after a quiet wait) or when the store's side
// of the watcher is gone. Releasing `queue` at the end lets the relay learn
// that no more changes come. Never throws.
void relay_change_loop(store::ChangeReceiver receiver, RelayChangeQueue queue) noexcept;

// Starts the detached thread relay_change_thread_name(number) running
// relay_change_loop; the system's error text when it cannot be started.
std::expected<void, std::string> spawn_relay_change_thread(store::ChangeReceiver receiver,
                                                           RelayChangeQueue queue, std::int64_t number);

}  // namespace tovra::bridge
