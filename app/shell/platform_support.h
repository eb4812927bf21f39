#pragma once
// The host platform's name and the tests built on it.
#include <QRect>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/providers_core.h"

namespace tovra::app::shell {

// This build runs on Linux desktops: "linux".
extern Provider<std::string> hostPlatformProvider;

// Sign-in through the system browser, and the on-screen keyboard, are offered
// on exactly "macos", "windows", "linux", "android" and "ios".
bool canActivateWithBrowser(std::string_view platform);

// Haptic feedback exists on exactly "android" and "ios".
bool offersHaptics(std::string_view platform);

// The screen area that the on-screen keyboard must keep clear of, marked by
// the view that measured it last. A view that no longer owns the area cannot
// clear another view's.
class KeypadKeepClearController : public Notifier<std::optional<QRect>> {
 public:
  std::optional<QRect> build(Ref&) override { return std::nullopt; }
  void mark(const void* owner, const QRect& rect);
  void unmark(const void* owner);
  const void* owner() const { return owner_; }

 private:
  const void* owner_ = nullptr;
};

extern NotifierProvider<KeypadKeepClearController, std::optional<QRect>> keypadKeepClearProvider;

}  // namespace tovra::app::shell
