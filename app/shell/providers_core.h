#pragma once
// A small typed provider container: the app's shared state lives in
// providers, read and watched through one ProviderContainer (one per process,
// one per test).
//
// - A provider is a description (a build function); its value lives in the
//   container that reads it. Identity is the provider object's address, so
//   providers are long-lived objects (namespace-scope or static).
// - read gives the current value, building it on first use. A build that
//   watches other providers is rebuilt when they change or are invalidated.
// - listen calls back after each change until its Subscription goes.
// - invalidate throws the value away (running the disposers registered by its
//   build) and rebuilds it when someone still listens or depends on it.
// - Overrides, given when the container is made, replace a provider's build.
// - FutureProvider values are AsyncValue: loading, data or error. A build that
//   was replaced while it waited publishes nothing.
// - StreamProvider values are AsyncValue too: loading until the build's first
//   item, then data or error per item. The build gets a StreamSink; once the
//   build is disposed or replaced the sink publishes nothing, and the build's
//   own disposers (Ref::onDispose) cancel whatever it was following.
// Everything runs on one thread (the app's event loop).
#include <QCoroTask>
#include <QTimer>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tovra::app::shell {

template <class T>
class AsyncValue {
 public:
  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue v;
    v.state_.template emplace<1>(std::move(value));
    return v;
  }
  static AsyncValue error(std::exception_ptr error) {
    AsyncValue v;
    v.state_.template emplace<2>(std::move(error));
    return v;
  }
  bool isLoading() const { return state_.index() == 0; }
  bool hasValue() const { return state_.index() == 1; }
  bool hasError() const { return state_.index() == 2; }
  const T* valueOrNull() const { return hasValue() ? &std::get<1>(state_) : nullptr; }
  // The value; rethrows the error, or throws std::logic_error while loading.
  const T& requireValue() const {
    if (hasError()) std::rethrow_exception(std::get<2>(state_));
    if (isLoading()) throw std::logic_error("the value is still loading");
    return std::get<1>(state_);
  }
  std::exception_ptr error() const { return hasError() ? std::get<2>(state_) : nullptr; }

  // Equal when both load, both hold equal values, or both hold the same
  // error object. A provider whose new AsyncValue equals the old one does not
  // notify its dependents.
  friend bool operator==(const AsyncValue& a, const AsyncValue& b)
    requires std::equality_comparable<T>
  {
    if (a.state_.index() != b.state_.index()) return false;
    if (a.hasValue()) return std::get<1>(a.state_) == std::get<1>(b.state_);
    if (a.hasError()) return std::get<2>(a.state_) == std::get<2>(b.state_);
    return true;
  }

 private:
  std::variant<std::monostate, T, std::exception_ptr> state_;
};

// Thrown by readSettled when its time-out passes.
class ProviderTimeout : public std::runtime_error {
 public:
  ProviderTimeout() : std::runtime_error("The value did not settle in time.") {}
};

class ProviderContainer;
class Ref;

class ProviderBase {
 public:
  explicit ProviderBase(std::string name) : name_(std::move(name)) {}
  virtual ~ProviderBase() = default;
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

namespace detail {

struct ElementBase {
  virtual ~ElementBase() = default;
  // Builds the value again; answers whether it differs from the one before.
  virtual bool rebuild() = 0;
  ProviderContainer* container = nullptr;
  const ProviderBase* provider = nullptr;
  std::set<ElementBase*> dependents;        // rebuilt when this value changes
  std::set<ElementBase*> futureDependents;  // rebuilt only when this is rebuilt
  std::set<ElementBase*> dependencies;
  std::vector<std::function<void()>> disposers;
  std::map<int, std::function<void()>> changeListeners;
  std::uint64_t generation = 0;
  bool dirty = true;
  void runDisposers() {
    auto list = std::move(disposers);
    disposers.clear();
    for (auto& d : list) d();
  }
  void dropDependencies() {
    for (auto* dep : dependencies) {
      dep->dependents.erase(this);
      dep->futureDependents.erase(this);
    }
    dependencies.clear();
  }
};

template <class V>
struct TypedElement : ElementBase {
  virtual const V& current() const = 0;
};

}  // namespace detail

// Closes a listen when it goes (or when close is called).
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> close) : close_(std::move(close)) {}
  Subscription(Subscription&& other) noexcept : close_(std::exchange(other.close_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      close();
      close_ = std::exchange(other.close_, nullptr);
    }
    return *this;
  }
  ~Subscription() { close(); }
  void close() {
    if (auto c = std::exchange(close_, nullptr)) c();
  }

 private:
  std::function<void()> close_;
};

