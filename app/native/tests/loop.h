#pragma once
// Event-loop helpers for the workspace tests: start a task and keep it, spin
// the loop until a condition holds, and a main that makes the application.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

namespace tovra::app::native::testing {

// Spins the event loop until `done` holds (or a generous limit ends a hang).
inline bool spinUntil(const std::function<bool()>& done, int limitMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

inline void spinIdle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The outcome of a task started now and left running.
template <class T>
struct Outcome {
  bool done = false;
  std::optional<T> value;
  std::string error;  // what() of a failure
};

template <class T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    out->value = co_await std::move(task);
  } catch (const std::exception& e) {
    out->error = e.what();
  }
  out->done = true;
}

template <class T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task) {
  auto out = std::make_shared<Outcome<T>>();
  capture<T>(std::move(task), out);
  return out;
}

struct Done {};
inline QCoro::Task<Done> asDone(QCoro::Task<void> task) {
  co_await std::move(task);
  co_return Done{};
}
inline std::shared_ptr<Outcome<Done>> startVoid(QCoro::Task<void> task) { return start(asDone(std::move(task))); }

}  // namespace tovra::app::native::testing
