#pragma once
// The words that reach the app when a bridge function of the backup, LAN,
// sync, relay, re-homing or tender families fails. Lower-level failures are
// turned into these fixed sentences (with a path and the operating system's
// reason where they name a file), or passed on as their own text; nothing
// adds codes or prefixes of its own.
//
// The functions that fail this way call these helpers, so that the app
// always receives exactly the same words.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tovra::bridge {

// A file or folder of a backup that could not be read, written, made or
// deleted.
enum class BackupPathFailure {
  ReadArchive,         // "could not read the backup {path}: {reason}"
  ReadFileForBackup,   // "could not read {path} for the backup: {reason}"
  WriteArchive,        // "could not write the backup to {path}: {reason}"
  MakeFolder,          // "could not make {folder}: {reason}"
  WriteUnpackedFile,   // "could not write {path}: {reason}"
  CreateBackupFolder,  // "could not create the backup folder {folder}: {reason}"
  DeleteBackup,        // "could not delete {path}: {reason}"
};

// The sentence of the failure with the path as text and the operating
// system's reason (the error code's message).
std::string backup_path_failure_text(BackupPathFailure failure, const std::filesystem::path& path,
                                     const std::error_code& reason);

// An attachment or product image index handed in as text that is not JSON:
// "{index} is not valid JSON: {reason}" (`attachmentsIndex`,
// `productImagesIndex`).
std::string index_json_failure_text(std::string_view index_name, std::string_view reason);

inline constexpr std::string_view kRehomeNoCompanyText =
    "this workspace does not say which company it is on, so there is nothing to move it from";
inline constexpr std::string_view kRehomeRowWithoutCompanyText =
    "a row in this workspace belongs to no company; re-homing would leave it stranded on the old one, so "
    "nothing "
    "was moved";
// The refusal of the re-homing check: a row without a company (true) or a
// workspace whose settings name none (false).
std::string_view rehome_refusal_text(bool row_without_company);

// The kinds of sync failure, each with its own text.
enum class SyncFailureKind {
  TooFarBehind,      // "This device is too far behind to catch up; it will download afresh."
  Unreachable,       // "Cannot reach the sync server. {detail}"
  Refused,           // "The sync server refused this request. {detail}"
  ApplyFailed,       // "Could not apply changes. {detail}"
  UnreadableChange,  // "The server sent a change this device could not read. {detail}"
};
// The failure's own text (what hard_sync and the other runs report).
std::string sync_failure_text(SyncFailureKind kind, std::string_view detail);
// What pull_sync reports: its own sentence for the unreachable, apply and
// unreadable kinds (the detail dropped), the failure's own text otherwise.
std::string pull_sync_failure_text(SyncFailureKind kind, std::string_view detail);

// A LAN client failure as pair_with_hub reports it: "{message} [{detail}]",
// or the message alone without a detail.
std::string pair_with_hub_failure_text(std::string_view message, const std::optional<std::string>& detail);
// As sign_in_to_hub, renew_hub_token, sign_out_of_hub and bootstrap_from_hub
// report it: the message alone.
std::string lan_client_failure_text(std::string_view message);

// A relay configuration call naming a section the relay does not know.
std::string unknown_relay_section_text(std::string_view name);

// plan_tenders with amounts and methods that differ in number.
inline constexpr std::string_view kTenderCountMismatchText = "each tender needs an amount and a method";

// The fixed lists, built fresh on every call.
std::vector<std::string> label_symbologies();                // domain_label_symbologies
std::vector<std::string> stock_adjustment_system_reasons();  // domain_stock_adjustment_system_reasons

}  // namespace tovra::bridge