template <class T>
class Provider : public ProviderBase {
 public:
  using Value = T;
  using Build = std::function<T(Ref&)>;
  Provider(std::string name, Build build) : ProviderBase(std::move(name)), build_(std::move(build)) {}
  const Build& build() const { return build_; }

 private:
  Build build_;
};

template <class T>
class FutureProvider : public ProviderBase {
 public:
  using Result = T;
  using Value = AsyncValue<T>;
  using Build = std::function<QCoro::Task<T>(Ref&)>;
  FutureProvider(std::string name, Build build) : ProviderBase(std::move(name)), build_(std::move(build)) {}
  const Build& build() const { return build_; }

 private:
  Build build_;
};

// Where a stream build publishes its items. Copies share one target; every
// call does nothing once the build is no longer the provider's current one.
template <class T>
class StreamSink {
 public:
  StreamSink(std::function<void(AsyncValue<T>)> publish, std::function<bool()> active)
      : publish_(std::move(publish)), active_(std::move(active)) {}
  void add(T value) const {
    if (active()) publish_(AsyncValue<T>::data(std::move(value)));
  }
  void addError(std::exception_ptr error) const {
    if (active()) publish_(AsyncValue<T>::error(std::move(error)));
  }
  // Whether the build that got this sink is still current.
  bool active() const { return active_(); }

 private:
  std::function<void(AsyncValue<T>)> publish_;
  std::function<bool()> active_;
};

// A provider fed by a stream: its build publishes items through the sink for
// as long as it runs. A failure thrown by the build is published as an error
// (when still current). The build ends whenever it likes; the last item stays.
template <class T>
class StreamProvider : public ProviderBase {
 public:
  using Result = T;
  using Value = AsyncValue<T>;
  using Build = std::function<QCoro::Task<void>(Ref&, StreamSink<T>)>;
  StreamProvider(std::string name, Build build) : ProviderBase(std::move(name)), build_(std::move(build)) {}
  const Build& build() const { return build_; }

 private:
  Build build_;
};

// One StreamProvider per key, made on first use and kept for the process, so
// family(key) is a stable provider (and can be overridden like any other).
template <class T, class Key>
class StreamProviderFamily {
 public:
  using Build = std::function<QCoro::Task<void>(Ref&, StreamSink<T>, Key)>;
  StreamProviderFamily(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  StreamProviderFamily(const StreamProviderFamily&) = delete;
  StreamProviderFamily& operator=(const StreamProviderFamily&) = delete;

  const StreamProvider<T>& operator()(const Key& key) const {
    auto found = members_.find(key);
    if (found == members_.end()) {
      auto build = build_;
      auto member = std::make_unique<StreamProvider<T>>(
          name_, [build, key](Ref& ref, StreamSink<T> sink) { return build(ref, std::move(sink), key); });
      found = members_.emplace(key, std::move(member)).first;
    }
    return *found->second;
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Build build_;
  mutable std::map<Key, std::unique_ptr<StreamProvider<T>>> members_;
};

namespace detail {
template <class N, class S>
class NotifierElement;
}

// The state holder of a NotifierProvider: build gives the first state, the
// notifier's own operations replace it through setState.
template <class S>
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual S build(Ref& ref) = 0;
  const S& state() const { return *state_; }
  bool hasState() const { return state_.has_value(); }

 protected:
  void setState(S next);
  Ref& ref() { return *ref_; }

 private:
  template <class, class>
  friend class detail::NotifierElement;
  std::optional<S> state_;
  std::function<void()> publish_;
  Ref* ref_ = nullptr;
};

template <class N, class S>
class NotifierProvider : public ProviderBase {
 public:
  using Value = S;
  using Make = std::function<std::shared_ptr<N>()>;
  NotifierProvider(std::string name, Make make) : ProviderBase(std::move(name)), make_(std::move(make)) {}
  explicit NotifierProvider(std::string name)
      : NotifierProvider(std::move(name), [] { return std::make_shared<N>(); }) {}
  const Make& make() const { return make_; }

