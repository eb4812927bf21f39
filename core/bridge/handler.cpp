#include "core/bridge/handler.h"

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "core/bridge/fault.h"

namespace tovra::bridge {

BridgeHandler& BridgeHandler::get() {
  // Never destroyed: detached workers may still be waiting when the process
  // exits.
  static BridgeHandler* handler = new BridgeHandler();
  return *handler;
}

BridgeHandler::BridgeHandler() {
  size_t processors = std::thread::hardware_concurrency();
  if (processors == 0) processors = 1;
  for (size_t i = 0; i < processors; ++i) {
    try {
      start_worker(i + 1);
      ++workers_;
    } catch (const std::system_error& e) {
      // Workers already started keep running on this handler, so it must
      // not be destroyed; with none the creation fails and is tried again.
      if (workers_ == 0) throw Fault(std::string("the bridge worker pool must start: ") + e.what());
      break;
    }
  }
}

void BridgeHandler::start_worker(size_t number) {
  std::thread worker([this, number] {
    // Linux keeps at most 15 bytes of a thread's name.
    std::string name = "tovra-bridge-" + std::to_string(number);
    name.resize(std::min<size_t>(name.size(), 15));
    pthread_setname_np(pthread_self(), name.c_str());
    run_worker();
  });
  worker.detach();
}

void BridgeHandler::queue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void BridgeHandler::run_worker() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace tovra::bridge
