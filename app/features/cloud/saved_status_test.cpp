#include "app/features/cloud/saved_status.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/features/cloud/sync_status_providers.h"
#include "app/ui/modal_route.h"

namespace tovra::app::features::cloud {
namespace {

const ui::TovraLocalizations& english() {
  static const auto c = ui::lookupTovraLocalizations(ui::LocaleTag{QStringLiteral("en"), {}, {}});
  return *c;
}
const ui::TovraLocalizations& swahili() {
  static const auto c = ui::lookupTovraLocalizations(ui::LocaleTag{QStringLiteral("sw"), {}, {}});
  return *c;
}

TEST(SavedStatusLabel, ByCaseInBothLanguages) {
  struct Case {
    bool connected, lanClient;
    int queued;
    bool statusLine;
    const char* english;
    const char* swahili;
  };
  const std::vector<Case> cases = {
      {true, true, 2, false, "Saved on this device — will send to the main shop device",
       "Imehifadhiwa kwenye kifaa hiki — itatumwa kwa kifaa kikuu cha duka"},
      // A LAN till with nothing queued, whatever the cloud state.
      {true, true, 0, true, "Saved on the main shop device", "Imehifadhiwa kwenye kifaa kikuu cha duka"},
      {false, true, 0, false, "Saved on the main shop device", "Imehifadhiwa kwenye kifaa kikuu cha duka"},
      {true, false, 1, false, "Saved on this device — will back up online when connected",
       "Imehifadhiwa kwenye kifaa hiki — itahifadhiwa mtandaoni ikiunganishwa"},
      {true, false, 0, true, "All saved online", "Yote yamehifadhiwa mtandaoni"},
      {false, false, 3, false, "Saved on this device", "Imehifadhiwa kwenye kifaa hiki"},
      {false, false, 3, true, "All changes saved on this device",
       "Mabadiliko yote yamehifadhiwa kwenye kifaa hiki"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(savedStatusLabel(c.connected, c.lanClient, c.queued, english(), c.statusLine),
              QString::fromUtf8(c.english));
    EXPECT_EQ(savedStatusLabel(c.connected, c.lanClient, c.queued, swahili(), c.statusLine),
              QString::fromUtf8(c.swahili));
  }
  EXPECT_EQ(savedStatusDetail(0, english()), "No local changes queued");
  EXPECT_EQ(savedStatusDetail(1, english()), "1 local change queued");
  EXPECT_EQ(savedStatusDetail(12, english()), "12 local changes queued");
  EXPECT_EQ(savedStatusDetail(12, swahili()), "Mabadiliko 12 ya kifaa hiki yanasubiri");
}

TEST(SyncStatusItem, FirstMatchingRuleWins) {
  int synced = 0;
  int revokedTaps = 0;
  auto base = [&] {
    SyncStatusItemInputs in;
    in.connected = true;
    in.onSync = [&] { ++synced; };
    in.onRevoked = [&] { ++revokedTaps; };
    in.errorColor = Qt::red;
    in.progressColor = Qt::blue;
    return in;
  };
  struct Case {
    const char* name;
    std::function<void(SyncStatusItemInputs&)> set;
    const char* label;
    bool tap;
    bool hasInfo;
  };
  const std::vector<Case> cases = {
      {"revoked wins over a download",
       [](auto& in) {
         in.revoked = true;
         in.status.downloading = true;
       },
       "Cloud access revoked", true, false},
      {"handshake", [](auto& in) { in.handshakeRequired = true; }, "Cloud data found", false, true},
      {"download with tables",
       [](auto& in) {
         in.status.downloading = true;
         in.status.downloadProgress = 0.425;
         in.status.tables.push_back({"products", native::SyncTablePhase::downloading, 3});
       },
       "Sync · 43%", false, false},
      {"download without tables", [](auto& in) { in.status.downloading = true; }, "Syncing…", false, false},
      {"an upload hides the failure",
       [](auto& in) {
         in.status.uploading = true;
         in.status.lastError = "timeout";
       },
       "Syncing local changes…", false, false},
      {"last sync failed", [](auto& in) { in.status.lastError = "timeout"; }, "Sync failed · Retry", true,
       false},
      {"synced", [](auto& in) { in.nothingQueued = true; }, "Synced", true, false},
      {"changes queued", [](auto& in) { in.nothingQueued = false; }, "Sync", true, false},
      {"not connected",
       [](auto& in) {
         in.connected = false;
         in.status.downloading = true;
       },
       "Online backup off", false, true},
  };
  for (const Case& c : cases) {
    SyncStatusItemInputs in = base();
    c.set(in);
    const ui::TovraStatusItem item = syncStatusItem(in, english());
    EXPECT_EQ(item.key, "status.sync") << c.name;
    EXPECT_EQ(item.label, QString::fromUtf8(c.label)) << c.name;
    EXPECT_EQ(static_cast<bool>(item.onTap), c.tap) << c.name;
    EXPECT_EQ(!item.info.isEmpty(), c.hasInfo) << c.name;
  }
  // The revoked item runs the revoked action, the failed one the sync.
  SyncStatusItemInputs revoked = base();
  revoked.revoked = true;
  syncStatusItem(revoked, english()).onTap();
  SyncStatusItemInputs failed = base();
  failed.status.lastError = "timeout";
  const ui::TovraStatusItem retry = syncStatusItem(failed, english());
  EXPECT_EQ(retry.color, QColor(Qt::red));
  retry.onTap();
  EXPECT_EQ(revokedTaps, 1);
  EXPECT_EQ(synced, 1);
  EXPECT_EQ(syncStatusItem(failed, swahili()).label, "Usawazishaji umeshindwa · Jaribu tena");
}

TEST(LastSyncTime, FirstTextWhenSetElseSecond) {
  native::SyncStatus status;
  EXPECT_EQ(lastSyncTime(status), std::nullopt);
  status.lastPullAt = "2026-03-01T10:00:00Z";
  EXPECT_EQ(lastSyncTime(status), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC).toLocalTime());
  status.lastUploadAt = "2026-03-02T08:30:00Z";
  EXPECT_EQ(lastSyncTime(status), QDateTime(QDate(2026, 3, 2), QTime(8, 30), Qt::UTC).toLocalTime());
  status.lastUploadAt = "yesterday";  // set but no time: none, not the second text
  EXPECT_EQ(lastSyncTime(status), std::nullopt);
}

TEST(SavedStatusDetailDialog, ShowsTheCountUnderTheLabel) {
  QWidget window;
  window.resize(800, 600);
  window.show();
  auto task = showSavedStatusDetail(&window, QStringLiteral("All saved online"), 2);
  auto* body = window.findChild<QWidget*>(QStringLiteral("status.saved.detail"));
  ASSERT_NE(body, nullptr);
  auto* text = body->findChild<QLabel*>(QStringLiteral("status.saved.detail.text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "2 local changes queued");
  QTest::mouseClick(body->findChild<QWidget*>(QStringLiteral("status.saved.detail.close")), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }));
}

QCoro::Task<void> catchInto(std::function<QCoro::Task<void>()> run, std::optional<std::string>* failure) {
  try {
    co_await run();
  } catch (const HardSyncException& e) {
    *failure = e.what();
  }
}

TEST(HardSyncWorkspace, WithoutADriverSaysTheWorkspaceIsNotConnected) {
  shell::ProviderContainer container;
  std::optional<std::string> failure;
  auto task = catchInto(container.read(hardSyncWorkspaceProvider), &failure);
  ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }));
  EXPECT_EQ(failure, "This workspace is not connected to Tovra Cloud.");
}

}  // namespace
}  // namespace tovra::app::features::cloud