 private:
  Make make_;
};

// A replacement build for one provider, given to a container when it is made.
struct Override {
  const ProviderBase* provider;
  std::function<std::unique_ptr<detail::ElementBase>()> makeElement;
};

// A provider whose value settles later: a future or a stream provider.
template <class P>
concept AsyncProvider = requires { typename P::Result; } &&
                        std::same_as<typename P::Value, AsyncValue<typename P::Result>>;

class Ref {
 public:
  Ref(ProviderContainer& container, detail::ElementBase& element, std::uint64_t generation,
      std::shared_ptr<bool> alive)
      : container_(container), element_(element), generation_(generation), alive_(std::move(alive)) {}
  // Reads a provider and rebuilds this one when it changes.
  template <class P>
  const typename P::Value& watch(const P& provider);
  template <class P>
  const typename P::Value& read(const P& provider);
  // Watches a future provider's build, not its settling, and waits for its
  // settled value: this is rebuilt when that provider is rebuilt or
  // invalidated, not when its value arrives.
  // For a stream provider the wait is for the first settled item (data or
  // error) of its current build.
  template <AsyncProvider P>
  QCoro::Task<typename P::Result> watchFuture(const P& provider);
  // The same subscription without the wait.
  template <AsyncProvider P>
  void watchRebuilds(const P& provider);
  template <class N, class S>
  std::shared_ptr<N> notifier(const NotifierProvider<N, S>& provider);
  template <class P>
  Subscription listen(const P& provider, std::function<void(const typename P::Value&)> onChange,
                      bool fireImmediately = false);
  // Runs when this build's value is thrown away: before a rebuild, on
  // invalidation and when the container goes.
  void onDispose(std::function<void()> dispose) { element_.disposers.push_back(std::move(dispose)); }
  // Whether the build that made this ref is still the current one.
  bool isCurrent() const { return *alive_ && element_.generation == generation_ && !element_.dirty; }
  ProviderContainer& container() { return container_; }

 private:
  ProviderContainer& container_;
  detail::ElementBase& element_;
  std::uint64_t generation_;
  std::shared_ptr<bool> alive_;
};

class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<Override> overrides = {});
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  // The container of this process: made by makeProcess with the start-up
  // overrides, or on first use without any; it lives to the end.
  static ProviderContainer& process();
  static ProviderContainer& makeProcess(std::vector<Override> overrides);

  template <class P>
  const typename P::Value& read(const P& provider) {
    auto& e = elementFor(provider);
    if (e.dirty) e.rebuild();
    return e.current();
  }

  template <class P>
  Subscription listen(const P& provider, std::function<void(const typename P::Value&)> onChange,
                      bool fireImmediately = false) {
    auto& e = elementFor(provider);
    if (e.dirty) e.rebuild();
    const int id = nextListenerId_++;
    e.changeListeners[id] = [&e, onChange] { onChange(e.current()); };
    if (fireImmediately) onChange(e.current());
    std::weak_ptr<bool> alive = alive_;
    auto* base = static_cast<detail::ElementBase*>(&e);
    return Subscription([alive, base, id] {
      if (auto a = alive.lock(); a && *a) base->changeListeners.erase(id);
    });
  }

  template <class N, class S>
  std::shared_ptr<N> notifier(const NotifierProvider<N, S>& provider);

  // The settled value of a future provider: at once when it has one, else
  // when its current build completes. Rethrows the build's failure.
  // For a stream provider: its current item, or the first one.
  template <AsyncProvider P>
  QCoro::Task<typename P::Result> future(const P& provider);

  // Throws the value away (its disposers run now) together with every value
  // built from it; those still listened to are rebuilt at once.
  void invalidate(const ProviderBase& provider);

  // Internals shared with the elements and Ref.
  template <class P>
  detail::TypedElement<typename P::Value>& elementFor(const P& provider);
  void changed(detail::ElementBase& element);
  void addWaiter(detail::ElementBase& element, std::function<void()> wake);
  void wakeWaiters(detail::ElementBase& element);
  std::shared_ptr<bool> aliveFlag() const { return alive_; }

 private:
  void markDirty(detail::ElementBase& element, std::vector<detail::ElementBase*>& dirtied);
  void rebuildListened(const std::vector<detail::ElementBase*>& dirtied);

  std::map<const ProviderBase*, std::function<std::unique_ptr<detail::ElementBase>()>> overrides_;
  std::map<const ProviderBase*, std::unique_ptr<detail::ElementBase>> elements_;
  std::vector<detail::ElementBase*> creationOrder_;
  std::map<detail::ElementBase*, std::vector<std::function<void()>>> waiters_;
  int nextListenerId_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// --- elements ---------------------------------------------------------------

