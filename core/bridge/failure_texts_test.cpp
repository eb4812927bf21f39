#include "core/bridge/failure_texts.h"

#include <gtest/gtest.h>

namespace tovra::bridge {
namespace {

TEST(FailureTexts, BackupPathSentencesCarryThePathAndTheSystemReason) {
  const std::error_code reason = std::make_error_code(std::errc::permission_denied);
  const std::string why = reason.message();
  const std::vector<std::pair<BackupPathFailure, std::string>> cases = {
      {BackupPathFailure::ReadArchive, "could not read the backup /b/shop.xkz: " + why},
      {BackupPathFailure::ReadFileForBackup, "could not read /b/shop.xkz for the backup: " + why},
      {BackupPathFailure::WriteArchive, "could not write the backup to /b/shop.xkz: " + why},
      {BackupPathFailure::MakeFolder, "could not make /b/shop.xkz: " + why},
      {BackupPathFailure::WriteUnpackedFile, "could not write /b/shop.xkz: " + why},
      {BackupPathFailure::CreateBackupFolder, "could not create the backup folder /b/shop.xkz: " + why},
      {BackupPathFailure::DeleteBackup, "could not delete /b/shop.xkz: " + why},
  };
  for (const auto& [failure, text] : cases)
    EXPECT_EQ(backup_path_failure_text(failure, "/b/shop.xkz", reason), text);
  EXPECT_EQ(index_json_failure_text("attachmentsIndex", "unexpected end"),
            "attachmentsIndex is not valid JSON: unexpected end");
}

TEST(FailureTexts, PullSyncHasSentencesOfItsOwnWhereOtherRunsPassTheTextOn) {
  struct Case {
    SyncFailureKind kind;
    std::string own;
    std::string pull;
  };
  const std::vector<Case> cases = {
      {SyncFailureKind::TooFarBehind, "This device is too far behind to catch up; it will download afresh.",
       "This device is too far behind to catch up; it will download afresh."},
      {SyncFailureKind::Unreachable, "Cannot reach the sync server. timeout",
       "Cannot reach the sync server for updates."},
      {SyncFailureKind::Refused, "The sync server refused this request. timeout",
       "The sync server refused this request. timeout"},
      {SyncFailureKind::ApplyFailed, "Could not apply changes. timeout",
       "Cloud rows could not be stored on this device."},
      {SyncFailureKind::UnreadableChange, "The server sent a change this device could not read. timeout",
       "The server sent a change this device could not read."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sync_failure_text(c.kind, "timeout"), c.own);
    EXPECT_EQ(pull_sync_failure_text(c.kind, "timeout"), c.pull);
  }
}

TEST(FailureTexts, SmallFamilies) {
  EXPECT_EQ(pair_with_hub_failure_text("Pairing failed", std::string("bad code")),
            "Pairing failed [bad code]");
  EXPECT_EQ(pair_with_hub_failure_text("Pairing failed", std::nullopt), "Pairing failed");
  EXPECT_EQ(lan_client_failure_text("Sign-in failed"), "Sign-in failed");
  EXPECT_EQ(unknown_relay_section_text("hours"), "unknown section hours");
  EXPECT_EQ(rehome_refusal_text(false),
            "this workspace does not say which company it is on, so there is nothing to move it from");
  EXPECT_EQ(
      rehome_refusal_text(true),
      "a row in this workspace belongs to no company; re-homing would leave it stranded on the old one, so "
      "nothing was moved");
  EXPECT_EQ(label_symbologies(), (std::vector<std::string>{"code128", "code39", "ean13"}));
  EXPECT_EQ(
      stock_adjustment_system_reasons(),
      (std::vector<std::string>{"count", "pack_merge", "import", "inflow_opening_stock", "return_discard"}));
}

}  // namespace
}  // namespace tovra::bridge
