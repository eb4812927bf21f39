#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/window_placement.h"
#include "testing/temp_dir.h"

namespace tovra::platform {
namespace {

using namespace std::chrono_literals;

TEST(SingleInstanceKey, FollowsTheWorkedExampleAndItsEdges) {
  const std::string id(kApplicationId);
  ASSERT_EQ(id.size(), 20u);
  EXPECT_EQ(singleInstanceKeyFor("C:\\Shop"), id + ".6133108480948240468");
  EXPECT_EQ(singleInstanceKeyFor("c:\\SHOP"), singleInstanceKeyFor("C:\\Shop"));
  EXPECT_NE(singleInstanceKeyFor("C:\\Shop\\"), singleInstanceKeyFor("C:\\Shop"));
  EXPECT_EQ(singleInstanceKeyFor(nullptr), id);
  EXPECT_EQ(singleInstanceKeyFor(""), id);
  // Only A to Z fold: an accented capital keeps its own key.
  EXPECT_NE(singleInstanceKeyFor("/srv/\xC3\x89tal"), singleInstanceKeyFor("/srv/\xC3\xA9tal"));
  // Beyond the basic plane: UTF-16 surrogates, not UTF-8 bytes, are hashed.
  EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
  EXPECT_EQ(utf16FromUtf8("a\xFF"
                          "b"),
            std::u16string(u"a\uFFFDb"));
}

TEST(SingleInstanceKey, ReadsTheEnvironmentOnEachCall) {
  setenv("TOVRA_WORKSPACE_DIR", "C:\\Shop", 1);
  EXPECT_EQ(singleInstanceKey(), singleInstanceKeyFor("C:\\Shop"));
  setenv("TOVRA_WORKSPACE_DIR", "", 1);
  EXPECT_EQ(singleInstanceKey(), std::string(kApplicationId));
  unsetenv("TOVRA_WORKSPACE_DIR");
}

TEST(WindowPlacement, ScalesByDpiAndTruncates) {
  EXPECT_EQ(scaleForDpi(kFirstWindow, 96), (PixelRect{10, 10, 1280, 720}));
  EXPECT_EQ(scaleForDpi(kFirstWindow, 120), (PixelRect{12, 12, 1600, 900}));
  EXPECT_EQ(scaleForDpi(kFirstWindow, 144), (PixelRect{15, 15, 1920, 1080}));
}

class InstanceGateTest : public ::testing::Test {
 protected:
  std::unique_ptr<InstanceGate> gate(std::chrono::milliseconds wait = 300ms) {
    return makeLinuxInstanceGate("com.tovra.test.gate", dir_.path().string(), wait);
  }
  static bool waitFor(const std::atomic<int>& counter, int value) {
    for (int i = 0; i < 200 && counter.load() < value; ++i) std::this_thread::sleep_for(10ms);
    return counter.load() >= value;
  }
  testing::TempDir dir_;
};

TEST_F(InstanceGateTest, SecondStartShowsTheFirstAndEndsAfterItsWait) {
  auto first = gate();
  ASSERT_TRUE(first->runIfSingleInstance(false));
  std::atomic<int> shows{0};
  first->setShowHandler([&] { ++shows; });

  auto second = gate();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(second->runIfSingleInstance(false));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  EXPECT_TRUE(waitFor(shows, 1));

  // Autostarted: nothing is shown.
  auto third = gate(50ms);
  EXPECT_FALSE(third->runIfSingleInstance(true));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(shows.load(), 1);
}

TEST_F(InstanceGateTest, ShowRequestsBeforeTheHandlerAreKept) {
  auto first = gate();
  ASSERT_TRUE(first->runIfSingleInstance(true));
  ASSERT_TRUE(sendShow("com.tovra.test.gate", dir_.path().string()));
  std::this_thread::sleep_for(100ms);
  std::atomic<int> shows{0};
  first->setShowHandler([&] { ++shows; });
  EXPECT_TRUE(waitFor(shows, 1));
  // Anything but "show" does nothing.
  EXPECT_FALSE(sendShow("com.tovra.test.other", dir_.path().string()));
}

TEST_F(InstanceGateTest, TakesOverWhenTheFirstEndsWithinTheWait) {
  auto first = gate();
  ASSERT_TRUE(first->runIfSingleInstance(false));
  auto second = gate(3000ms);
  std::thread closer([&] {
    std::this_thread::sleep_for(150ms);
    first.reset();
  });
  EXPECT_TRUE(second->runIfSingleInstance(false));
  closer.join();
  // The new holder answers show requests itself.
  std::atomic<int> shows{0};
  second->setShowHandler([&] { ++shows; });
  EXPECT_TRUE(sendShow("com.tovra.test.gate", dir_.path().string()));
  EXPECT_TRUE(waitFor(shows, 1));
}

TEST_F(InstanceGateTest, OtherFoldersDoNotMeet) {
  auto first = makeLinuxInstanceGate(singleInstanceKeyFor("/a"), dir_.path().string(), 100ms);
  auto second = makeLinuxInstanceGate(singleInstanceKeyFor("/b"), dir_.path().string(), 100ms);
  EXPECT_TRUE(first->runIfSingleInstance(false));
  EXPECT_TRUE(second->runIfSingleInstance(false));
}

TEST_F(InstanceGateTest, NoRuntimeFolderRunsUnguarded) {
  auto first = makeLinuxInstanceGate("k", "", 100ms);
  auto second = makeLinuxInstanceGate("k", "", 100ms);
  EXPECT_TRUE(first->runIfSingleInstance(false));
  EXPECT_TRUE(second->runIfSingleInstance(false));
}

}  // namespace
}  // namespace tovra::platform
