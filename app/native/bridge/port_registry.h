#pragma once
// Reply ports and stream ports: the receivers, identified towards the library
// by a 64-bit number, on which it posts result frames from any of its threads.
// The library reaches them through postToPort, the post function the client
// registers with it. Each accepted frame is copied and handed to the port's
// receiver on the app's GUI thread (the thread of the QCoreApplication)
// through a queued call, so receivers run on the event loop, never on a
// library thread.
//
// A single-use port accepts one frame and closes; a stream port accepts frames
// until it is closed. A frame for a closed or unknown port is refused (the
// post function answers false) and never delivered.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tovra::app::native {

class PortRegistry {
 public:
  using Receiver = std::function<void(QByteArray frame)>;

  // The process's registry; it lives until the process ends, so a library
  // thread that posts during shutdown never meets a destroyed registry.
  static PortRegistry& global();

  int64_t openSingleUse(Receiver receiver) { return open(std::move(receiver), true); }
  int64_t openStream(Receiver receiver) { return open(std::move(receiver), false); }
  // Later frames for the port are refused. Closing twice is harmless.
  void close(int64_t port);

  // Takes one frame for port; false when the port is not open or no event
  // loop is there to receive it.
  bool post(int64_t port, const uint8_t* frame, int32_t length);

  size_t openCount() const;

 private:
  struct Entry {
    std::shared_ptr<Receiver> receiver;
    bool singleUse;
  };

  int64_t open(Receiver receiver, bool singleUse);

  mutable std::mutex mutex_;
  std::unordered_map<int64_t, Entry> ports_;
  int64_t next_ = 1;
};

// The post function handed to the library (TovraPostFunction).
extern "C" bool tovraAppPostToPort(int64_t port, const uint8_t* frame, int32_t length) noexcept;

}  // namespace tovra::app::native
