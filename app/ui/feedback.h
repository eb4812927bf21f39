#pragma once
// The app's one shared feedback object: the sounds and haptics for scans,
// errors, online orders and successes. The start-up keeps its two switches
// in step with the device preferences for the whole run.
//
// Haptics produce nothing on the desktop; the switch is still kept current.
// The sound player is optional: without one no sound plays.
#include <memory>

namespace tovra::app::ui {

enum class TovraSound { scanFound, scanNotFound, onlineOrder };
enum class TovraHaptic { commit, error, success, tick };

// Plays one feedback sound; failures stay inside the player.
class ScanSoundPlayer {
 public:
  virtual ~ScanSoundPlayer() = default;
  virtual void play(TovraSound sound) = 0;
};

class TovraFeedback {
 public:
  // The shared instance, made on first use with both switches on and no player.
  static TovraFeedback& instance();

  // The device preference for haptic feedback.
  bool haptics = true;
  // The device preference for scan sounds.
  bool scanSounds = true;
  // The sound player; none means silent.
  std::shared_ptr<ScanSoundPlayer> sounds;

  // Called by the till after a sale is charged; the desktop gives no
  // feedback for it, and it returns at once.
  void success() {}
  // A haptic pulse of a tap; the desktop has no haptic device, so none is felt.
  void haptic(TovraHaptic) {}
};

}  // namespace tovra::app::ui