namespace detail {

template <class T>
class ValueElement final : public TypedElement<T> {
 public:
  explicit ValueElement(std::function<T(Ref&)> build) : build_(std::move(build)) {}
  bool rebuild() override {
    this->runDisposers();
    this->dropDependencies();
    const auto gen = ++this->generation;
    this->dirty = false;
    Ref ref(*this->container, *this, gen, this->container->aliveFlag());
    auto next = std::make_unique<T>(build_(ref));
    bool changed = true;
    if constexpr (std::equality_comparable<T>) changed = !value_ || !(*value_ == *next);
    value_ = std::move(next);
    return changed;
  }
  const T& current() const override { return *value_; }

 private:
  std::function<T(Ref&)> build_;
  std::unique_ptr<T> value_;
};

template <class T>
class FutureElement final : public TypedElement<AsyncValue<T>> {
 public:
  explicit FutureElement(std::function<QCoro::Task<T>(Ref&)> build) : build_(std::move(build)) {}
  bool rebuild() override {
    this->runDisposers();
    this->dropDependencies();
    const auto gen = ++this->generation;
    this->dirty = false;
    value_ = AsyncValue<T>::loading();
    // The build's ref lives as long as the build, which may outlive this value.
    run(gen, this->container->aliveFlag(),
        std::make_shared<Ref>(*this->container, *this, gen, this->container->aliveFlag()));
    return true;
  }
  const AsyncValue<T>& current() const override { return value_; }

 private:
  QCoro::Task<void> run(std::uint64_t gen, std::shared_ptr<bool> alive, std::shared_ptr<Ref> ref) {
    AsyncValue<T> result;
    try {
      auto task = build_(*ref);
      T v = co_await std::move(task);
      result = AsyncValue<T>::data(std::move(v));
    } catch (...) {
      result = AsyncValue<T>::error(std::current_exception());
    }
    if (!*alive || gen != this->generation || this->dirty) co_return;  // replaced: publish nothing
    value_ = std::move(result);
    this->container->wakeWaiters(*this);
    this->container->changed(*this);
  }
  std::function<QCoro::Task<T>(Ref&)> build_;
  AsyncValue<T> value_;
};

template <class T>
class StreamElement final : public TypedElement<AsyncValue<T>> {
 public:
  explicit StreamElement(std::function<QCoro::Task<void>(Ref&, StreamSink<T>)> build) : build_(std::move(build)) {}
  bool rebuild() override {
    this->runDisposers();
    this->dropDependencies();
    const auto gen = ++this->generation;
    this->dirty = false;
    value_ = AsyncValue<T>::loading();
    auto alive = this->container->aliveFlag();
    std::weak_ptr<bool> weakAlive = alive;
    auto active = [this, weakAlive, gen] {
      auto a = weakAlive.lock();
      return a && *a && gen == this->generation && !this->dirty;
    };
    StreamSink<T> sink(
        [this, active](AsyncValue<T> next) {
          if (!active()) return;
          value_ = std::move(next);
          this->container->wakeWaiters(*this);
          this->container->changed(*this);
        },
        active);
    // The ref lives as long as the build, which may outlive this value.
    run(std::make_shared<Ref>(*this->container, *this, gen, alive), std::move(sink));
    return true;
  }
  const AsyncValue<T>& current() const override { return value_; }

