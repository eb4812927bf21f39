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
// before the next write replaces it. A write that fails keeps the change for
// this run and answers why it was not saved; the caller must not show it as
// saved.
#include <QDateTime>
#include <QString>
#include <expected>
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
  // The typography is read field by field: a damaged field falls back to its
  // standard value alone and sets `typographyDamaged`.
  static DevicePreferences fromJson(const nlohmann::ordered_json& object, bool* typographyDamaged = nullptr);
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

// Whether a change reached the file: the error says what failed where.
using PrefsSaved = std::expected<void, QString>;

class DevicePreferencesController : public Notifier<AsyncValue<DevicePreferences>> {
 public:
  AsyncValue<DevicePreferences> build(Ref& ref) override;

  // The current record, or the default record while none is loaded.
  DevicePreferences current() const;

  PrefsSaved setTouchKeypad(bool value);
  // none clears; "en"/"sw" (after parsing) sets; anything else throws
  // std::invalid_argument("Unsupported language: <code>") and changes nothing.
  PrefsSaved setLanguageCode(std::optional<std::string> code);
  PrefsSaved setTypography(ui::TovraTypography value);
  PrefsSaved setScanSounds(bool value);
  PrefsSaved setHaptics(bool value);
  PrefsSaved setOnlineOrderNotify(bool value);
  PrefsSaved recordCloudHandshake(const std::string& companyId, const std::string& decision);
  PrefsSaved rememberLastLocalUser(std::optional<std::string> userId);
  PrefsSaved dismissPicturesBanner();
  PrefsSaved dismissSetupGuide();
  PrefsSaved snoozeStoreUpdate(std::string key, QDateTime until);
  PrefsSaved setPosLocation(std::optional<std::string> locationId);
  PrefsSaved setKeypadBubble(std::optional<FractionPoint> point);
  PrefsSaved setKeypadPanel(std::optional<FractionPoint> point);
  PrefsSaved togglePosFavorite(const std::string& productId);
  PrefsSaved setPosCatalogueLayout(PosCatalogueLayout value);
  PrefsSaved setPosTileSize(PosTileSize value);
  PrefsSaved setAskEntryChoice(bool ask, std::optional<EntryChoice> remember = std::nullopt);
  PrefsSaved setEntryChoice(std::optional<EntryChoice> choice);
  PrefsSaved setStartAtLogin(bool value);
  PrefsSaved setKeepInTray(bool value);
  PrefsSaved markPushPromptSeen();
  PrefsSaved markPicturesPromptSeen();
  PrefsSaved setMenuPinned(bool value);

 private:
  PrefsSaved write(const std::function<void(DevicePreferences&)>& update);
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
