#include "app/shell/device_prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/shell/platform_support.h"

namespace tovra::app::shell {
namespace {

using json = nlohmann::ordered_json;

[[noreturn]] void wrongType(const char* key) {
  throw std::invalid_argument(std::string("device preference ") + key + " has the wrong type");
}

// Strict keys: missing or null give none; another type fails the whole read.
std::optional<bool> strictBool(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) wrongType(key);
  return it->get<bool>();
}

std::optional<std::string> strictText(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) wrongType(key);
  return it->get<std::string>();
}

const json* tolerant(const json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

bool isBlank(const std::string& text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string trimmed(std::string_view text) {
  const auto* ws = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(ws);
  return std::string(text.substr(first, last - first + 1));
}

std::optional<FractionPoint> fraction(const json* value) {
  if (value == nullptr || !value->is_array() || value->size() != 2) return std::nullopt;
  const json& a = (*value)[0];
  const json& b = (*value)[1];
  if (!a.is_number() || !b.is_number()) return std::nullopt;
  const double x = a.get<double>();
  const double y = b.get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return FractionPoint{std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)};
}

const char* entryChoiceName(EntryChoice c) {
  switch (c) {
    case EntryChoice::pos:
      return "pos";
    case EntryChoice::till:
      return "till";
    case EntryChoice::cloud:
      return "cloud";
  }
  return "pos";
}

// Makes sure the rename itself reaches the disk.
void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> parseLanguageCode(std::string_view text) {
  std::string code = trimmed(text);
  std::ranges::transform(code, code.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  code = code.substr(0, code.find_first_of("-_"));
  if (code == "en" || code == "sw") return code;
  return std::nullopt;
}

DevicePreferences DevicePreferences::fromJson(const json& o, bool* typographyDamaged) {
  if (!o.is_object()) throw std::invalid_argument("device preferences are not a JSON object");
  DevicePreferences p;
  p.lastLocalUserId = strictText(o, "lastLocalUserId");
  if (const json* v = tolerant(o, "languageCode"); v && v->is_string())
    p.languageCode = parseLanguageCode(v->get<std::string>());
  p.touchKeypad = strictBool(o, "touchKeypad").value_or(false);
  if (const json* v = tolerant(o, "cloudHandshakes"); v && v->is_object()) {
    for (auto& [company, decision] : v->items())
      if (decision.is_string()) p.cloudHandshakes.emplace_back(company, decision.get<std::string>());
  }
  if (const json* v = tolerant(o, "posCatalogueLayout"); v && *v == "list")
    p.posCatalogueLayout = PosCatalogueLayout::list;
  if (const json* v = tolerant(o, "posTileSize"); v && v->is_string()) {
    if (*v == "small")
      p.posTileSize = PosTileSize::small;
    else if (*v == "large")
      p.posTileSize = PosTileSize::large;
  }
  if (auto it = o.find("posFavoriteProductIds"); it != o.end() && !it->is_null()) {
    if (!it->is_array()) wrongType("posFavoriteProductIds");
    for (const json& id : *it)
      if (id.is_string() && !isBlank(id.get<std::string>()))
        p.posFavoriteProductIds.insert(id.get<std::string>());
  }
  if (const json* v = tolerant(o, "posLocationId"); v && v->is_string() && !isBlank(v->get<std::string>()))
    p.posLocationId = trimmed(v->get<std::string>());
  if (const json* v = tolerant(o, "entryChoice"); v && v->is_string()) {
    if (*v == "pos")
      p.entryChoice = EntryChoice::pos;
    else if (*v == "till")
      p.entryChoice = EntryChoice::till;
    else if (*v == "cloud")
      p.entryChoice = EntryChoice::cloud;
  }
  if (const json* v = tolerant(o, "askEntryChoice"); v && *v == true) p.askEntryChoice = true;
  if (const json* v = tolerant(o, "typography"))
    p.typography = ui::TovraTypography::fromJson(nlohmann::json(*v), typographyDamaged);
  p.updateSnoozeKey = strictText(o, "updateSnoozeKey");
  if (const json* v = tolerant(o, "updateSnoozeUntil"); v && v->is_string()) {
    QDateTime t = QDateTime::fromString(QString::fromStdString(v->get<std::string>()), Qt::ISODateWithMs);
    if (t.isValid()) p.updateSnoozeUntil = t;
  }
  p.menuPinned = strictBool(o, "menuPinned").value_or(false);
  p.setupGuideDismissed = strictBool(o, "setupGuideDismissed").value_or(false);
  p.picturesBannerDismissed = strictBool(o, "picturesBannerDismissed").value_or(false);
  p.picturesPromptSeen = strictBool(o, "picturesPromptSeen").value_or(false);
  p.keypadBubble = fraction(tolerant(o, "keypadBubble"));
  p.keypadPanel = fraction(tolerant(o, "keypadPanel"));
  p.haptics = strictBool(o, "haptics").value_or(true);
  p.scanSounds = strictBool(o, "scanSounds").value_or(true);
  p.onlineOrderNotify = strictBool(o, "onlineOrderNotify").value_or(true);
  p.keepInTray = strictBool(o, "keepInTray");
  p.startAtLogin = strictBool(o, "startAtLogin");
  if (const json* v = tolerant(o, "pushPromptSeen"); v && *v == true) p.pushPromptSeen = true;
  return p;
}

nlohmann::ordered_json DevicePreferences::toJson() const {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  if (lastLocalUserId) o["lastLocalUserId"] = *lastLocalUserId;
  if (languageCode) o["languageCode"] = *languageCode;
  o["touchKeypad"] = touchKeypad;
  if (!cloudHandshakes.empty()) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const auto& [company, decision] : cloudHandshakes) map[company] = decision;
    o["cloudHandshakes"] = map;
  }
  o["posCatalogueLayout"] = posCatalogueLayout == PosCatalogueLayout::list ? "list" : "grid";
  if (posTileSize != PosTileSize::automatic)
    o["posTileSize"] = posTileSize == PosTileSize::small ? "small" : "large";
  if (!posFavoriteProductIds.empty()) o["posFavoriteProductIds"] = posFavoriteProductIds;
  if (posLocationId) o["posLocationId"] = *posLocationId;
  if (entryChoice) o["entryChoice"] = entryChoiceName(*entryChoice);
  if (askEntryChoice) o["askEntryChoice"] = true;
  if (!(typography == ui::TovraTypography::standard())) o["typography"] = typography.toJson();
  if (updateSnoozeKey && updateSnoozeUntil) {
    o["updateSnoozeKey"] = *updateSnoozeKey;
    o["updateSnoozeUntil"] = updateSnoozeUntil->toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ").toStdString();
  }
  if (menuPinned) o["menuPinned"] = true;
  if (setupGuideDismissed) o["setupGuideDismissed"] = true;
  if (picturesBannerDismissed) o["picturesBannerDismissed"] = true;
  if (picturesPromptSeen) o["picturesPromptSeen"] = true;
  if (keypadBubble) o["keypadBubble"] = {keypadBubble->x, keypadBubble->y};
  if (keypadPanel) o["keypadPanel"] = {keypadPanel->x, keypadPanel->y};
  if (!haptics) o["haptics"] = false;
  if (!scanSounds) o["scanSounds"] = false;
  if (!onlineOrderNotify) o["onlineOrderNotify"] = false;
  if (keepInTray) o["keepInTray"] = *keepInTray;
  if (startAtLogin) o["startAtLogin"] = *startAtLogin;
  if (pushPromptSeen) o["pushPromptSeen"] = true;
  return o;
}

