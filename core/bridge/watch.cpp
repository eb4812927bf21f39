#include "core/bridge/watch.h"

#include <initializer_list>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "bridge/generated/records.h"
#include "core/bridge/workspace_thread.h"

namespace tovra::bridge {

namespace {

// The first prefix that leaves room for all of the number's digits within
// Linux's 15 bytes; past that, the last prefix with as many of the last
// digits as fit.
std::string cut_thread_name(std::initializer_list<std::string_view> prefixes, std::int64_t number) {
  std::string digits = std::to_string(number);
  for (std::string_view prefix : prefixes) {
    if (prefix.size() + digits.size() <= 15) return std::string(prefix) + digits;
  }
  std::string_view last = *(prefixes.end() - 1);
  return std::string(last) + digits.substr(digits.size() - (15 - last.size()));
}

std::vector<std::string> names_of(const store::TableSet& tables) {
  // A TableSet is already sorted by bytes and holds each name once.
  return std::vector<std::string>(tables.begin(), tables.end());
}

}  // namespace

std::string watch_thread_name(std::int64_t handle) {
  return cut_thread_name({"tovra-watch-", "ws-watch-", "watch-"}, handle);
}

std::string relay_change_thread_name(std::int64_t number) {
  return cut_thread_name({"relay-changes-", "relay-ch-", "relay-"}, number);
}

void watch_thread_body(store::ChangeReceiver receiver, WatchStopFlag stop, std::shared_ptr<StreamSink> sink,
                       std::int64_t handle, std::shared_ptr<WorkspaceThread> thread,
                       WatchLeases::Lease lease) noexcept {
  try {
    store::TableSet changed;
    for (;;) {
      auto status = receiver.receive_for(kWatchWait, changed);
      if (status == store::ChangeReceiver::Status::Closed) break;
      if (status == store::ChangeReceiver::Status::Timeout) {
        if (stop->load()) break;
        continue;
      }
      TableChanged event{names_of(changed)};
      changed.clear();
      if (!sink->add(event)) break;
    }
  } catch (...) {
    // A fault ends this feed alone.
  }
  try {
    (void)run_on(*thread, [handle, stop](WorkspaceRegistry& registry) {
      return registry_remove_watch(registry, handle, stop);
    });
  } catch (...) {
    // The workspace thread is gone: there is no watch list left to clean.
  }
  // Everything of the watch goes before the lease: the close frame is posted
  // here unless the sink has another holder still.
  receiver = store::ChangeReceiver();
  stop.reset();
  sink.reset();
  thread.reset();
  lease.release();
}

std::expected<void, std::string> spawn_watch_thread(store::ChangeReceiver receiver, WatchStopFlag stop,
                                                    std::shared_ptr<StreamSink> sink, std::int64_t handle,
                                                    std::shared_ptr<WorkspaceThread> thread,
                                                    WatchLeases::Lease lease) {
  try {
    std::thread([receiver = std::move(receiver), stop = std::move(stop), sink = std::move(sink), handle,
                 thread = std::move(thread), lease = std::move(lease)]() mutable {
      set_current_thread_name(watch_thread_name(handle));
      watch_thread_body(std::move(receiver), std::move(stop), std::move(sink), handle, std::move(thread),
                        std::move(lease));
    }).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(error.code().message());
  }
  return {};
}

void relay_change_loop(store::ChangeReceiver receiver, RelayChangeQueue queue) noexcept {
  try {
    store::TableSet changed;
    for (;;) {
      auto status = receiver.receive_for(kRelayChangeWait, changed);
      if (status == store::ChangeReceiver::Status::Closed) break;
      if (status == store::ChangeReceiver::Status::Timeout) {
        if (!queue.listening()) break;
        continue;
      }
      std::vector<std::string> names = names_of(changed);
      changed.clear();
      if (!queue.send(std::move(names))) break;
    }
  } catch (...) {
    // A fault ends this feed alone.
  }
}

std::expected<void, std::string> spawn_relay_change_thread(store::ChangeReceiver receiver,
                                                           RelayChangeQueue queue, std::int64_t number) {
  try {
    std::thread([receiver = std::move(receiver), queue = std::move(queue), number]() mutable {
      set_current_thread_name(relay_change_thread_name(number));
      relay_change_loop(std::move(receiver), std::move(queue));
    }).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(error.code().message());
  }
  return {};
}

}  // namespace tovra::bridge
