#pragma once
// The unbounded channel that carries changed-table sets from a store (on the
// workspace thread) to a watcher (on its own thread). Sending never blocks.
// A send fails once the receiver is gone; the receiver sees Closed once every
// sender is gone and the queue is empty.

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace tovra::store {

// Table names, sorted by bytes, no duplicates.
using TableSet = std::set<std::string>;

namespace detail {
struct ChangeChannelState;
}

class ChangeSender {
 public:
  ChangeSender() = default;
  ChangeSender(const ChangeSender&);
  ChangeSender& operator=(const ChangeSender&);
  ChangeSender(ChangeSender&&) noexcept;
  ChangeSender& operator=(ChangeSender&&) noexcept;
  ~ChangeSender();
  // False when the receiver has been dropped (the set is not queued).
  bool send(TableSet tables) const;

 private:
  friend std::pair<ChangeSender, class ChangeReceiver> make_change_channel();
  std::shared_ptr<detail::ChangeChannelState> state_;
};

class ChangeReceiver {
 public:
  enum class Status { Received, Timeout, Closed };
  ChangeReceiver() = default;
  ChangeReceiver(ChangeReceiver&&) noexcept;
  ChangeReceiver& operator=(ChangeReceiver&&) noexcept;
  ChangeReceiver(const ChangeReceiver&) = delete;
  ChangeReceiver& operator=(const ChangeReceiver&) = delete;
  ~ChangeReceiver();

  // Waits up to `timeout` for the next set; on Received, `out` holds it.
  Status receive_for(std::chrono::milliseconds timeout, TableSet& out);
  // Takes the next set when one is queued.
  Status try_receive(TableSet& out) { return receive_for(std::chrono::milliseconds(0), out); }

 private:
  friend std::pair<ChangeSender, ChangeReceiver> make_change_channel();
  std::shared_ptr<detail::ChangeChannelState> state_;
};

std::pair<ChangeSender, ChangeReceiver> make_change_channel();

}  // namespace tovra::store
