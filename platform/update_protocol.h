#pragma once
// The update protocol between the app and the update applier (tovra_update):
// the files of the update state folder and the words in them, described once
// for the side that writes them and the side that reads them.
//
// The state folder is the app's per-user updates folder and the applier's
// --state-dir. Its files:
//
//   file                 written by                          read by
//   applier.lock         the applier's apply and resume      nobody; only its being there and its
//                                                            last-write time count
//   journal.json         the applier                         the applier's resume; the app's health gate
//   health-<build>       whichever side decides first        both
//   failed-builds.json   the applier's rollback              the applier, before it adds a build
//
// journal.json and failed-builds.json are only ever replaced by a rename, so
// a reader sees an old or a new file whole.
//
// journal.json: one JSON object, indented by two spaces, its members in this
// order (errorCode and detail only when they hold a value), no line end after
// the closing brace:
//
//   member      type                                  required when read
//   schema      u32, written as kJournalSchema        yes (no reader checks its value)
//   state       a JournalState word                   yes
//   fromBuild   u64: the build installed before       yes
//   toBuild     u64: the build being installed        yes
//   toVersion   text                                  yes
//   installDir  text                                  yes
//   nextDir     text                                  yes
//   prevDir     text                                  yes
//   executable  text: the app's program file name     yes
//   applier     text: the applier program's path      yes
//   errorCode   text or null                          no
//   detail      text or null                          no
//   updatedAt   u64: seconds since 1970               yes
//
// The applier reads the whole record strictly (update_journal.h: unknown
// members skipped, a repeated or missing member refused; the array of the
// thirteen values in this order is read as the same record). The new build's
// health gate reads only state, toBuild and applier, and leniently. A journal
// is a few hundred bytes; the app takes a file larger than kMaxJournalBytes
// for no journal at all.
//
// health-<build>: <build> is the journal's toBuild in decimal. The new build
// creates it exclusively holding kHealthy, the applier's rollback holding
// kRollback, each without a line end; the first creator's word stands and the
// other side reads it. Only the applier ever writes over it: kRollback when
// the word of the file's creator never came, kHealthy when it keeps a new
// build for want of an old one to return to. It is read with white space
// trimmed at both ends: exactly one of the two words decides, case-sensitively;
// anything else, including the empty file of a creator still writing, decides
// nothing.
//
// failed-builds.json: a compact JSON array of u64 build numbers, each at most
// once, in the order the rollbacks recorded them.
//
// The app hands an unfinished update back to the applier by starting
// `<applier> resume --state-dir <state folder>`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovra::platform::update_protocol {

inline constexpr std::string_view kLockFile = "applier.lock";
inline constexpr std::string_view kJournalFile = "journal.json";
inline constexpr std::string_view kFailedBuildsFile = "failed-builds.json";
inline constexpr std::string_view kHealthFilePrefix = "health-";

inline std::string healthFileName(std::uint64_t build) {
  return std::string(kHealthFilePrefix) + std::to_string(build);
}

// The two verdicts of a health file.
inline constexpr std::string_view kHealthy = "healthy";
inline constexpr std::string_view kRollback = "rollback";

// How far an update has come. swapping and awaitingHealth mark one that is not
// finished: the applier's resume and the app's health gate act only on those.
enum class JournalState { swapping, awaitingHealth, done, rolledBack, kept, failed };

// The words of the states, in the order of JournalState.
inline constexpr std::array<std::string_view, 6> kJournalStateWords{"swapping",   "awaitingHealth", "done",
                                                                    "rolledBack", "kept",           "failed"};

constexpr std::string_view journalStateWord(JournalState state) {
  return kJournalStateWords[static_cast<std::size_t>(state)];
}

constexpr bool isUnfinished(JournalState state) {
  return state == JournalState::swapping || state == JournalState::awaitingHealth;
}

inline constexpr std::uint32_t kJournalSchema = 1;
inline constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 20;

// The journal's members, in the order they are written.
namespace journal_member {
inline constexpr std::string_view kSchema = "schema";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kFromBuild = "fromBuild";
inline constexpr std::string_view kToBuild = "toBuild";
inline constexpr std::string_view kToVersion = "toVersion";
inline constexpr std::string_view kInstallDir = "installDir";
inline constexpr std::string_view kNextDir = "nextDir";
inline constexpr std::string_view kPrevDir = "prevDir";
inline constexpr std::string_view kExecutable = "executable";
inline constexpr std::string_view kApplier = "applier";
inline constexpr std::string_view kErrorCode = "errorCode";
inline constexpr std::string_view kDetail = "detail";
inline constexpr std::string_view kUpdatedAt = "updatedAt";
}  // namespace journal_member

// The applier's command that takes up an unfinished update, and its one
// option; options are written with two leading dashes.
inline constexpr std::string_view kResumeCommand = "resume";
inline constexpr std::string_view kStateDirOption = "state-dir";

}  // namespace tovra::platform::update_protocol
