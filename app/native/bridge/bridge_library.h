#pragma once
// The bridge's one entry object. Start-up awaits init() before anything else
// touches the bridge:
//
//   co_await BridgeLibrary::instance().init();
//
// init() opens tovra_bridge (see library_location.h), refuses a library built
// from another bridge definition (its content hash differs), registers the
// post function, marks the bridge started and runs the native initialiser
// init_app. From the moment the bridge is marked started, wrappers work;
// before that they fail with BridgeStateError and send nothing.
//
// When init_app fails (a panic), start-up fails with its error and the bridge
// is not left half-started: every later call fails with BridgeStateError.
// A refused or missing library leaves the bridge not started; init() may then
// be tried again. Once started, a second init() fails and changes nothing.
//
// The instance and the library live until the process ends.

#include <atomic>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

#include "app/native/bridge/bridge_api.h"
#include "app/native/bridge/bridge_wire.h"

namespace tovra::app::native {

class BridgeLibrary {
 public:
  enum class State { NotStarted, Starting, Started, Failed };

  BridgeLibrary() = default;
  BridgeLibrary(const BridgeLibrary&) = delete;
  BridgeLibrary& operator=(const BridgeLibrary&) = delete;

  // The process's bridge, which every wrapper uses.
  static BridgeLibrary& instance();

  // Starts the bridge on the library this build looks for.
  QCoro::Task<void> init();
  // Starts the bridge on the library at path.
  QCoro::Task<void> init(const std::string& path);
  // Starts the bridge on an already opened library.
  QCoro::Task<void> init(std::unique_ptr<BridgeWire> wire);

  State state() const { return state_.load(std::memory_order_acquire); }

  // The call path; throws BridgeStateError unless the bridge is started.
  BridgeApi& api();
  // The call path, or nullptr with *why set to the state error's text.
  BridgeApi* tryApi(std::string* why);

  // How the library was opened; empty before init().
  std::string description() const;

 private:
  std::atomic<State> state_{State::NotStarted};
  std::unique_ptr<BridgeWire> wire_;
  std::unique_ptr<BridgeApi> api_;
  std::string failure_;
};

// The texts of the state errors, for callers that show or match them.
std::string bridgeNotStartedText();

}  // namespace tovra::app::native