std::string DevicePreferences::toJsonText() const { return toJson().dump(); }

QString defaultDevicePrefsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tovra/device.json";
}

DevicePreferences loadDevicePreferences(const QString& path, bool* unreadable) {
  if (unreadable) *unreadable = false;
  QFile file(path);
  if (!file.exists()) return {};
  try {
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("unreadable");
    const QByteArray bytes = file.readAll();
    bool damaged = false;
    DevicePreferences read = DevicePreferences::fromJson(
        json::parse(bytes.constData(), bytes.constData() + bytes.size()), &damaged);
    if (damaged)
      qWarning().noquote() << "Damaged typography fields in" << path << "fell back to their defaults";
    return read;
  } catch (const std::exception&) {
    if (unreadable) *unreadable = true;
    return {};
  }
}

AsyncValue<DevicePreferences> DevicePreferencesController::build(Ref& ref) {
  path_ = ref.watch(devicePrefsFileProvider);
  bool unreadable = false;
  DevicePreferences loaded = loadDevicePreferences(path_, &unreadable);
  if (unreadable) {
    // The next change rewrites the file from the defaults; keep what was
    // there so a hand-edited or damaged file can still be recovered.
    const QString aside = path_ + ".unreadable";
    QFile::remove(aside);
    QFile::copy(path_, aside);
  }
  return AsyncValue<DevicePreferences>::data(std::move(loaded));
}

