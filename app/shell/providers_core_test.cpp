#include "app/shell/providers_core.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoroTimer>

namespace tovra::app::shell {
namespace {

using namespace std::chrono_literals;

QCoro::Task<void> sleepFor(std::chrono::milliseconds ms) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
}

class Counter : public Notifier<int> {
 public:
  int build(Ref&) override { return 0; }
  void increment() { setState(state() + 1); }
};

NotifierProvider<Counter, int> counterProvider("counter");
int doubledBuilds = 0;
std::vector<std::string> disposed;
Provider<int> doubledProvider("doubled", [](Ref& ref) {
  ++doubledBuilds;
  const int n = ref.watch(counterProvider);
  ref.onDispose([n] { disposed.push_back("doubled " + std::to_string(n)); });
  return n * 2;
});
Provider<std::string> nameProvider("name", [](Ref&) { return std::string("real"); });

// QCoro::waitFor drops a coroutine's exception and never returns; this keeps it.
template <class T>
T await(QCoro::Task<T> task) {
  auto wrapped = [](QCoro::Task<T> t) -> QCoro::Task<std::pair<std::optional<T>, std::exception_ptr>> {
    try {
      co_return std::pair<std::optional<T>, std::exception_ptr>{co_await std::move(t), nullptr};
    } catch (...) {
      co_return std::pair<std::optional<T>, std::exception_ptr>{std::nullopt, std::current_exception()};
    }
  };
  auto [value, error] = QCoro::waitFor(wrapped(std::move(task)));
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

TEST(Providers, WatchRebuildsDependentsAndRunsDisposersBeforeEachRebuild) {
  doubledBuilds = 0;
  disposed.clear();
  ProviderContainer container;
  std::vector<int> seen;
  auto sub = container.listen(doubledProvider, [&](const int& v) { seen.push_back(v); });
  EXPECT_EQ(container.read(doubledProvider), 0);
  container.notifier(counterProvider)->increment();
  container.notifier(counterProvider)->increment();
  EXPECT_EQ(seen, (std::vector<int>{2, 4}));
  EXPECT_EQ(doubledBuilds, 3);
  EXPECT_EQ(disposed, (std::vector<std::string>{"doubled 0", "doubled 1"}));

  sub.close();
  container.notifier(counterProvider)->increment();
  EXPECT_EQ(seen.size(), 2u);  // closed: no more calls, and no eager rebuild
  EXPECT_EQ(doubledBuilds, 3);
  EXPECT_EQ(container.read(doubledProvider), 6);
}

TEST(Providers, OverridesAndSeparateContainers) {
  ProviderContainer plain;
  ProviderContainer overridden({overrideWithValue(nameProvider, std::string("test"))});
  EXPECT_EQ(plain.read(nameProvider), "real");
  EXPECT_EQ(overridden.read(nameProvider), "test");
  plain.notifier(counterProvider)->increment();
  EXPECT_EQ(plain.read(counterProvider), 1);
  EXPECT_EQ(overridden.read(counterProvider), 0);
}

int futureBuilds = 0;
FutureProvider<int> slowProvider("slow", [](Ref& ref) -> QCoro::Task<int> {
  const int n = ref.watch(counterProvider);
  ++futureBuilds;
  co_await sleepFor(20ms);
  if (n == 99) throw std::runtime_error("refused");
  co_return n + 100;
});

TEST(Providers, FutureValuesLoadSettleAndDropStaleBuilds) {
  futureBuilds = 0;
  ProviderContainer container;
  std::vector<std::string> states;
  auto sub = container.listen(slowProvider, [&](const AsyncValue<int>& v) {
    states.push_back(v.isLoading() ? "loading" : v.hasValue() ? std::to_string(*v.valueOrNull()) : "error");
  });
  EXPECT_TRUE(container.read(slowProvider).isLoading());
  // A change while the first build waits: only the second build publishes.
  container.notifier(counterProvider)->increment();
  EXPECT_EQ(await(container.future(slowProvider)), 101);
  EXPECT_EQ(futureBuilds, 2);
  EXPECT_EQ(states, (std::vector<std::string>{"loading", "101"}));

  auto counter = container.notifier(counterProvider);
  for (int i = 1; i < 99; ++i) counter->increment();
  EXPECT_THROW(await(container.future(slowProvider)), std::runtime_error);
  EXPECT_TRUE(container.read(slowProvider).hasError());
}

FutureProvider<int> neverProvider("never", [](Ref&) -> QCoro::Task<int> {
  co_await sleepFor(10s);
  co_return 1;
});

TEST(Providers, ReadSettledKeepsAliveAndTimesOut) {
  ProviderContainer container;
  EXPECT_EQ(await(readSettled(container, slowProvider)), 100);
  EXPECT_EQ(await(readSettled(container, slowProvider, 500ms)), 100);
  EXPECT_THROW(await(readSettled(container, neverProvider, 30ms)), ProviderTimeout);
}

TEST(Providers, InvalidateRebuildsListenedValues) {
  ProviderContainer container;
  int builds = 0;
  static Provider<int> counted("counted", [](Ref&) {
    static int n = 0;
    return ++n;
  });
  auto sub = container.listen(counted, [&](const int&) { ++builds; });
  const int first = container.read(counted);
  container.invalidate(counted);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(container.read(counted), first + 1);
}

// A stream the test feeds: one per build, ended when the build is disposed.
struct Feed {
  std::vector<StreamSink<int>> sinks;
  int cancelled = 0;
};
Feed feed;
StreamProvider<int> fedProvider("fed", [](Ref& ref, StreamSink<int> sink) -> QCoro::Task<void> {
  const int base = ref.watch(counterProvider);
  feed.sinks.push_back(sink);
  ref.onDispose([] { ++feed.cancelled; });
  if (base == 5) throw std::runtime_error("broken feed");
  co_return;
});
Provider<std::string> fedTextProvider("fedText", [](Ref& ref) {
  const auto& v = ref.watch(fedProvider);
  return v.isLoading() ? std::string("loading") : v.hasError() ? std::string("error") : std::to_string(*v.valueOrNull());
});

TEST(Providers, StreamValuesLoadThenFollowEveryItemOfTheCurrentBuild) {
  feed = Feed{};
  ProviderContainer container;
  std::vector<std::string> texts;
  auto sub = container.listen(fedTextProvider, [&](const std::string& t) { texts.push_back(t); });
  EXPECT_EQ(container.read(fedTextProvider), "loading");
  ASSERT_EQ(feed.sinks.size(), 1u);
  feed.sinks[0].add(1);
  feed.sinks[0].add(2);
  feed.sinks[0].addError(std::make_exception_ptr(std::runtime_error("read failed")));
  feed.sinks[0].add(3);
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "error", "3"}));

  // A rebuild disposes the old build: its sink goes quiet, the value loads again.
  container.notifier(counterProvider)->increment();
  EXPECT_EQ(feed.cancelled, 1);
  EXPECT_EQ(container.read(fedTextProvider), "loading");
  EXPECT_FALSE(feed.sinks[0].active());
  feed.sinks[0].add(40);
  EXPECT_EQ(container.read(fedTextProvider), "loading");
  ASSERT_EQ(feed.sinks.size(), 2u);
  feed.sinks[1].add(7);
  EXPECT_EQ(await(container.future(fedProvider)), 7);

  // A build that throws publishes its failure.
  auto counter = container.notifier(counterProvider);
  for (int i = 1; i < 5; ++i) counter->increment();
  EXPECT_TRUE(container.read(fedProvider).hasError());
  EXPECT_THROW(await(container.future(fedProvider)), std::runtime_error);
}

StreamProviderFamily<std::string, std::string> echoFamily(
    "echo", [](Ref&, StreamSink<std::string> sink, std::string key) -> QCoro::Task<void> {
      sink.add("echo " + key);
      co_return;
    });

TEST(Providers, StreamFamiliesGiveOneStableProviderPerKeyAndCanBeOverridden) {
  EXPECT_EQ(&echoFamily("a"), &echoFamily("a"));
  EXPECT_NE(&echoFamily("a"), &echoFamily("b"));
  ProviderContainer container({overrideWithValue(echoFamily("b"), std::string("fixed"))});
  EXPECT_EQ(*container.read(echoFamily("a")).valueOrNull(), "echo a");
  EXPECT_EQ(*container.read(echoFamily("b")).valueOrNull(), "fixed");
}

}  // namespace
}  // namespace tovra::app::shell
