#pragma once
// readSettled: included at the end of providers_core.h.
#include <QTimer>
#include <chrono>

namespace tovra::app::shell {

template <class T>
QCoro::Task<T> readSettled(ProviderContainer& container, const FutureProvider<T>& provider,
                           std::optional<std::chrono::milliseconds> timeout) {
  Subscription keepAlive = container.listen(provider, [](const AsyncValue<T>&) {});
  if (!timeout) {
    try {
      T value = co_await container.future(provider);
      keepAlive.close();
      co_return value;
    } catch (...) {
      keepAlive.close();
      throw;
    }
  }
  // Either the value settles or the timer fires first; the other is ignored.
  struct Race {
    std::optional<AsyncValue<T>> outcome;
    bool timedOut = false;
    std::coroutine_handle<> waiting;
    bool finished = false;
    void finish() {
      if (finished) return;
      finished = true;
      if (waiting) waiting.resume();
    }
  };
  auto race = std::make_shared<Race>();
  auto settle = [](ProviderContainer& c, const FutureProvider<T>& p,
                   std::shared_ptr<Race> r) -> QCoro::Task<void> {
    try {
      T value = co_await c.future(p);
      if (!r->outcome) r->outcome = AsyncValue<T>::data(std::move(value));
    } catch (...) {
      if (!r->outcome) r->outcome = AsyncValue<T>::error(std::current_exception());
    }
    r->finish();
  };
  settle(container, provider, race);
  if (!race->finished) {
    QTimer::singleShot(*timeout, [race] {
      if (race->finished) return;
      race->timedOut = true;
      race->finish();
    });
    struct Wait {
      std::shared_ptr<Race> race;
      bool await_ready() const noexcept { return race->finished; }
      void await_suspend(std::coroutine_handle<> h) { race->waiting = h; }
      void await_resume() const noexcept {}
    };
    co_await Wait{race};
  }
  keepAlive.close();
  if (race->timedOut && !race->outcome) throw ProviderTimeout();
  co_return race->outcome->requireValue();
}

}  // namespace tovra::app::shell