DevicePreferences DevicePreferencesController::current() const {
  if (hasState()) {
    if (const auto* value = state().valueOrNull()) return *value;
  }
  return {};
}

PrefsSaved DevicePreferencesController::write(const std::function<void(DevicePreferences&)>& update) {
  DevicePreferences next = current();
  update(next);
  const std::string text = next.toJsonText();
  // The change holds for this run whether or not the file takes it.
  setState(AsyncValue<DevicePreferences>::data(std::move(next)));
  const auto failed = [this](const QString& why) -> PrefsSaved {
    const QString error = "Could not save the device preferences to " + path_ + ": " + why;
    qWarning().noquote() << error;
    return std::unexpected(error);
  };
  if (path_.isEmpty()) return failed("no file is set");
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return failed("the folder cannot be made");
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit())
    return failed(file.errorString());
  syncFolder(info.absolutePath());
  return {};
}

PrefsSaved DevicePreferencesController::setTouchKeypad(bool v) {
  return write([&](auto& p) { p.touchKeypad = v; });
}

PrefsSaved DevicePreferencesController::setLanguageCode(std::optional<std::string> code) {
  if (!code) return write([](auto& p) { p.languageCode.reset(); });
  auto parsed = parseLanguageCode(*code);
  if (!parsed) throw std::invalid_argument("Unsupported language: " + *code);
  return write([&](auto& p) { p.languageCode = parsed; });
}

PrefsSaved DevicePreferencesController::setTypography(ui::TovraTypography v) {
  return write([&](auto& p) { p.typography = v; });
}
PrefsSaved DevicePreferencesController::setScanSounds(bool v) {
  return write([&](auto& p) { p.scanSounds = v; });
}
PrefsSaved DevicePreferencesController::setHaptics(bool v) {
  return write([&](auto& p) { p.haptics = v; });
}
PrefsSaved DevicePreferencesController::setOnlineOrderNotify(bool v) {
  return write([&](auto& p) { p.onlineOrderNotify = v; });
}

PrefsSaved DevicePreferencesController::recordCloudHandshake(const std::string& companyId,
                                                             const std::string& decision) {
  return write([&](auto& p) {
    auto it = std::ranges::find(p.cloudHandshakes, companyId, &std::pair<std::string, std::string>::first);
    if (it != p.cloudHandshakes.end())
      it->second = decision;
    else
      p.cloudHandshakes.emplace_back(companyId, decision);
  });
}

PrefsSaved DevicePreferencesController::rememberLastLocalUser(std::optional<std::string> userId) {
  return write([&](auto& p) {
    if (userId) p.lastLocalUserId = userId;
  });
}

PrefsSaved DevicePreferencesController::dismissPicturesBanner() {
  return write([](auto& p) { p.picturesBannerDismissed = true; });
}
PrefsSaved DevicePreferencesController::dismissSetupGuide() {
  return write([](auto& p) { p.setupGuideDismissed = true; });
}

PrefsSaved DevicePreferencesController::snoozeStoreUpdate(std::string key, QDateTime until) {
  return write([&](auto& p) {
    p.updateSnoozeKey = key;
    p.updateSnoozeUntil = until;
  });
}

PrefsSaved DevicePreferencesController::setPosLocation(std::optional<std::string> id) {
  return write([&](auto& p) {
    if (id) p.posLocationId = id;
  });
}

PrefsSaved DevicePreferencesController::setKeypadBubble(std::optional<FractionPoint> point) {
  return write([&](auto& p) {
    if (point) p.keypadBubble = point;
  });
}

PrefsSaved DevicePreferencesController::setKeypadPanel(std::optional<FractionPoint> point) {
  return write([&](auto& p) {
    if (point) p.keypadPanel = point;
  });
}

