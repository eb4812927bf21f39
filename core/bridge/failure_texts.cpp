#include "core/bridge/failure_texts.h"

#include <fmt/format.h>

namespace tovra::bridge {

namespace {

// Each sentence: prefix, the path, middle, the reason.
struct PathSentence {
  BackupPathFailure failure;
  std::string_view prefix;
  std::string_view middle;
};

constexpr PathSentence kPathSentences[] = {
    {BackupPathFailure::ReadArchive, "could not read the backup ", ": "},
    {BackupPathFailure::ReadFileForBackup, "could not read ", " for the backup: "},
    {BackupPathFailure::WriteArchive, "could not write the backup to ", ": "},
    {BackupPathFailure::MakeFolder, "could not make ", ": "},
    {BackupPathFailure::WriteUnpackedFile, "could not write ", ": "},
    {BackupPathFailure::CreateBackupFolder, "could not create the backup folder ", ": "},
    {BackupPathFailure::DeleteBackup, "could not delete ", ": "},
};

}  // namespace

std::string backup_path_failure_text(BackupPathFailure failure, const std::filesystem::path& path,
                                     const std::error_code& reason) {
  for (const PathSentence& sentence : kPathSentences) {
    if (sentence.failure == failure) {
      return fmt::format("{}{}{}{}", sentence.prefix, path.string(), sentence.middle, reason.message());
    }
  }
  return fmt::format("{}: {}", path.string(), reason.message());
}

std::string index_json_failure_text(std::string_view index_name, std::string_view reason) {
  return fmt::format("{} is not valid JSON: {}", index_name, reason);
}

std::string_view rehome_refusal_text(bool row_without_company) {
  return row_without_company ? kRehomeRowWithoutCompanyText : kRehomeNoCompanyText;
}

std::string sync_failure_text(SyncFailureKind kind, std::string_view detail) {
  switch (kind) {
    case SyncFailureKind::TooFarBehind:
      return "This device is too far behind to catch up; it will download afresh.";
    case SyncFailureKind::Unreachable:
      return fmt::format("Cannot reach the sync server. {}", detail);
    case SyncFailureKind::Refused:
      return fmt::format("The sync server refused this request. {}", detail);
    case SyncFailureKind::ApplyFailed:
      return fmt::format("Could not apply changes. {}", detail);
    case SyncFailureKind::UnreadableChange:
      return fmt::format("The server sent a change this device could not read. {}", detail);
  }
  return std::string(detail);
}

std::string pull_sync_failure_text(SyncFailureKind kind, std::string_view detail) {
  switch (kind) {
    case SyncFailureKind::Unreachable:
      return "Cannot reach the sync server for updates.";
    case SyncFailureKind::ApplyFailed:
      return "Cloud rows could not be stored on this device.";
    case SyncFailureKind::UnreadableChange:
      return "The server sent a change this device could not read.";
    case SyncFailureKind::TooFarBehind:
    case SyncFailureKind::Refused:
      break;
  }
  return sync_failure_text(kind, detail);
}

std::string pair_with_hub_failure_text(std::string_view message, const std::optional<std::string>& detail) {
  if (!detail) return std::string(message);
  return fmt::format("{} [{}]", message, *detail);
}

std::string lan_client_failure_text(std::string_view message) { return std::string(message); }

std::string unknown_relay_section_text(std::string_view name) {
  return fmt::format("unknown section {}", name);
}

std::vector<std::string> label_symbologies() { return {"code128", "code39", "ean13"}; }

std::vector<std::string> stock_adjustment_system_reasons() {
  return {"count", "pack_merge", "import", "inflow_opening_stock", "return_discard"};
}

}  // namespace tovra::bridge
