// The client's call path against a stand-in library whose exports record
// every call and answer frames chosen by the test: start-up, argument bytes,
// result frames of every kind, synchronous frees and streams.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fmt/format.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/bridge/bridge_library.h"
#include "app/native/bridge/library_location.h"
#include "app/native/bridge/tests/await.h"
#include "bridge/codec/frame.h"
#include "bridge/generated/client_calls.h"
#include "bridge/generated/functions.h"

namespace tovra::app::native {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::awaitDone;

Bytes hex(std::string_view text) {
  Bytes out;
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += c;
  }
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::string toHex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Bytes textFrame(uint8_t kind, const std::string& text) {
  codec::Buffer b = codec::text_frame(static_cast<codec::FrameKind>(kind), text);
  Bytes out(b.data, b.data + b.size);
  std::free(b.data);
  return out;
}

// ------------------------------------------------------------ the stand-in

struct Dispatched {
  int32_t id;
  int64_t port;  // 0 for a synchronous call
  Bytes args;
  int32_t capacity;
};

struct FakeLibrary {
  std::mutex mutex;
  std::vector<Dispatched> calls;
  std::deque<Bytes> asyncAnswers;  // posted, in turn, to the reply port of each asynchronous call
  Bytes initAppAnswer{0};
  Bytes syncAnswer{0};
  int syncFrees = 0;
  int32_t hash = bridge::kContentHash;
  TovraPostFunction post = nullptr;

  Dispatched last() {
    std::lock_guard lock(mutex);
    return calls.back();
  }
};

FakeLibrary& fake() {
  static FakeLibrary library;
  return library;
}

// Posts a frame the way the library does: from a thread of its own.
bool postFromLibraryThread(int64_t port, Bytes frame) {
  bool accepted = false;
  std::thread([&] { accepted = fake().post(port, frame.data(), static_cast<int32_t>(frame.size())); }).join();
  return accepted;
}

extern "C" {
int32_t fakeContentHash() { return fake().hash; }
void fakeRegisterPost(TovraPostFunction post) { fake().post = post; }
uint8_t* fakeAlloc(int32_t capacity) { return static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity), 1)); }
void fakeBufferFree(uint8_t* data, int32_t) { std::free(data); }
void fakeDispatchAsync(int32_t id, int64_t port, uint8_t* args, int32_t capacity, int32_t length) {
  Bytes answer;
  bool answered = false;
  {
    std::lock_guard lock(fake().mutex);
    fake().calls.push_back({id, port, Bytes(args, args + length), capacity});
    if (id == 408) {
      answer = fake().initAppAnswer;
      answered = true;
    } else if (!fake().asyncAnswers.empty()) {
      answer = std::move(fake().asyncAnswers.front());
      fake().asyncAnswers.pop_front();
      answered = true;
    }
  }
  std::free(args);
  if (answered) postFromLibraryThread(port, std::move(answer));
}
TovraSyncResult fakeDispatchSync(int32_t id, uint8_t* args, int32_t capacity, int32_t length) {
  std::lock_guard lock(fake().mutex);
  fake().calls.push_back({id, 0, Bytes(args, args + length), capacity});
  std::free(args);
  auto* frame = static_cast<uint8_t*>(std::malloc(fake().syncAnswer.size()));
  std::memcpy(frame, fake().syncAnswer.data(), fake().syncAnswer.size());
  return {frame, static_cast<int32_t>(fake().syncAnswer.size())};
}
void fakeSyncResultFree(uint8_t* frame, int32_t) {
  ++fake().syncFrees;
  std::free(frame);
}
}

