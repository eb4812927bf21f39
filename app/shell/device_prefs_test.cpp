#include "app/shell/device_prefs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "app/shell/platform_support.h"
#include "app/shell/theme_mode.h"
#include "testing/temp_dir.h"

namespace tovra::app::shell {
namespace {

using json = nlohmann::ordered_json;

std::string readFile(const std::filesystem::path& path) {
  QFile f(QString::fromStdString(path.string()));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  QFile f(QString::fromStdString(path.string()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

TEST(DevicePreferencesFormat, DefaultRecordWritesTwoKeys) {
  EXPECT_EQ(DevicePreferences{}.toJsonText(), R"({"touchKeypad":false,"posCatalogueLayout":"grid"})");
}

TEST(DevicePreferencesFormat, TolerantKeysFallBackPerKey) {
  struct Case {
    const char* file;
    std::function<void(const DevicePreferences&)> check;
  };
  const Case cases[] = {
      {R"({"languageCode":"SW_tz"})", [](auto& p) { EXPECT_EQ(p.languageCode, "sw"); }},
      {R"({"languageCode":"fr"})", [](auto& p) { EXPECT_FALSE(p.languageCode); }},
      {R"({"languageCode":7})", [](auto& p) { EXPECT_FALSE(p.languageCode); }},
      {R"({"posTileSize":"Large"})", [](auto& p) { EXPECT_EQ(p.posTileSize, PosTileSize::automatic); }},
      {R"({"posFavoriteProductIds":["a"," ","a",7]})",
       [](auto& p) { EXPECT_EQ(p.posFavoriteProductIds, std::set<std::string>{"a"}); }},
      {R"({"keypadBubble":[1.5,-2]})",
       [](auto& p) {
         EXPECT_EQ(p.keypadBubble, (FractionPoint{1, 0}));
       }},
      {R"({"keypadBubble":[0.5]})", [](auto& p) { EXPECT_FALSE(p.keypadBubble); }},
      {R"({"keypadPanel":[0.5,"x"]})", [](auto& p) { EXPECT_FALSE(p.keypadPanel); }},
      {R"({"posLocationId":"  loc-1 "})", [](auto& p) { EXPECT_EQ(p.posLocationId, "loc-1"); }},
      {R"({"cloudHandshakes":{"c2":"merge","c1":3,"c0":"replace"}})",
       [](auto& p) {
         using Entry = std::pair<std::string, std::string>;
         EXPECT_EQ(p.cloudHandshakes, (std::vector<Entry>{{"c2", "merge"}, {"c0", "replace"}}));
       }},
      {R"({"typography":{"interface":{"size":40,"weight":"bold","face":"comic"}}})",
       [](auto& p) {
         EXPECT_EQ(p.typography.interface.size, 18);
         EXPECT_EQ(p.typography.interface.weight, ui::TovraFontWeight::regular);
         EXPECT_EQ(p.typography.interface.face, "outfit");
       }},
      {R"({"haptics":null,"keepInTray":false})",
       [](auto& p) {
         EXPECT_TRUE(p.haptics);
         EXPECT_EQ(p.keepInTray, false);
         EXPECT_FALSE(p.startAtLogin);
       }},
      {R"({"entryChoice":"Cloud","askEntryChoice":"true"})",
       [](auto& p) {
         EXPECT_FALSE(p.entryChoice);
         EXPECT_FALSE(p.askEntryChoice);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    c.check(DevicePreferences::fromJson(json::parse(c.file)));
  }
}

TEST(DevicePreferencesFormat, StrictKeysOfTheWrongTypeFailTheWholeRead) {
  for (const char* file : {R"({"touchKeypad":"yes"})", R"({"posFavoriteProductIds":"a"})", R"({"haptics":1})",
                           R"({"lastLocalUserId":5})", "[]"}) {
    EXPECT_THROW(DevicePreferences::fromJson(json::parse(file)), std::invalid_argument) << file;
  }
}

// One typography field of the wrong type once reset every preference; now it
// falls back alone and the rest of the file is kept.
TEST(DevicePreferencesFormat, ADamagedTypographyFieldCostsOnlyItself) {
  const char* file = R"({"languageCode":"sw","menuPinned":true,)"
                     R"("typography":{"title":{"size":"big","face":"geist","weight":"medium"},)"
                     R"("interface":{"size":15,"face":7},"figures":{"weight":["x"],"size":11}}})";
  bool damaged = false;
  const DevicePreferences p = DevicePreferences::fromJson(json::parse(file), &damaged);
  EXPECT_TRUE(damaged);
  EXPECT_EQ(p.languageCode, "sw");
  EXPECT_TRUE(p.menuPinned);
  const ui::TovraTypography standard;
  EXPECT_EQ(p.typography.title,
            (ui::TovraFontRole{"geist", standard.title.size, ui::TovraFontWeight::medium}));
  EXPECT_EQ(p.typography.interface, (ui::TovraFontRole{"outfit", 15, ui::TovraFontWeight::regular}));
  EXPECT_EQ(p.typography.figures, (ui::TovraFontRole{"outfit-tabular", 11, ui::TovraFontWeight::regular}));
  EXPECT_EQ(p.typography.chrome, standard.chrome);

  damaged = false;
  DevicePreferences::fromJson(json::parse(R"({"typography":{"title":{"size":20}}})"), &damaged);
  EXPECT_FALSE(damaged);
}

TEST(DevicePreferencesFormat, RoundTripsEveryField) {
  DevicePreferences p;
  p.lastLocalUserId = "u1";
  p.languageCode = "sw";
  p.touchKeypad = true;
  p.cloudHandshakes = {{"c2", "merge"}, {"c1", "replace"}};
  p.posCatalogueLayout = PosCatalogueLayout::list;
  p.posTileSize = PosTileSize::large;
  p.posFavoriteProductIds = {"b", "a"};
  p.posLocationId = "loc";
  p.entryChoice = EntryChoice::till;
  p.askEntryChoice = true;
  p.typography.title.size = 16;
  p.updateSnoozeKey = "2.1.0";
  p.updateSnoozeUntil = QDateTime::fromString("2026-03-07T09:05:00.250Z", Qt::ISODateWithMs);
  p.menuPinned = p.setupGuideDismissed = p.picturesBannerDismissed = p.picturesPromptSeen = true;
  p.keypadBubble = FractionPoint{0.25, 0.75};
  p.haptics = p.scanSounds = p.onlineOrderNotify = false;
  p.keepInTray = true;
  p.startAtLogin = false;
  p.pushPromptSeen = true;
  const std::string text = p.toJsonText();
  // Insertion order of the handshakes, sorted favourites, UTC with milliseconds.
  EXPECT_NE(text.find(R"("cloudHandshakes":{"c2":"merge","c1":"replace"})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("posFavoriteProductIds":["a","b"])"), std::string::npos);
  EXPECT_NE(text.find(R"("updateSnoozeUntil":"2026-03-07T09:05:00.250Z")"), std::string::npos);
  EXPECT_EQ(DevicePreferences::fromJson(json::parse(text)).toJsonText(), text);

  // A key without its time is left out at the next write.
  p.updateSnoozeUntil.reset();
  EXPECT_EQ(p.toJsonText().find("updateSnooze"), std::string::npos);
}

class DevicePreferencesControllerTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / "support" / "device.json"; }
  ProviderContainer container() {
    return ProviderContainer(
        {overrideWithValue(devicePrefsFileProvider, QString::fromStdString(file().string()))});
  }
  testing::TempDir dir_;
};

TEST_F(DevicePreferencesControllerTest, ChangesPublishAtOnceAndLandOnDiskInOrder) {
  auto c = container();
  std::vector<bool> seen;
  auto sub = c.listen(hapticsProvider, [&](const bool& v) { seen.push_back(v); });
  EXPECT_TRUE(c.read(hapticsProvider));
  auto prefs = c.notifier(devicePreferencesProvider);
  prefs->setHaptics(false);
  prefs->togglePosFavorite("p1");
  prefs->togglePosFavorite("p2");
  prefs->togglePosFavorite("p1");
  prefs->setEntryChoice(EntryChoice::cloud);
  prefs->setAskEntryChoice(true);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_EQ(
      readFile(file()),
      R"({"touchKeypad":false,"posCatalogueLayout":"grid","posFavoriteProductIds":["p2"],"askEntryChoice":true,"haptics":false})");
  EXPECT_THROW(prefs->setLanguageCode("fr"), std::invalid_argument);
  prefs->setEntryChoice(std::nullopt);
  EXPECT_TRUE(prefs->current().askEntryChoice);

  // A new container reads what was written.
  auto again = container();
  EXPECT_FALSE(again.read(hapticsProvider));
  EXPECT_EQ(again.read(posFavoriteProductIdsProvider), std::set<std::string>{"p2"});
}

TEST_F(DevicePreferencesControllerTest, UnreadableFileGivesDefaultsAndIsKeptAside) {
  std::filesystem::create_directories(file().parent_path());
  const std::string broken = R"({"touchKeypad":"yes","languageCode":"sw"})";
  writeFile(file(), broken);
  auto c = container();
  EXPECT_FALSE(c.read(devicePreferencesProvider).valueOrNull()->languageCode);
  c.notifier(devicePreferencesProvider)->setMenuPinned(true);
  EXPECT_EQ(readFile(file()), R"({"touchKeypad":false,"posCatalogueLayout":"grid","menuPinned":true})");
  EXPECT_EQ(readFile(file().string() + ".unreadable"), broken);
}

TEST_F(DevicePreferencesControllerTest, WriteFailureKeepsTheChangeInMemory) {
  std::filesystem::create_directories(dir_.path());
  writeFile(dir_.path() / "support", "a file where the folder should be");
  auto c = container();
  c.notifier(devicePreferencesProvider)->setScanSounds(false);
  EXPECT_FALSE(c.read(scanSoundsProvider));
}

// A write that fails is answered as a failure, not as saved.
TEST_F(DevicePreferencesControllerTest, WriteFailureIsReported) {
  std::filesystem::create_directories(dir_.path());
  writeFile(dir_.path() / "support", "a file where the folder should be");
  auto c = container();
  ui::TovraTypography bigger;
  bigger.interface.size = 15;
  const PrefsSaved failed = c.notifier(devicePreferencesProvider)->setTypography(bigger);
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().contains(QString::fromStdString(file().string())))
      << failed.error().toStdString();
  EXPECT_EQ(c.read(typographyProvider), bigger);

  std::filesystem::remove(dir_.path() / "support");
  EXPECT_TRUE(c.notifier(devicePreferencesProvider)->setTypography(bigger).has_value());
  EXPECT_EQ(DevicePreferences::fromJson(json::parse(readFile(file()))).typography, bigger);
}

TEST(PlatformDefaults, LoginAndTrayFollowTheHostPlatform) {
  testing::TempDir dir;
  const QString path = QString::fromStdString((dir.path() / "device.json").string());
  ProviderContainer linux({overrideWithValue(devicePrefsFileProvider, path)});
  EXPECT_FALSE(linux.read(startAtLoginProvider));
  EXPECT_TRUE(linux.read(touchKeypadProvider) == false);
  ProviderContainer windows({overrideWithValue(devicePrefsFileProvider, path),
                             overrideWithValue(hostPlatformProvider, std::string("windows"))});
  EXPECT_TRUE(windows.read(startAtLoginProvider));
  EXPECT_TRUE(windows.read(keepInTrayProvider));
  ProviderContainer web({overrideWithValue(devicePrefsFileProvider, path),
                         overrideWithValue(hostPlatformProvider, std::string("web"))});
  web.notifier(devicePreferencesProvider)->setTouchKeypad(true);
  EXPECT_FALSE(web.read(touchKeypadProvider));
  EXPECT_TRUE(linux.read(touchKeypadProvider) == false);  // that container read the file before
  EXPECT_FALSE(offersHaptics("windows"));
  EXPECT_TRUE(offersHaptics("ios"));
  EXPECT_FALSE(canActivateWithBrowser("web"));
  EXPECT_FALSE(canActivateWithBrowser("Linux"));
}

TEST(KeypadKeepClear, TheLatestMarkOwnsTheArea) {
  ProviderContainer c;
  auto keepClear = c.notifier(keypadKeepClearProvider);
  int published = 0;
  auto sub = c.listen(keypadKeepClearProvider, [&](const std::optional<QRect>&) { ++published; });
  int a = 0, b = 0;
  keepClear->mark(&a, QRect(0, 0, 10, 10));
  keepClear->mark(&b, QRect(0, 0, 10, 10));  // same area: new owner, nothing published
  EXPECT_EQ(published, 1);
  keepClear->mark(&b, QRect(0, 0, 20, 20));
  keepClear->unmark(&a);  // no longer the owner
  EXPECT_EQ(c.read(keypadKeepClearProvider), QRect(0, 0, 20, 20));
  keepClear->unmark(&b);
  EXPECT_EQ(c.read(keypadKeepClearProvider), std::nullopt);
  EXPECT_EQ(published, 3);
}

TEST(ThemeMode, StartsFromTheEnvironmentAndCycles) {
  EXPECT_EQ(themeModeFromEnvironment("light"), ThemeMode::light);
  EXPECT_EQ(themeModeFromEnvironment("dark"), ThemeMode::dark);
  EXPECT_EQ(themeModeFromEnvironment("Dark"), ThemeMode::system);
  EXPECT_EQ(themeModeFromEnvironment(" dark"), ThemeMode::system);
  EXPECT_EQ(themeModeFromEnvironment(nullptr), ThemeMode::system);
  unsetenv("TOVRA_THEME_MODE");
  ProviderContainer c;
  auto theme = c.notifier(themeModeProvider);
  EXPECT_EQ(theme->cycle(), ThemeMode::light);
  EXPECT_EQ(theme->cycle(), ThemeMode::dark);
  EXPECT_EQ(theme->cycle(), ThemeMode::system);
}

}  // namespace
}  // namespace tovra::app::shell
