#include "app/shell/platform_support.h"

namespace tovra::app::shell {

Provider<std::string> hostPlatformProvider("hostPlatformProvider", [](Ref&) { return std::string("linux"); });

bool canActivateWithBrowser(std::string_view p) {
  return p == "macos" || p == "windows" || p == "linux" || p == "android" || p == "ios";
}

bool offersHaptics(std::string_view p) { return p == "android" || p == "ios"; }

void KeypadKeepClearController::mark(const void* owner, const QRect& rect) {
  owner_ = owner;
  if (state() != rect) setState(rect);
}

void KeypadKeepClearController::unmark(const void* owner) {
  if (owner_ == nullptr || owner_ != owner) return;
  owner_ = nullptr;
  setState(std::nullopt);
}

NotifierProvider<KeypadKeepClearController, std::optional<QRect>> keypadKeepClearProvider(
    "keypadKeepClearProvider");

}  // namespace tovra::app::shell