std::unique_ptr<BridgeWire> fakeWire(std::string missing = "") {
  std::map<std::string, void*> exports = {
      {"bridge_content_hash", reinterpret_cast<void*>(&fakeContentHash)},
      {"tovra_register_post", reinterpret_cast<void*>(&fakeRegisterPost)},
      {"tovra_buffer_alloc", reinterpret_cast<void*>(&fakeAlloc)},
      {"tovra_buffer_free", reinterpret_cast<void*>(&fakeBufferFree)},
      {"dispatch_async_call", reinterpret_cast<void*>(&fakeDispatchAsync)},
      {"dispatch_sync_call", reinterpret_cast<void*>(&fakeDispatchSync)},
      {"tovra_sync_result_free", reinterpret_cast<void*>(&fakeSyncResultFree)},
  };
  exports.erase(missing);
  return std::make_unique<BridgeWire>(
      [exports](const char* name) -> void* {
        auto it = exports.find(name);
        return it == exports.end() ? nullptr : it->second;
      },
      "the stand-in library");
}

template <class F>
std::string outcome(F&& f) {
  try {
    return "= " + f();
  } catch (const BridgeException& e) {
    return std::string("BridgeException: ") + e.what();
  } catch (const BridgePanicException& e) {
    return std::string("BridgePanicException: ") + e.what();
  } catch (const BridgeStateError& e) {
    return std::string("BridgeStateError: ") + e.what();
  } catch (const BridgeDecodeError& e) {
    return std::string("BridgeDecodeError: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
}

void startProcessBridge() {
  if (BridgeLibrary::instance().state() == BridgeLibrary::State::NotStarted) {
    awaitDone(BridgeLibrary::instance().init(fakeWire()));
  }
  ASSERT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::Started);
}

// ------------------------------------------------------------ start-up

// Runs first: the process's bridge has not been started.
TEST(BridgeStartUp, RefusesAnotherHashThenStartsOnceAndRunsInitApp) {
  ASSERT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::NotStarted);
  const size_t callsBefore = fake().calls.size();
  EXPECT_EQ(outcome([] { return fmt::format("{}", domainLabelSymbologies().size()); }),
            "BridgeStateError: " + bridgeNotStartedText());
  EXPECT_EQ(outcome([] { return std::to_string(awaitDone(openWorkspaceCount())); }),
            "BridgeStateError: " + bridgeNotStartedText());
  EXPECT_EQ(fake().calls.size(), callsBefore) << "a call was sent before start-up";

  fake().hash = bridge::kContentHash + 1;
  std::string refused = outcome([] {
    awaitDone(BridgeLibrary::instance().init(fakeWire()));
    return std::string();
  });
  fake().hash = bridge::kContentHash;
  EXPECT_NE(refused.find(fmt::format("content hash is {} but the app's is {}", bridge::kContentHash + 1,
                                     bridge::kContentHash)),
            std::string::npos)
      << refused;
  EXPECT_EQ(BridgeLibrary::instance().state(), BridgeLibrary::State::NotStarted);
  EXPECT_EQ(fake().post, nullptr) << "a refused library must not get the post function";

  startProcessBridge();
  EXPECT_NE(fake().post, nullptr);
  Dispatched init = fake().last();
  EXPECT_EQ(init.id, 408);
  EXPECT_TRUE(init.args.empty());
  EXPECT_EQ(init.capacity, 8);

  EXPECT_NE(outcome([] {
              awaitDone(BridgeLibrary::instance().init(fakeWire()));
              return std::string();
            }).find("must not be initialised twice"),
            std::string::npos);
  fake().syncAnswer = hex("00 01000000 04000000 65616e38");
  EXPECT_EQ(domainLabelSymbologies(), std::vector<std::string>{"ean8"});
}

TEST(BridgeStartUp, APanicInInitAppFailsStartUpAndRefusesCalls) {
  BridgeLibrary library;
  fake().initAppAnswer = textFrame(3, "init exploded");
  std::string failed = outcome([&] {
    awaitDone(library.init(fakeWire()));
    return std::string();
  });
  fake().initAppAnswer = {0};
  EXPECT_EQ(failed, "BridgePanicException: BridgePanicException(init exploded)");
  EXPECT_EQ(library.state(), BridgeLibrary::State::Failed);
  std::string why;
  EXPECT_EQ(library.tryApi(&why), nullptr);
  EXPECT_NE(why.find("init_app failed"), std::string::npos) << why;
  EXPECT_NE(outcome([&] {
              awaitDone(library.init(fakeWire()));
              return std::string();
            }).find("BridgeStateError"),
            std::string::npos);
}

