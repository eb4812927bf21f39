// Calls through the exported entries, as the app makes them: argument buffers
// from tovra_buffer_alloc, frames back by return (synchronous) or through the
// registered post function (asynchronous).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/codec/codec.h"
#include "bridge/generated/functions.h"
#include "core/bridge/handler.h"
#include "core/bridge/tests/posted_frames.h"
#include "include/tovra_bridge.h"

namespace tovra::bridge {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr int32_t kIsSelectableStatus = 173;  // sync: text -> bool
constexpr int32_t kDocumentLines = 62;        // async: i64, DocumentKind, text
constexpr int32_t kReadAll = 446;             // async: i64, text
constexpr int32_t kInitApp = 408;
constexpr int32_t kDeliberatePanic = 59;
constexpr int32_t kTablesAwaitingRowMapping = 507;
constexpr int32_t kWatchTables = 511;  // async: sink, i64

// Frames posted to the app, by port.
using Ports = tovra::testing::PostedFrames;

int64_t next_port() {
  static std::atomic<int64_t> port{100};
  return port++;
}

// An argument buffer of the given capacity holding the bytes.
struct Args {
  uint8_t* data;
  int32_t capacity;
  int32_t length;
};
Args args(const Bytes& bytes, int32_t capacity = -1) {
  if (capacity < 0) capacity = static_cast<int32_t>(bytes.size());
  uint8_t* data = tovra_buffer_alloc(capacity);
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  return {data, capacity, static_cast<int32_t>(bytes.size())};
}

template <class... T>
Bytes encode(const T&... values) {
  codec::Writer w;
  (codec::write(w, values), ...);
  return Bytes(w.data(), w.data() + w.size());
}

Bytes call_sync(int32_t id, Args a) {
  TovraSyncResult r = dispatch_sync_call(id, a.data, a.capacity, a.length);
  Bytes out(r.ptr, r.ptr + r.len);
  tovra_sync_result_free(r.ptr, r.len);
  return out;
}

Bytes call_async(int32_t id, Args a, int64_t port = next_port()) {
  dispatch_async_call(id, port, a.data, a.capacity, a.length);
  auto frames = Ports::instance().wait(port, 1);
  return frames.empty() ? Bytes{} : frames.front();
}

// The kind byte and the text of an error or panic frame.
std::pair<int, std::string> text_frame(const Bytes& frame) {
  if (frame.size() < 5) return {frame.empty() ? -1 : frame[0], "<not a text frame>"};
  int32_t len;
  std::memcpy(&len, frame.data() + 1, 4);
  EXPECT_EQ(frame.size(), 5u + len);
  return {frame[0], std::string(frame.begin() + 5, frame.end())};
}

class BridgeDispatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tovra_register_post(&Ports::post); }
};

TEST_F(BridgeDispatch, MalformedSynchronousArgumentsGivePanicFrames) {
  const Bytes good = encode(std::string("void"));
  Bytes long_by_one = good;
  long_by_one.push_back(0);
  Bytes short_by_one(good.begin(), good.end() - 1);
  struct Case {
    const char* what;
    Args args;
    std::string panic;
  };
  const Case cases[] = {
      {"one byte short", args(short_by_one), "failed to fill whole buffer"},
      // The app's buffers are longer than their data and zero-filled: the
      // short text reads a zero and then fails the end check.
      {"one byte short in a longer buffer", args(short_by_one, 64),
       "assertion `left == right` failed\n  left: 7\n right: 8"},
      {"one byte long", args(long_by_one), "assertion `left == right` failed\n  left: 9\n right: 8"},
      {"count -1", args(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), "capacity overflow"},
      {"count 2147483647 with four bytes left", args(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'v', 'o', 'i', 'd'}),
       "failed to fill whole buffer"},
      {"data length beyond the buffer", Args{tovra_buffer_alloc(4), 4, 8},
       "the argument buffer is malformed: capacity 4, data length 8"},
  };
  for (const Case& c : cases) {
    auto [kind, text] = text_frame(call_sync(kIsSelectableStatus, c.args));
    EXPECT_EQ(kind, 3) << c.what;
    EXPECT_EQ(text, c.panic) << c.what;
  }
  auto [kind, text] = text_frame(call_sync(kIsSelectableStatus, args(encode(std::string("a\xFF")))));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(text.rfind("called `Result::unwrap()` on an `Err` value: invalid utf-8 sequence from index 1", 0),
            0u)
      << text;

  // The library serves the next call: a well-formed request reaches the
  // function, whose body is not written yet.
  auto next = text_frame(call_sync(kIsSelectableStatus, args(good, 64)));
  EXPECT_EQ(next,
            std::make_pair(1, std::string("domain_is_selectable_sales_order_status is not available yet")));
}