 private:
  QCoro::Task<void> run(std::shared_ptr<Ref> ref, StreamSink<T> sink) {
    std::exception_ptr failure;
    try {
      auto task = build_(*ref, sink);
      co_await std::move(task);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) sink.addError(failure);
  }
  std::function<QCoro::Task<void>(Ref&, StreamSink<T>)> build_;
  AsyncValue<T> value_;
};

template <class N, class S>
class NotifierElement final : public TypedElement<S> {
 public:
  explicit NotifierElement(std::function<std::shared_ptr<N>()> make) : make_(std::move(make)) {}
  bool rebuild() override {
    this->runDisposers();
    this->dropDependencies();
    const auto gen = ++this->generation;
    this->dirty = false;
    notifier = make_();
    ref_ = std::make_unique<Ref>(*this->container, *this, gen, this->container->aliveFlag());
    notifier->ref_ = ref_.get();
    std::weak_ptr<bool> alive = this->container->aliveFlag();
    notifier->publish_ = [this, alive, gen] {
      auto a = alive.lock();
      if (!a || !*a || gen != this->generation) return;
      this->container->wakeWaiters(*this);
      this->container->changed(*this);
    };
    building_ = true;
    auto first = notifier->build(*ref_);
    building_ = false;
    // A build may publish a newer state before it returns; then that stays.
    if (!notifier->state_) notifier->state_ = std::move(first);
    return true;
  }
  const S& current() const override { return notifier->state(); }
  std::shared_ptr<N> notifier;

