#pragma once
// The desktop's wish for less motion, read once at start: the environment
// variable TOVRA_REDUCE_MOTION ("1" reduces, "0" does not) decides when set;
// otherwise the desktop's animation switch (GNOME's enable-animations, read
// through the freedesktop settings portal) does. A desktop without either
// asks for nothing.
#include <optional>
#include <string_view>

#include "app/ui/motion.h"

namespace tovra::app::shell {

// The rule above on already-read values: the environment text (none when
// unset) and the desktop's animation switch (none when it has none).
bool reduceMotionFrom(std::optional<std::string_view> environment, std::optional<bool> animationsEnabled);

class DesktopMotionSettings : public ui::TovraMotionSettings {
 public:
  DesktopMotionSettings();
  bool reduceMotion() const override { return reduce_; }

 private:
  bool reduce_ = false;
};

}  // namespace tovra::app::shell