TEST_F(BridgeDispatch, MalformedAsynchronousArgumentsPostOnePanicFrame) {
  struct Case {
    const char* what;
    int32_t id;
    Bytes bytes;
    std::string panic;
  };
  const Case cases[] = {
      {"handle of 7 bytes", kReadAll, Bytes{1, 0, 0, 0, 0, 0, 0}, "failed to fill whole buffer"},
      {"DocumentKind 3", kDocumentLines, encode(int64_t{1}, int32_t{3}, std::string("d")),
       "internal error: entered unreachable code: Invalid variant for DocumentKind: 3"},
      {"one byte long", kReadAll, encode(int64_t{1}, std::string("products"), uint8_t{0}),
       "assertion `left == right` failed\n  left: 21\n right: 20"},
  };
  for (const Case& c : cases) {
    int64_t port = next_port();
    auto [kind, text] = text_frame(call_async(c.id, args(c.bytes), port));
    EXPECT_EQ(kind, 3) << c.what;
    EXPECT_EQ(text, c.panic) << c.what;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Ports::instance().now(port).size(), 1u) << c.what << ": exactly one frame";
  }
  // A well-formed call then reaches the function, which looks for a
  // workspace this test never opened.
  auto next = text_frame(call_async(kDocumentLines, args(encode(int64_t{1}, int32_t{2}, std::string("d")))));
  EXPECT_EQ(next, std::make_pair(1, std::string("workspace 1 is not open")));
}

TEST_F(BridgeDispatch, AsynchronousResults) {
  EXPECT_EQ(call_async(kInitApp, args({})), (Bytes{0}));
  EXPECT_EQ(call_async(kTablesAwaitingRowMapping, args({})), (Bytes{0, 0, 0, 0, 0}));
  auto [kind, text] = text_frame(call_async(kDeliberatePanic, args({})));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(text.rfind("deliberate panic to exercise the bridge boundary", 0), 0u);
}

TEST_F(BridgeDispatch, CommandDiagnosticsRefusesNegativePageSizes) {
  constexpr int32_t kCommandDiagnostics = 39;
  auto call = [](int64_t page_size) {
    return text_frame(call_async(kCommandDiagnostics, args(encode(int64_t{1}, std::string("u1"), page_size,
                                                                  std::optional<int64_t>{}))));
  };
  EXPECT_EQ(call(-1), std::make_pair(1, std::string("Page size must be positive.")));
  EXPECT_EQ(call(0), std::make_pair(1, std::string("command_diagnostics is not available yet")));
}

TEST_F(BridgeDispatch, WorkersSurvivePanics) {
  // More panics than workers: every worker has faulted at least once, and
  // the pool still answers.
  const size_t panics = 2 * BridgeHandler::get().worker_count() + 1;
  std::vector<int64_t> ports;
  for (size_t i = 0; i < panics; ++i) {
    ports.push_back(next_port());
    dispatch_async_call(kDeliberatePanic, ports.back(), nullptr, 0, 0);
  }
  for (int64_t port : ports) EXPECT_EQ(text_frame(Ports::instance().wait(port, 1).at(0)).first, 3);
  EXPECT_EQ(call_async(kInitApp, args({})), (Bytes{0}));
}

