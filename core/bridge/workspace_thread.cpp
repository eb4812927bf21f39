#include "core/bridge/workspace_thread.h"

#include <fmt/format.h>
#include <pthread.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <exception>
#include <system_error>
#include <thread>

namespace tovra::bridge {

namespace {
// The workspace thread whose body runs on this thread, if any.
thread_local const WorkspaceThread* t_current_workspace_thread = nullptr;
}  // namespace

namespace detail {
void throw_stopped_answering() { throw Fault(std::string(kStoppedAnsweringText)); }
void throw_outlives_process() { throw Fault(std::string(kOutlivesProcessText)); }
void refuse_wait_on_own_thread(const WorkspaceThread& thread) {
  if (t_current_workspace_thread == &thread) {
    throw Fault("a workspace job cannot wait for another workspace job; it would wait for itself");
  }
}
}  // namespace detail

void set_current_thread_name(std::string_view name) {
  std::string cut(name.substr(0, 15));
  (void)pthread_setname_np(pthread_self(), cut.c_str());
}

WorkspaceThread::WorkspaceThread() : ended_future_(ended_.get_future().share()) {}

WorkspaceThread::~WorkspaceThread() = default;

std::shared_ptr<WorkspaceThread> WorkspaceThread::start(std::string name) {
  std::shared_ptr<WorkspaceThread> thread(new WorkspaceThread());
  try {
    thread->io_ = std::make_unique<asio::io_context>(1);
    thread->work_guard_ = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
        thread->io_->get_executor());
  } catch (const std::exception& error) {
    throw Fault(fmt::format("the workspace runtime must start: {}", error.what()));
  }
  try {
    std::thread([thread, name = std::move(name)] {
      set_current_thread_name(name);
      thread->body();
    }).detach();
  } catch (const std::system_error& error) {
    throw Fault(fmt::format("the workspace thread must start: {}", error.code().message()));
  }
  return thread;
}

bool WorkspaceThread::queue(WorkspaceJob job) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  asio::post(*io_, [this, job = std::move(job)]() mutable { run_job(std::move(job)); });
  return true;
}

void WorkspaceThread::shut_down() {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  closed_ = true;
  work_guard_.reset();
  io_->stop();
}

void WorkspaceThread::wait_ended() { ended_future_.wait(); }

void WorkspaceThread::body() {
  t_current_workspace_thread = this;
  registry_ = std::make_unique<WorkspaceRegistry>();
  registry_->set_scheduler([this](std::chrono::milliseconds delay,
                                  RegistryWork work) {
    return schedule(delay, std::move(work));
  });
  try {
    io_->run();
  } catch (...) {
    // Jobs do not throw; should one slip through, the thread still ends in
    // order below rather than taking the process with it.
  }
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    work_guard_.reset();
  }
  // Held jobs and jobs still queued are dropped unrun: their callers learn
  // that the thread stopped answering. Then every workspace closes.
  held_.clear();
  held_count_ = 0;
  registry_.reset();
  io_.reset();
  ended_.set_value();
}

void WorkspaceThread::run_job(WorkspaceJob job) {
  if (job.kind == JobKind::ExternalWrite &&
      (registry_->has_open_transaction(job.handle) || held_.contains(job.handle))) {
    held_[job.handle].push_back(std::move(job));
    ++held_count_;
    return;
  }
  try {
    job.run(*registry_);
  } catch (...) {
  }
  if (!held_.empty()) release_held_jobs();
}

// The registry's timers: scheduled work runs on this thread like a job, and
// may end a bridge transaction, so the writes held behind it go next.
ScheduledWork WorkspaceThread::schedule(std::chrono::milliseconds delay,
                                        RegistryWork work) {
  auto timer = std::make_shared<asio::steady_timer>(*io_, delay);
  timer->async_wait([this, timer, work = std::move(work)](const std::error_code& error) mutable {
    if (error || !registry_) return;
    try {
      work(*registry_);
    } catch (...) {
    }
    if (!held_.empty()) release_held_jobs();
  });
  std::weak_ptr<asio::steady_timer> weak = timer;
  return ScheduledWork([weak] {
    if (auto pending = weak.lock()) pending->cancel();
  });
}

// Runs, in their order, the held writes of every workspace whose bridge
// transaction has ended (or which was closed: they then answer "not open").
void WorkspaceThread::release_held_jobs() {
  for (auto it = held_.begin(); it != held_.end();) {
    std::int64_t handle = it->first;
    if (registry_->has_open_transaction(handle)) {
      ++it;
      continue;
    }
    std::deque<WorkspaceJob> jobs = std::move(it->second);
    it = held_.erase(it);
    while (!jobs.empty()) {
      WorkspaceJob next = std::move(jobs.front());
      jobs.pop_front();
      --held_count_;
      try {
        next.run(*registry_);
      } catch (...) {
      }
      if (registry_->has_open_transaction(handle) && !jobs.empty()) {
        auto& waiting = held_[handle];
        for (auto& rest : jobs) waiting.push_back(std::move(rest));
        break;
      }
    }
  }
}

namespace {

std::mutex g_slot_mutex;
std::shared_ptr<WorkspaceThread> g_slot;

}  // namespace

WorkspaceThread& start_workspace_thread() {
  std::lock_guard lock(g_slot_mutex);
  if (!g_slot) g_slot = WorkspaceThread::start();
  return *g_slot;
}

void post_to(WorkspaceThread& thread, std::int64_t handle,
             std::move_only_function<void(OpenWorkspace&)> work) {
  WorkspaceJob job;
  job.handle = handle;
  job.run = [handle, work = std::move(work)](WorkspaceRegistry& registry) mutable {
    OpenWorkspace* workspace = registry.find(handle);
    if (workspace == nullptr) return;
    try {
      work(*workspace);
    } catch (...) {
      // Posted work reports its outcome by its own means.
    }
  };
  (void)thread.queue(std::move(job));
}

void post_to_workspace_thread(std::int64_t handle, std::move_only_function<void(OpenWorkspace&)> work) {
  post_to(start_workspace_thread(), handle, std::move(work));
}

}  // namespace tovra::bridge
