#pragma once
// The preferences of this computer (not of a workspace), kept in device.json
// in the per-user application-support folder.
//
// DevicePreferences is a plain value; every change makes a new one.
// DevicePreferencesController holds the current value for the whole app:
// each operation publishes its new value at once, then writes the whole file.
// Writes go to a temporary file that is renamed over device.json, one after
// another in the order of the changes, so the last change is what stays.
// A file that cannot be read is kept beside it as device.json.unreadable
// before the next write replaces it.
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/providers_core.h"
#include "app/ui/typography.h"

namespace tovra::app::shell {

enum class PosCatalogueLayout { grid, list };
enum class PosTileSize { automatic, small, large };  // "auto", "small", "large"
enum class EntryChoice { pos, till, cloud };

struct FractionPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const FractionPoint&, const FractionPoint&) = default;
};

struct DevicePreferences {
  std::optional<std::string> lastLocalUserId;
  std::optional<std::string> languageCode;
  bool touchKeypad = false;
  std::vector<std::pair<std::string, std::string>> cloudHandshakes;  // insertion order
  PosCatalogueLayout posCatalogueLayout = PosCatalogueLayout::grid;
  PosTileSize posTileSize = PosTileSize::automatic;
  std::set<std::string> posFavoriteProductIds;
  std::optional<std::string> posLocationId;
  std::optional<EntryChoice> entryChoice;
  bool askEntryChoice = false;
  ui::TovraTypography typography;
  std::optional<std::string> updateSnoozeKey;
  std::optional<QDateTime> updateSnoozeUntil;
  bool menuPinned = false;
  bool setupGuideDismissed = false;
  bool picturesBannerDismissed = false;
  bool picturesPromptSeen = false;
  std::optional<FractionPoint> keypadBubble;
  std::optional<FractionPoint> keypadPanel;
  bool haptics = true;
  bool scanSounds = true;
  bool onlineOrderNotify = true;
  std::optional<bool> keepInTray;
  std::optional<bool> startAtLogin;
  bool pushPromptSeen = false;

  // Reads the decoded object; throws std::invalid_argument when a strict key
  // holds a value of the wrong JSON type (the caller then uses the defaults).
  static DevicePreferences fromJson(const nlohmann::ordered_json& object);
  nlohmann::ordered_json toJson() const;
  std::string toJsonText() const;
};

// "en" or "sw" from a language tag (trimmed, lower-cased, cut at - or _).
std::optional<std::string> parseLanguageCode(std::string_view text);

// Reads device.json: the default record when the file is missing; on a file
// that cannot be read, also the defaults, and `unreadable` is set.
DevicePreferences loadDevicePreferences(const QString& path, bool* unreadable = nullptr);

// The per-user application-support folder's device.json.
QString defaultDevicePrefsPath();

class DevicePreferencesController : public Notifier<AsyncValue<DevicePreferences>> {
 public:
  AsyncValue<DevicePreferences> build(Ref& ref) override;

  // The current record, or the default record while none is loaded.
  DevicePreferences current() const;

  void setTouchKeypad(bool value);
  // none clears; "en"/"sw" (after parsing) sets; anything else throws
  // std::invalid_argument("Unsupported language: <code>") and changes nothing.
  void setLanguageCode(std::optional<std::string> code);
  void setTypography(ui::TovraTypography value);
  void setScanSounds(bool value);
  void setHaptics(bool value);
  void setOnlineOrderNotify(bool value);
  void recordCloudHandshake(const std::string& companyId, const std::string& decision);
  void rememberLastLocalUser(std::optional<std::string> userId);
  void dismissPicturesBanner();
  void dismissSetupGuide();
  void snoozeStoreUpdate(std::string key, QDateTime until);
  void setPosLocation(std::optional<std::string> locationId);
  void setKeypadBubble(std::optional<FractionPoint> point);
  void setKeypadPanel(std::optional<FractionPoint> point);
  void togglePosFavorite(const std::string& productId);
  void setPosCatalogueLayout(PosCatalogueLayout value);
  void setPosTileSize(PosTileSize value);
  void setAskEntryChoice(bool ask, std::optional<EntryChoice> remember = std::nullopt);
  void setEntryChoice(std::optional<EntryChoice> choice);
  void setStartAtLogin(bool value);
  void setKeepInTray(bool value);
  void markPushPromptSeen();
  void markPicturesPromptSeen();
  void setMenuPinned(bool value);

 private:
  void write(const std::function<void(DevicePreferences&)>& update);
  QString path_;
};

// The file's path: overridden in tests and by a local app reset's new folder.
extern Provider<QString> devicePrefsFileProvider;
extern NotifierProvider<DevicePreferencesController, AsyncValue<DevicePreferences>> devicePreferencesProvider;

// Derived values (the loaded value, or the default while nothing is loaded).
extern Provider<bool> touchKeypadProvider;
extern Provider<ui::TovraTypography> typographyProvider;
extern Provider<PosCatalogueLayout> posCatalogueLayoutProvider;
extern Provider<PosTileSize> posTileSizeProvider;
extern Provider<std::set<std::string>> posFavoriteProductIdsProvider;
extern Provider<bool> scanSoundsProvider;
extern Provider<bool> hapticsProvider;
extern Provider<bool> onlineOrderNotifyProvider;
extern Provider<bool> startAtLoginProvider;
extern Provider<bool> keepInTrayProvider;

}  // namespace tovra::app::shell
