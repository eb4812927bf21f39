#pragma once
// journal.json as a record (its format: update_protocol.h). The applier
// writes it and reads it back strictly; the new build's health gate only
// glances at it, more leniently, for the update that waits for it.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json_record_reader.h"
#include "platform/update_protocol.h"

namespace tovra::platform {

struct UpdateJournal {
  std::uint32_t schema = update_protocol::kJournalSchema;
  update_protocol::JournalState state = update_protocol::JournalState::failed;
  std::uint64_t fromBuild = 0;
  std::uint64_t toBuild = 0;
  std::string toVersion;
  std::string installDir;
  std::string nextDir;
  std::string prevDir;
  std::string executable;
  std::string applier;
  std::optional<std::string> errorCode;
  std::optional<std::string> detail;
  std::uint64_t updatedAt = 0;
};

// The journal's text. Bytes of a text that are not UTF-8 are written as
// U+FFFD.
std::string renderUpdateJournal(const UpdateJournal& journal);

// The record in `text`, read strictly; the first fault otherwise.
std::expected<UpdateJournal, JsonFault> parseUpdateJournal(std::string_view text);

// The health gate's glance: when the journal in `text` shows an unfinished
// update (state swapping or awaitingHealth) whose toBuild, any fraction cut
// off, is `build`, the applier it names: its text, its JSON text when it is
// another kind of value, "" when it names none. None when the journal shows
// no such update, also when it is JSON but not an object. Only the members
// read must have their types; the rest of the record is not checked. Throws
// nlohmann::json::exception when `text` is not JSON.
std::optional<std::string> unfinishedUpdateApplier(std::string_view text, std::uint64_t build);

}  // namespace tovra::platform