 private:
  std::function<std::shared_ptr<N>()> make_;
  std::unique_ptr<Ref> ref_;
  bool building_ = false;
};

template <class T>
std::unique_ptr<ElementBase> makeElement(const Provider<T>& p) {
  return std::make_unique<ValueElement<T>>(p.build());
}
template <class T>
std::unique_ptr<ElementBase> makeElement(const FutureProvider<T>& p) {
  return std::make_unique<FutureElement<T>>(p.build());
}
template <class T>
std::unique_ptr<ElementBase> makeElement(const StreamProvider<T>& p) {
  return std::make_unique<StreamElement<T>>(p.build());
}
template <class N, class S>
std::unique_ptr<ElementBase> makeElement(const NotifierProvider<N, S>& p) {
  return std::make_unique<NotifierElement<N, S>>(p.make());
}

struct WaitAwaiter {
  ProviderContainer* container;
  ElementBase* element;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    container->addWaiter(*element, [handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

template <class S>
void Notifier<S>::setState(S next) {
  state_ = std::move(next);
  if (publish_) publish_();
}

// --- overrides ----------------------------------------------------------------

template <class T>
Override overrideWithValue(const Provider<T>& provider, T value) {
  return {&provider,
          [value] { return std::make_unique<detail::ValueElement<T>>([value](Ref&) { return value; }); }};
}
template <class T>
Override overrideWith(const Provider<T>& provider, std::function<T(Ref&)> build) {
  return {&provider, [build] { return std::make_unique<detail::ValueElement<T>>(build); }};
}
template <class T>
Override overrideWith(const FutureProvider<T>& provider, std::function<QCoro::Task<T>(Ref&)> build) {
  return {&provider, [build] { return std::make_unique<detail::FutureElement<T>>(build); }};
}
template <class T>
Override overrideWith(const StreamProvider<T>& provider, std::function<QCoro::Task<void>(Ref&, StreamSink<T>)> build) {
  return {&provider, [build] { return std::make_unique<detail::StreamElement<T>>(build); }};
}
// A stream provider that publishes one value at once and then stays.
template <class T>
Override overrideWithValue(const StreamProvider<T>& provider, T value) {
  return overrideWith(provider, std::function<QCoro::Task<void>(Ref&, StreamSink<T>)>(
                                    [value](Ref&, StreamSink<T> sink) -> QCoro::Task<void> {
                                      sink.add(value);
                                      co_return;
                                    }));
}
template <class N, class S>
Override overrideWith(const NotifierProvider<N, S>& provider, std::function<std::shared_ptr<N>()> make) {
  return {&provider, [make] { return std::make_unique<detail::NotifierElement<N, S>>(make); }};
}

// --- container templates ------------------------------------------------------

template <class P>
detail::TypedElement<typename P::Value>& ProviderContainer::elementFor(const P& provider) {
  auto found = elements_.find(&provider);
  if (found == elements_.end()) {
    auto o = overrides_.find(&provider);
    std::unique_ptr<detail::ElementBase> made =
        o != overrides_.end() ? o->second() : detail::makeElement(provider);
    made->container = this;
    made->provider = &provider;
    creationOrder_.push_back(made.get());
    found = elements_.emplace(&provider, std::move(made)).first;
  }
  return static_cast<detail::TypedElement<typename P::Value>&>(*found->second);
}

template <class N, class S>
std::shared_ptr<N> ProviderContainer::notifier(const NotifierProvider<N, S>& provider) {
  auto& e = elementFor(provider);
  if (e.dirty) e.rebuild();
  return static_cast<detail::NotifierElement<N, S>&>(static_cast<detail::ElementBase&>(e)).notifier;
}

template <AsyncProvider P>
QCoro::Task<typename P::Result> ProviderContainer::future(const P& provider) {
  auto alive = alive_;
  for (;;) {
    if (!*alive) throw std::logic_error("the provider container is gone");
    const auto& value = read(provider);
    if (!value.isLoading()) co_return value.requireValue();
    co_await detail::WaitAwaiter{this, &elementFor(provider)};
  }
}

template <class P>
const typename P::Value& Ref::watch(const P& provider) {
  auto& dep = container_.elementFor(provider);
  if (dep.dirty) dep.rebuild();
  if (isCurrent()) {
    element_.dependencies.insert(&dep);
    dep.dependents.insert(&element_);
  }
  return dep.current();
}

template <class P>
const typename P::Value& Ref::read(const P& provider) {
  return container_.read(provider);
}

template <AsyncProvider P>
void Ref::watchRebuilds(const P& provider) {
  auto& dep = container_.elementFor(provider);
  if (dep.dirty) dep.rebuild();
  if (isCurrent()) {
    element_.dependencies.insert(&dep);
    dep.futureDependents.insert(&element_);
  }
}

template <AsyncProvider P>
QCoro::Task<typename P::Result> Ref::watchFuture(const P& provider) {
  watchRebuilds(provider);
  return container_.future(provider);
}

template <class N, class S>
std::shared_ptr<N> Ref::notifier(const NotifierProvider<N, S>& provider) {
  return container_.notifier(provider);
}

template <class P>
Subscription Ref::listen(const P& provider, std::function<void(const typename P::Value&)> onChange,
                         bool fireImmediately) {
  auto subscription =
      std::make_shared<Subscription>(container_.listen(provider, std::move(onChange), fireImmediately));
  onDispose([subscription] { subscription->close(); });
  return Subscription([subscription] { subscription->close(); });
}

// Reads a future provider from outside any view: keeps it alive while it
// settles, bounded by `timeout` when one is given (ProviderTimeout then).
template <class T>
QCoro::Task<T> readSettled(ProviderContainer& container, const FutureProvider<T>& provider,
                           std::optional<std::chrono::milliseconds> timeout = std::nullopt);

}  // namespace tovra::app::shell

#include "app/shell/providers_settled.h"
