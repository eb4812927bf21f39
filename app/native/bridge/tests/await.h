#pragma once
// Test helpers: run the event loop until a task or a stream read is done, and
// answer its value or rethrow its exception. A time-out fails with an
// exception of its own (tests assert no times; this only ends a hang).

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

namespace tovra::app::native::testing {

template <class A>
struct AwaitedType {
  using type = std::remove_cvref_t<decltype(std::declval<A&>().await_resume())>;
};
template <class T>
struct AwaitedType<QCoro::Task<T>> {
  using type = T;
};

// Awaitable: a QCoro::Task or an awaiter (such as BridgeStream::next()).
template <class Awaitable>
auto awaitDone(Awaitable awaitable, int timeoutMs = 20000) {
  using T = typename AwaitedType<Awaitable>::type;
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
  auto run = [&]() -> QCoro::Task<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await awaitable;
        value = 0;
      } else {
        value = co_await awaitable;
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  auto task = run();
  if (!done) {
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!done) throw std::runtime_error("timed out waiting for a bridge answer");
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

}  // namespace tovra::app::native::testing
