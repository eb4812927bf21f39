#include "app/native/bridge/port_registry.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tovra::app::native {

PortRegistry& PortRegistry::global() {
  static auto* registry = new PortRegistry();
  return *registry;
}

int64_t PortRegistry::open(Receiver receiver, bool singleUse) {
  std::lock_guard lock(mutex_);
  int64_t port = next_++;
  ports_.emplace(port, Entry{std::make_shared<Receiver>(std::move(receiver)), singleUse});
  return port;
}

void PortRegistry::close(int64_t port) {
  std::shared_ptr<Receiver> dropped;  // released outside the lock
  std::lock_guard lock(mutex_);
  if (auto it = ports_.find(port); it != ports_.end()) {
    dropped = std::move(it->second.receiver);
    ports_.erase(it);
  }
}

size_t PortRegistry::openCount() const {
  std::lock_guard lock(mutex_);
  return ports_.size();
}

bool PortRegistry::post(int64_t port, const uint8_t* frame, int32_t length) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || length < 0 || (frame == nullptr && length > 0)) return false;
  std::shared_ptr<Receiver> receiver;
  bool singleUse = false;
  {
    std::lock_guard lock(mutex_);
    auto it = ports_.find(port);
    if (it == ports_.end()) return false;
    receiver = it->second.receiver;
    singleUse = it->second.singleUse;
    if (singleUse) ports_.erase(it);
  }
  QByteArray bytes(reinterpret_cast<const char*>(frame), length);
  // A stream port closed between this post and the queued call drops the
  // frame there: closing means later frames are not delivered.
  QMetaObject::invokeMethod(
      application,
      [this, port, singleUse, receiver = std::move(receiver), bytes = std::move(bytes)]() mutable {
        if (!singleUse) {
          std::lock_guard lock(mutex_);
          auto it = ports_.find(port);
          if (it == ports_.end() || it->second.receiver != receiver) return;
        }
        (*receiver)(std::move(bytes));
      },
      Qt::QueuedConnection);
  return true;
}

extern "C" bool tovraAppPostToPort(int64_t port, const uint8_t* frame, int32_t length) noexcept {
  try {
    return PortRegistry::global().post(port, frame, length);
  } catch (...) {
    return false;
  }
}

}  // namespace tovra::app::native
