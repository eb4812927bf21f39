#include "app/native/bridge/bridge_library.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/bridge/library_location.h"
#include "app/native/bridge/port_registry.h"
#include "bridge/generated/functions.h"

namespace tovra::app::native {
namespace {

constexpr CallSpec kInitApp{408, "init_app"};

// Binds an export that start-up needs first; a missing one most likely means
// that the file is not the bridge library at all.
template <class Bind>
auto bindAtStartUp(BridgeWire& wire, Bind bind) {
  try {
    return bind();
  } catch (const BridgeSymbolError& e) {
    throw BridgeSymbolError(fmt::format("{} (library: {}); the library may not have been loaded correctly",
                                        e.what(), wire.description()));
  }
}

std::string describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown failure";
  }
}

}  // namespace

std::string bridgeNotStartedText() {
  return "the bridge has not been initialised: await BridgeLibrary::instance().init() before the first bridge "
         "call";
}

BridgeLibrary& BridgeLibrary::instance() {
  static auto* library = new BridgeLibrary();
  return *library;
}

QCoro::Task<void> BridgeLibrary::init() {
  std::unique_ptr<BridgeWire> wire;
  try {
    if (state() != State::NotStarted) throw BridgeStateError("the bridge must not be initialised twice");
    LibraryChoice choice = chooseBridgeLibrary(currentLibrarySearch(), [](const std::string& path) {
      return ::access(path.c_str(), F_OK) == 0;
    });
    wire = BridgeWire::open(choice.path, choice.description);
  } catch (...) {
    return detail::failedTask<void>(std::current_exception());
  }
  return init(std::move(wire));
}

QCoro::Task<void> BridgeLibrary::init(const std::string& path) {
  std::unique_ptr<BridgeWire> wire;
  try {
    if (state() != State::NotStarted) throw BridgeStateError("the bridge must not be initialised twice");
    wire = BridgeWire::open(path, path);
  } catch (...) {
    return detail::failedTask<void>(std::current_exception());
  }
  return init(std::move(wire));
}

QCoro::Task<void> BridgeLibrary::init(std::unique_ptr<BridgeWire> wire) {
  if (state() == State::Failed) {
    throw BridgeStateError("the bridge must not be initialised twice: its first start failed (" + failure_ +
                           "); restart the app");
  }
  if (state() != State::NotStarted) throw BridgeStateError("the bridge must not be initialised twice");

  const int32_t libraryHash = bindAtStartUp(*wire, [&] { return wire->contentHash(); })();
  if (libraryHash != bridge::kContentHash) {
    throw BridgeStateError(fmt::format(
        "the bridge library's content hash is {} but the app's is {}: the app and tovra_bridge are out of sync "
        "and must be rebuilt from the same bridge definition (library: {})",
        libraryHash, bridge::kContentHash, wire->description()));
  }
  auto registerPost = bindAtStartUp(*wire, [&] { return wire->registerPost(); });

  wire_ = std::move(wire);
  api_ = std::make_unique<BridgeApi>(*wire_);
  registerPost(&tovraAppPostToPort);
  state_.store(State::Starting, std::memory_order_release);

  // The handler only keeps the exception: the failure is recorded outside it.
  std::exception_ptr failure;
  try {
    co_await api_->async<void>(kInitApp);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    failure_ = "init_app failed: " + describe(failure);
    state_.store(State::Failed, std::memory_order_release);
    std::rethrow_exception(failure);
  }
  state_.store(State::Started, std::memory_order_release);
}

BridgeApi* BridgeLibrary::tryApi(std::string* why) {
  switch (state()) {
    case State::Starting:
    case State::Started:
      return api_.get();
    case State::NotStarted:
      if (why != nullptr) *why = bridgeNotStartedText();
      return nullptr;
    case State::Failed:
      if (why != nullptr) *why = "the bridge did not start (" + failure_ + "); restart the app";
      return nullptr;
  }
  return nullptr;
}

BridgeApi& BridgeLibrary::api() {
  std::string why;
  BridgeApi* api = tryApi(&why);
  if (api == nullptr) throw BridgeStateError(why);
  return *api;
}

std::string BridgeLibrary::description() const { return wire_ ? wire_->description() : std::string(); }

}  // namespace tovra::app::native