PrefsSaved DevicePreferencesController::togglePosFavorite(const std::string& id) {
  return write([&](auto& p) {
    if (!p.posFavoriteProductIds.erase(id)) p.posFavoriteProductIds.insert(id);
  });
}

PrefsSaved DevicePreferencesController::setPosCatalogueLayout(PosCatalogueLayout v) {
  return write([&](auto& p) { p.posCatalogueLayout = v; });
}
PrefsSaved DevicePreferencesController::setPosTileSize(PosTileSize v) {
  return write([&](auto& p) { p.posTileSize = v; });
}

PrefsSaved DevicePreferencesController::setAskEntryChoice(bool ask, std::optional<EntryChoice> remember) {
  return write([&](auto& p) {
    p.askEntryChoice = ask;
    if (ask)
      p.entryChoice.reset();
    else if (remember)
      p.entryChoice = remember;
  });
}

PrefsSaved DevicePreferencesController::setEntryChoice(std::optional<EntryChoice> choice) {
  return write([&](auto& p) {
    if (choice) {
      p.entryChoice = choice;
      p.askEntryChoice = false;
    } else {
      p.entryChoice.reset();
    }
  });
}

PrefsSaved DevicePreferencesController::setStartAtLogin(bool v) {
  return write([&](auto& p) { p.startAtLogin = v; });
}
PrefsSaved DevicePreferencesController::setKeepInTray(bool v) {
  return write([&](auto& p) { p.keepInTray = v; });
}
PrefsSaved DevicePreferencesController::markPushPromptSeen() {
  return write([](auto& p) { p.pushPromptSeen = true; });
}
PrefsSaved DevicePreferencesController::markPicturesPromptSeen() {
  return write([](auto& p) { p.picturesPromptSeen = true; });
}
PrefsSaved DevicePreferencesController::setMenuPinned(bool v) {
  return write([&](auto& p) { p.menuPinned = v; });
}

Provider<QString> devicePrefsFileProvider("devicePrefsFileProvider",
                                          [](Ref&) { return defaultDevicePrefsPath(); });
NotifierProvider<DevicePreferencesController, AsyncValue<DevicePreferences>> devicePreferencesProvider(
    "devicePreferencesProvider");

namespace {
DevicePreferences prefsOf(Ref& ref) {
  const auto& value = ref.watch(devicePreferencesProvider);
  if (const auto* p = value.valueOrNull()) return *p;
  return {};
}
}  // namespace

Provider<bool> touchKeypadProvider("touchKeypadProvider", [](Ref& ref) {
  if (!canActivateWithBrowser(ref.watch(hostPlatformProvider))) return false;
  return prefsOf(ref).touchKeypad;
});
Provider<ui::TovraTypography> typographyProvider("typographyProvider",
                                                 [](Ref& ref) { return prefsOf(ref).typography; });
Provider<PosCatalogueLayout> posCatalogueLayoutProvider("posCatalogueLayoutProvider", [](Ref& ref) {
  return prefsOf(ref).posCatalogueLayout;
});
Provider<PosTileSize> posTileSizeProvider("posTileSizeProvider",
                                          [](Ref& ref) { return prefsOf(ref).posTileSize; });
Provider<std::set<std::string>> posFavoriteProductIdsProvider("posFavoriteProductIdsProvider", [](Ref& ref) {
  return prefsOf(ref).posFavoriteProductIds;
});
Provider<bool> scanSoundsProvider("scanSoundsProvider", [](Ref& ref) { return prefsOf(ref).scanSounds; });
Provider<bool> hapticsProvider("hapticsProvider", [](Ref& ref) { return prefsOf(ref).haptics; });
Provider<bool> onlineOrderNotifyProvider("onlineOrderNotifyProvider",
                                         [](Ref& ref) { return prefsOf(ref).onlineOrderNotify; });
Provider<bool> startAtLoginProvider("startAtLoginProvider", [](Ref& ref) {
  auto prefs = prefsOf(ref);
  return prefs.startAtLogin.value_or(ref.watch(hostPlatformProvider) == "windows");
});
Provider<bool> keepInTrayProvider("keepInTrayProvider", [](Ref& ref) {
  auto prefs = prefsOf(ref);
  return prefs.keepInTray.value_or(ref.watch(hostPlatformProvider) == "windows");
});

}  // namespace tovra::app::shell
