#include "core/store/change_channel.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tovra::store {

namespace detail {
struct ChangeChannelState {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<TableSet> queue;
  int senders = 0;
  bool receiver_alive = true;
};
}  // namespace detail

std::pair<ChangeSender, ChangeReceiver> make_change_channel() {
  auto state = std::make_shared<detail::ChangeChannelState>();
  state->senders = 1;
  ChangeSender sender;
  sender.state_ = state;
  ChangeReceiver receiver;
  receiver.state_ = std::move(state);
  return {std::move(sender), std::move(receiver)};
}

ChangeSender::ChangeSender(const ChangeSender& other) : state_(other.state_) {
  if (state_) {
    std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }
}

ChangeSender& ChangeSender::operator=(const ChangeSender& other) {
  if (this != &other) {
    ChangeSender copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ChangeSender::ChangeSender(ChangeSender&& other) noexcept = default;

ChangeSender& ChangeSender::operator=(ChangeSender&& other) noexcept {
  if (this != &other) {
    this->~ChangeSender();
    new (this) ChangeSender(std::move(other));
  }
  return *this;
}

ChangeSender::~ChangeSender() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    --state_->senders;
  }
  state_->ready.notify_all();
  state_.reset();
}

bool ChangeSender::send(TableSet tables) const {
  if (!state_) return false;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive) return false;
    state_->queue.push_back(std::move(tables));
  }
  state_->ready.notify_one();
  return true;
}

ChangeReceiver::ChangeReceiver(ChangeReceiver&&) noexcept = default;
ChangeReceiver& ChangeReceiver::operator=(ChangeReceiver&& other) noexcept {
  if (this != &other) {
    this->~ChangeReceiver();
    new (this) ChangeReceiver(std::move(other));
  }
  return *this;
}

ChangeReceiver::~ChangeReceiver() {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->receiver_alive = false;
  state_->queue.clear();
}

ChangeReceiver::Status ChangeReceiver::receive_for(std::chrono::milliseconds timeout, TableSet& out) {
  if (!state_) return Status::Closed;
  std::unique_lock lock(state_->mutex);
  state_->ready.wait_for(lock, timeout, [&] { return !state_->queue.empty() || state_->senders == 0; });
  if (!state_->queue.empty()) {
    out = std::move(state_->queue.front());
    state_->queue.pop_front();
    return Status::Received;
  }
  return state_->senders == 0 ? Status::Closed : Status::Timeout;
}

}  // namespace tovra::store