TEST_F(BridgeDispatch, StreamSinkClosesWhenItsLastHolderLetsGo) {
  // A valid sink whose call then fails to decode: the panic on the reply
  // port, the close byte on the sink's port.
  int64_t sink = next_port();
  auto [kind, text] = text_frame(call_async(kWatchTables, args(encode(std::to_string(sink)))));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(text, "failed to fill whole buffer");
  EXPECT_EQ(Ports::instance().wait(sink, 1), (std::vector<Bytes>{{2}}));

  // A sink text that is not a number: a panic, and no sink exists.
  int64_t unused = next_port();
  auto bad = text_frame(call_async(kWatchTables, args(encode(std::string("12a"), int64_t{1}))));
  EXPECT_EQ(bad.first, 3);
  EXPECT_NE(bad.second.find("\"12a\""), std::string::npos) << bad.second;

  // A well-formed call on a workspace that is not open: the error on the
  // reply port; the job let the sink go, so the stream is closed.
  sink = next_port();
  auto answer = text_frame(call_async(kWatchTables, args(encode("+" + std::to_string(sink), int64_t{1}))));
  EXPECT_EQ(answer, std::make_pair(1, std::string("workspace 1 is not open")));
  EXPECT_EQ(Ports::instance().wait(sink, 1), (std::vector<Bytes>{{2}}));
  EXPECT_TRUE(Ports::instance().now(unused).empty());
}

TEST_F(BridgeDispatch, ContentHashIsTheGeneratedConstant) {
  EXPECT_EQ(bridge_content_hash(), kContentHash);
  EXPECT_EQ(bridge_content_hash(), bridge_content_hash());
}

TEST_F(BridgeDispatch, IdsOutsideTheTableArePanicFramesAndTheLibraryServesOn) {
  // A sync id sent to the async dispatcher and the reverse are as unknown as
  // an id of no function. Each call carries an argument buffer, which the
  // library frees (the sanitiser build sees a leak otherwise).
  const Bytes some_arguments = encode(std::string("void"));
  // The first id that the definition leaves out (0, already a case, when
  // it leaves out none).
  int32_t unused_id = 0;
  for (int32_t id = 1; id <= kMaxFunctionId && unused_id == 0; ++id) {
    if (std::ranges::none_of(kFunctions, [id](const FunctionInfo& f) { return f.id == id; })) unused_id = id;
  }
  struct Case {
    int32_t id;
    const char* what;
  };
  const Case sync_cases[] = {{0, "zero"},
                             {-1, "negative"},
                             {kMaxFunctionId + 1, "past the last id"},
                             {std::numeric_limits<int32_t>::max(), "the largest id"},
                             {unused_id, "an id between functions"},
                             {kInitApp, "an asynchronous function"}};
  for (const Case& c : sync_cases) {
    auto [kind, text] = text_frame(call_sync(c.id, args(some_arguments)));
    EXPECT_EQ(kind, 3) << c.what;
    EXPECT_EQ(text, "no synchronous bridge function has the id " + std::to_string(c.id)) << c.what;
  }
  const Case async_cases[] = {{0, "zero"},
                              {-1, "negative"},
                              {kMaxFunctionId + 1, "past the last id"},
                              {std::numeric_limits<int32_t>::min(), "the smallest id"},
                              {unused_id, "an id between functions"},
                              {kIsSelectableStatus, "a synchronous function"}};
  for (const Case& c : async_cases) {
    int64_t port = next_port();
    auto [kind, text] = text_frame(call_async(c.id, args(some_arguments), port));
    EXPECT_EQ(kind, 3) << c.what;
    EXPECT_EQ(text, "no asynchronous bridge function has the id " + std::to_string(c.id)) << c.what;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Ports::instance().now(port).size(), 1u) << c.what << ": exactly one frame";
  }
  // Calls without an argument buffer are answered alike.
  EXPECT_EQ(text_frame(call_sync(kMaxFunctionId + 1, Args{nullptr, 0, 0})).first, 3);
  EXPECT_EQ(text_frame(call_async(kMaxFunctionId + 1, Args{nullptr, 0, 0})).first, 3);

  // Both dispatchers still serve.
  EXPECT_EQ(text_frame(call_sync(kIsSelectableStatus, args(some_arguments))),
            std::make_pair(1, std::string("domain_is_selectable_sales_order_status is not available yet")));
  EXPECT_EQ(call_async(kInitApp, args({})), (Bytes{0}));
}

}  // namespace
}  // namespace tovra::bridge
