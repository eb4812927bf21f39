#pragma once
// One running instance per workspace folder.
//
// The key names the instance: the application identifier alone when
// TOVRA_WORKSPACE_DIR is unset or empty, else the identifier, ".", and the
// FNV-1a 64 hash of the folder text lower-cased (A to Z only) and encoded as
// UTF-16LE. The folder text is not trimmed or normalised: another way of
// writing the same folder is another key.
//
// InstanceGate is the interface; LinuxInstanceGate stands in for a named mutex
// and a broadcast window message with a lock file under the runtime folder and
// a local socket that carries "show".
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tovra::platform {

// Reverse-domain, 20 characters, the same in every build.
inline constexpr std::string_view kApplicationId = "com.tovra.desktopapp";

// FNV-1a 64 over the bytes.
std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes);

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

// The key for a workspace folder text (nullptr or empty: the bare identifier).
std::string singleInstanceKeyFor(const char* workspaceDir);

// The key for this process's TOVRA_WORKSPACE_DIR, read on each call.
std::string singleInstanceKey();

class InstanceGate {
 public:
  virtual ~InstanceGate() = default;

  // Takes the instance. When another instance holds it: unless autostarted,
  // asks that instance to show its window; then waits for it to end. Answers
  // true to go on (also when no guard could be set up), false to end quietly.
  virtual bool runIfSingleInstance(bool autostarted) = 0;

  // Called, from a background thread, for each "show" a later start sends
  // while this instance holds the gate. Requests that arrive before a handler
  // is set are kept and delivered when it is set.
  virtual void setShowHandler(std::function<void()> handler) = 0;
};

// The per-user runtime folder for the lock and socket: XDG_RUNTIME_DIR when it
// names a folder, else /tmp/tovra-<uid> made private to the user. Empty when
// neither can be had.
std::string defaultRuntimeFolder();

// The Linux gate. `wait` is how long a second start waits for the first to end
// (10 seconds in the program).
std::unique_ptr<InstanceGate> makeLinuxInstanceGate(std::string key, std::string runtimeFolder,
                                                    std::chrono::milliseconds wait);

// Sends "show" to the instance holding `key` in `runtimeFolder`; false when
// nobody listens.
bool sendShow(const std::string& key, const std::string& runtimeFolder);

}  // namespace tovra::platform
