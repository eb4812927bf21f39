#include "app/native/workspace_changes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <stdexcept>

namespace tovra::app::native {

void Completion::complete() {
  if (done_) return;
  done_ = true;
  wakeAll();
}

void Completion::fail(std::exception_ptr error) {
  if (done_) return;
  done_ = true;
  error_ = std::move(error);
  wakeAll();
}

void Completion::wakeAll() {
  auto waiters = std::exchange(waiters_, {});
  for (auto h : waiters) h.resume();
}

void TickSource::Subscription::cancel() {
  if (id_ == 0) return;
  if (auto source = source_.lock()) source->listeners_.erase(id_);
  id_ = 0;
  source_.reset();
}

TickSource::Subscription TickSource::listen(Listener listener) {
  const uint64_t id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return Subscription(weak_from_this(), id);
}

void TickSource::fire() {
  if (closed_ || listeners_.empty()) return;
  std::vector<uint64_t> present;
  present.reserve(listeners_.size());
  for (const auto& [id, listener] : listeners_) present.push_back(id);
  std::weak_ptr<TickSource> weak = weak_from_this();
  auto deliver = [weak, present = std::move(present)] {
    for (uint64_t id : present) {
      auto self = weak.lock();
      if (!self) return;
      auto it = self->listeners_.find(id);
      if (it == self->listeners_.end()) continue;
      Listener listener = it->second;  // a listener may unsubscribe itself
      listener();
    }
  };
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
  } else {
    deliver();
  }
}

void TickSource::close() {
  closed_ = true;
  listeners_.clear();
}

struct WorkspaceChanges::State {
  std::shared_ptr<WorkspaceCalls> calls;
  int64_t handle = 0;
  std::map<std::string, std::shared_ptr<TickSource>> tableTicks;
  std::shared_ptr<TickSource> commitTicks = std::make_shared<TickSource>();
  std::optional<BridgeStream<bridge::TableChanged>> feed;
  std::shared_ptr<Completion> started;
  std::shared_ptr<Completion> registered;
  bool disposed = false;

  void broadcast(const bridge::TableChanged& event) {
    for (const auto& table : event.tables) {
      auto it = tableTicks.find(table);
      if (it != tableTicks.end() && !it->second->closed()) it->second->fire();
    }
    if (!commitTicks->closed()) commitTicks->fire();
  }
};

namespace {

// Reads the feed until it ends. Runs detached from whoever started it.
QCoro::Task<void> readFeed(std::shared_ptr<WorkspaceChanges::State> state) {
  while (true) {
    std::optional<bridge::TableChanged> event;
    std::exception_ptr failure;
    try {
      if (!state->feed) break;
      event = co_await state->feed->next();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // The bridge stream ends with its error; a later error cannot follow.
      state->registered->complete();
      state->started->fail(failure);
      co_return;
    }
    if (!event) break;
    if (event->tables.empty()) {
      state->registered->complete();
      state->started->complete();
    } else {
      state->broadcast(*event);
    }
  }
  state->registered->complete();
  state->started->fail(std::make_exception_ptr(std::logic_error("the change stream ended before it was registered")));
}

}  // namespace

WorkspaceChanges::WorkspaceChanges(std::shared_ptr<WorkspaceCalls> calls, int64_t handle)
    : state_(std::make_shared<State>()) {
  state_->calls = std::move(calls);
  state_->handle = handle;
}

QCoro::Task<void> WorkspaceChanges::start() {
  auto state = state_;
  if (state->disposed) throw std::logic_error(kWorkspaceClosedText);
  if (!state->started) {
    state->started = std::make_shared<Completion>();
    state->registered = std::make_shared<Completion>();
    state->feed.emplace(state->calls->watchTables(state->handle));
    readFeed(state);
  }
  co_await waitFor(state->started);
}

std::shared_ptr<TickSource> WorkspaceChanges::ticks(const std::string& table) {
  auto& source = state_->tableTicks[table];
  if (!source) source = std::make_shared<TickSource>();
  return source;
}

std::shared_ptr<TickSource> WorkspaceChanges::anyCommit() { return state_->commitTicks; }

QCoro::Task<void> WorkspaceChanges::dispose() {
  auto state = state_;
  if (state->disposed) co_return;
  state->disposed = true;
  if (state->started && state->started->pending()) state->started->complete();
  if (state->feed) {
    co_await waitFor(state->registered);
    co_await state->calls->stopWatching(state->handle);
    if (state->feed) state->feed->cancel();
    state->feed.reset();
  }
  for (auto& [table, source] : state->tableTicks) source->close();
  state->tableTicks.clear();
  state->commitTicks->close();
}

bool WorkspaceChanges::feedStarted() const { return state_->started != nullptr; }
int64_t WorkspaceChanges::handle() const { return state_->handle; }

}  // namespace tovra::app::native