TEST(BridgeStartUp, AMissingExportIsNamedWithTheLibrary) {
  for (const char* missing : {"bridge_content_hash", "tovra_register_post"}) {
    BridgeLibrary library;
    std::string failed = outcome([&] {
      awaitDone(library.init(fakeWire(missing)));
      return std::string();
    });
    EXPECT_NE(failed.find(std::string("no export named ") + missing), std::string::npos) << failed;
    EXPECT_NE(failed.find("the stand-in library"), std::string::npos) << failed;
    EXPECT_NE(failed.find("may not have been loaded correctly"), std::string::npos) << failed;
    EXPECT_EQ(library.state(), BridgeLibrary::State::NotStarted);
  }
}

TEST(BridgeStartUp, LibraryLocation) {
  struct Case {
    const char* what;
    LibrarySearch search;
    bool firstExists;
    std::string path;
    const char* noted;
  };
  const Case cases[] = {
      {"release ignores the variable", {"/opt/tovra", "/tmp/evil", "/src/out", false}, true,
       "/opt/tovra/libtovra_bridge.so", "beside the program"},
      {"debug takes the variable's folder", {"/opt/tovra", "/tmp/dev", "/src/out", true}, true,
       "/tmp/dev/libtovra_bridge.so", "TOVRA_BRIDGE_DIR"},
      {"debug takes the development folder", {"/opt/tovra", "", "/src/out", true}, true,
       "/src/out/libtovra_bridge.so", "development folder"},
      {"debug falls back beside the program", {"/opt/tovra", "/tmp/dev/", "/src/out", true}, false,
       "/opt/tovra/libtovra_bridge.so", "/tmp/dev/libtovra_bridge.so (from TOVRA_BRIDGE_DIR) was tried"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LibraryChoice choice = chooseBridgeLibrary(c.search, [&](const std::string&) { return c.firstExists; });
    EXPECT_EQ(choice.path, c.path);
    EXPECT_NE(choice.description.find(c.noted), std::string::npos) << choice.description;
  }
}

// ------------------------------------------------------------ bytes

// The argument buffer each call dispatches, byte for byte, with the arguments
// that the wrappers write themselves.
TEST(BridgeCallBytes, ArgumentsInWireOrder) {
  startProcessBridge();
  fake().syncAnswer = textFrame(3, "not answered here");
  struct Case {
    const char* what;
    std::function<void()> call;
    int32_t id;
    const char* bytes;
    int32_t capacity;  // 0: not checked
  };
  const std::vector<Case> cases = {
      {"readAll(5, \"products\"): grown 8 -> 16 -> 32", [] { (void)readAll(5, "products"); }, 446,
       "0500000000000000 08000000 70726f6475637473", 32},
      {"a call without arguments", [] { (void)tablesAwaitingRowMapping(); }, 507, "", 8},
      {"setWriteWiring sends nine bytes", [] { (void)setWriteWiring(5, true); }, 491, "0500000000000000 01", 16},
      {"purgeLocalRows writes reason index 0",
       [] { (void)purgeLocalRows(5, "app_users", {"u1"}); }, 441,
       "0500000000000000 09000000 6170705f7573657273 01000000 02000000 7531 00000000", 0},
      {"legacyQuoteReviewContext writes the deadline 30 last",
       [] { (void)legacyQuoteReviewContext(5, "q", std::nullopt, "r", std::nullopt); }, 416,
       "0500000000000000 01000000 71 00 01000000 72 00 1e00000000000000", 0},
      {"pullSync writes false between handle and deadline", [] { (void)pullSync(5, 30); }, 438,
       "0500000000000000 00 1e00000000000000", 0},
      {"domainBuildStockCountRowsAsync begins with an empty map",
       [] { (void)domainBuildStockCountRowsAsync("L", {}, {}); }, 87, "00000000 01000000 4c 00000000 00000000", 0},
      {"buildStockMovementReportJson ends with an absent product",
       [] { (void)outcome([] { return buildStockMovementReportJson("[]"); }); }, 32, "02000000 5b5d 00", 0},
      {"domainNormalizeTovraSettings ends with an empty text",
       [] { (void)outcome([] { return domainNormalizeTovraSettings("{}"); }); }, 216, "02000000 7b7d 00000000", 0},
      {"domainCountrySettingsPatch ends with false",
       [] { (void)outcome([] { return domainCountrySettingsPatch("KE"); }); }, 111, "02000000 4b45 00", 0},
      {"domainWrapItemCode ends with 14", [] { (void)outcome([] { return domainWrapItemCode("AB"); }); }, 392,
       "02000000 4142 0e00000000000000", 0},
      {"domainMenuCommandId ends with an absent part",
       [] { (void)outcome([] { return domainMenuCommandId("m", "e"); }); }, 207, "01000000 6d 01000000 65 00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    Dispatched d = fake().last();
    EXPECT_EQ(d.id, c.id);
    EXPECT_EQ(toHex(d.args), toHex(hex(c.bytes)));
    if (c.capacity != 0) {
      EXPECT_EQ(d.capacity, c.capacity);
    }
  }
}

TEST(BridgeCallBytes, EncodingOfTheSharedTypes) {
  auto bytesOf = [](auto value) {
    codec::Writer w;
    codec::write(w, value);
    return toHex(Bytes(w.data(), w.data() + w.size()));
  };
  EXPECT_EQ(bytesOf(std::string()), "00000000");
  EXPECT_EQ(bytesOf(std::vector<std::string>{}), "00000000");
  EXPECT_EQ(bytesOf(std::optional<std::string>()), "00");
  EXPECT_EQ(bytesOf(std::optional<std::string>("a")), "010100000061");
  EXPECT_EQ(bytesOf(std::string("\xc3\xa9t\xc3\xa9")), "05000000c3a974c3a9");  // "été": 3 characters, 5 bytes
  EXPECT_EQ(bytesOf(int64_t{-1}), "ffffffffffffffff");
  EXPECT_EQ(bytesOf(1.0), "000000000000f03f");

  Bytes pairs = hex("02000000 01000000 61 01000000 31 01000000 61 01000000 32");
  codec::Reader r(pairs.data(), pairs.size());
  auto map = codec::read<std::unordered_map<std::string, std::string>>(r);
  EXPECT_EQ(map, (std::unordered_map<std::string, std::string>{{"a", "2"}}));

  Bytes pastLast = hex("01000000");
  codec::Reader e(pastLast.data(), pastLast.size());
  EXPECT_THROW(codec::read<bridge::PurgeReason>(e), codec::DecodeFault);
}

// ------------------------------------------------------------ result frames

TEST(BridgeCallFrames, AsynchronousFramesOfEveryKind) {
  startProcessBridge();
  auto readAllOutcome = [] { return outcome([] { return awaitDone(readAll(5, "products")); }); };
  auto countOutcome = [] { return outcome([] { return std::to_string(awaitDone(openWorkspaceCount())); }); };
  struct Case {
    const char* what;
    std::function<std::string()> call;
    Bytes frame;
    std::string expected;  // the outcome, or the start of a decode error
  };
  const std::vector<Case> cases = {
      {"success", readAllOutcome, hex("00 02000000 5b5d"), "= []"},
      {"error", readAllOutcome, textFrame(1, "workspace 5 is not open"),
       "BridgeException: BridgeException(workspace 5 is not open)"},
      {"panic", readAllOutcome, textFrame(3, "index out of bounds"),
       "BridgePanicException: BridgePanicException(index out of bounds)"},
      // A function marked as unable to fail that the core has not built yet
      // answers an error all the same: its text reaches the caller.
      {"error for an infallible call", countOutcome, textFrame(1, "open_workspace_count is not available yet"),
       "BridgeException: BridgeException(open_workspace_count is not available yet)"},
      {"malformed error for an infallible call", countOutcome, hex("01 05000000 78"),
       "BridgeDecodeError: the answer of open_workspace_count could not be read"},
      {"unsupported kind", readAllOutcome, hex("07"),
       "BridgeDecodeError: the answer of read_all has the unsupported frame kind 7"},
      {"stream closed outside a stream", readAllOutcome, hex("02"), "BridgeDecodeError: the answer of read_all is a "
                                                                    "stream-closed frame, but the call is not a stream"},
      {"bytes left over", readAllOutcome, hex("00 02000000 5b5d ff"),
       "BridgeDecodeError: the answer of read_all holds 1 bytes after its value"},
      {"too short", readAllOutcome, hex("00 05000000 5b"),
       "BridgeDecodeError: the answer of read_all could not be read: failed to fill whole buffer"},
      {"invalid UTF-8", readAllOutcome, hex("00 02000000 c328"),
       "BridgeDecodeError: the answer of read_all could not be read"},
      {"empty frame", readAllOutcome, Bytes{}, "BridgeDecodeError: the answer of read_all is an empty frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake().asyncAnswers.push_back(c.frame);
    std::string got = c.call();
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << got;
  }
}

TEST(BridgeCallFrames, SynchronousFramesAreFreedExactlyOnce) {
  startProcessBridge();
  auto prefixOutcome = [] { return outcome([] { return domainNormalizeDocPrefix("\"SO\""); }); };
  auto versionOutcome = [] { return outcome([] { return backendVersion(); }); };
  struct Case {
    const char* what;
    std::function<std::string()> call;
    Bytes frame;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"success", prefixOutcome, hex("00 03000000 504f53"), "= POS"},
      {"error", prefixOutcome, textFrame(1, "bad prefix"), "BridgeException: BridgeException(bad prefix)"},
      {"error for an infallible call", versionOutcome, textFrame(1, "backend_version is not available yet"),
       "BridgeException: BridgeException(backend_version is not available yet)"},
      {"left over", prefixOutcome, hex("00 03000000 504f53 00"),
       "BridgeDecodeError: the answer of domain_normalize_doc_prefix holds"},
      {"short", prefixOutcome, hex("00 09000000 50"),
       "BridgeDecodeError: the answer of domain_normalize_doc_prefix could not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake().syncAnswer = c.frame;
    const int freesBefore = fake().syncFrees;
    std::string got = c.call();
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << got;
    EXPECT_EQ(fake().syncFrees, freesBefore + 1);
  }
}

TEST(BridgeCallFrames, AFailedExportLookupFailsTheCallBeforeDispatch) {
  const CallSpec spec{446, "read_all"};
  const size_t callsBefore = fake().calls.size();

  auto withoutSync = fakeWire("dispatch_sync_call");
  BridgeApi syncApi(*withoutSync);
  EXPECT_EQ(outcome([&] { return syncApi.sync<std::string>(spec, int64_t{5}, std::string("products")); }),
            "BridgePanicException: BridgePanicException(the call of read_all could not be made: the bridge library "
            "has no export named dispatch_sync_call)");

  auto withoutAsync = fakeWire("dispatch_async_call");
  BridgeApi asyncApi(*withoutAsync);
  const size_t portsBefore = PortRegistry::global().openCount();
  EXPECT_EQ(outcome([&] { return awaitDone(asyncApi.async<std::string>(spec, int64_t{5}, std::string("x"))); }),
            "other: the bridge library has no export named dispatch_async_call");
  EXPECT_EQ(PortRegistry::global().openCount(), portsBefore) << "the reply port of a failed call stays open";
  EXPECT_EQ(fake().calls.size(), callsBefore);
}

// ------------------------------------------------------------ streams

struct WatchCall {
  int64_t sinkPort;
  int64_t replyPort;
};

WatchCall lastWatch() {
  Dispatched d = fake().last();
  EXPECT_EQ(d.id, 511);
  codec::Reader r(d.args.data(), d.args.size());
  std::string sink = codec::read<std::string>(r);
  EXPECT_EQ(codec::read<int64_t>(r), 5);
  EXPECT_EQ(r.remaining(), 0u);
  return {std::stoll(sink), d.port};
}

Bytes itemFrame(std::vector<std::string> tables) {
  codec::Buffer b = codec::success_frame(bridge::TableChanged{std::move(tables)});
  Bytes out(b.data, b.data + b.size);
  std::free(b.data);
  return out;
}

std::string readStream(BridgeStream<bridge::TableChanged>& stream) {
  std::string out;
  try {
    while (auto item = awaitDone(stream.next())) {
      out += "[";
      for (const auto& t : item->tables) out += t + (&t == &item->tables.back() ? "" : ",");
      out += "]";
    }
    out += " end";
  } catch (const std::exception& e) {
    out += std::string(" error ") + e.what();
    if (!awaitDone(stream.next())) out += " end";
  }
  return out;
}

TEST(BridgeStreams, ItemsPostedBeforeListeningArriveInOrder) {
  startProcessBridge();
  auto stream = watchTables(5);
  WatchCall call = lastWatch();
  EXPECT_TRUE(postFromLibraryThread(call.sinkPort, itemFrame({})));
  EXPECT_TRUE(postFromLibraryThread(call.replyPort, hex("00")));
  EXPECT_TRUE(postFromLibraryThread(call.sinkPort, itemFrame({"products", "stock"})));
  EXPECT_TRUE(postFromLibraryThread(call.sinkPort, hex("02")));
  EXPECT_EQ(readStream(stream), "[][products,stock] end");
  EXPECT_FALSE(postFromLibraryThread(call.sinkPort, itemFrame({"late"})));
}

TEST(BridgeStreams, AClosedStreamWaitsForTheCallsAnswer) {
  startProcessBridge();
  for (bool callFails : {false, true}) {
    SCOPED_TRACE(callFails ? "the call fails" : "the call succeeds");
    auto stream = watchTables(5);
    WatchCall call = lastWatch();
    postFromLibraryThread(call.sinkPort, hex("02"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(stream.ended());
    postFromLibraryThread(call.replyPort, callFails ? textFrame(1, "workspace 5 is not open") : hex("00"));
    EXPECT_EQ(readStream(stream),
              callFails ? " error BridgeException(workspace 5 is not open) end" : " end");
  }
}

TEST(BridgeStreams, AnErrorItemEndsTheStreamAndCancelClosesThePort) {
  startProcessBridge();
  auto failing = watchTables(5);
  WatchCall call = lastWatch();
  postFromLibraryThread(call.replyPort, hex("00"));
  postFromLibraryThread(call.sinkPort, itemFrame({}));
  postFromLibraryThread(call.sinkPort, textFrame(3, "feed died"));
  EXPECT_EQ(readStream(failing), "[] error BridgePanicException(feed died) end");
  EXPECT_FALSE(postFromLibraryThread(call.sinkPort, itemFrame({})));

  auto cancelled = watchTables(5);
  WatchCall second = lastWatch();
  cancelled.cancel();
  EXPECT_FALSE(postFromLibraryThread(second.sinkPort, itemFrame({})));
  EXPECT_EQ(readStream(cancelled), " end");
}

}  // namespace
}  // namespace tovra::app::native
