#include "platform/update_journal.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tovra::platform {

namespace up = update_protocol;
namespace member = update_protocol::journal_member;

std::string renderUpdateJournal(const UpdateJournal& j) {
  nlohmann::ordered_json o;
  o[member::kSchema] = j.schema;
  o[member::kState] = up::journalStateWord(j.state);
  o[member::kFromBuild] = j.fromBuild;
  o[member::kToBuild] = j.toBuild;
  o[member::kToVersion] = j.toVersion;
  o[member::kInstallDir] = j.installDir;
  o[member::kNextDir] = j.nextDir;
  o[member::kPrevDir] = j.prevDir;
  o[member::kExecutable] = j.executable;
  o[member::kApplier] = j.applier;
  if (j.errorCode) o[member::kErrorCode] = *j.errorCode;
  if (j.detail) o[member::kDetail] = *j.detail;
  o[member::kUpdatedAt] = j.updatedAt;
  return o.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::expected<UpdateJournal, JsonFault> parseUpdateJournal(std::string_view text) {
  UpdateJournal j;
  const auto members = [&j]() -> JsonMembers {
    return {
        {member::kSchema, JsonShape::whole(j.schema)},
        {member::kState,
         JsonShape::word("a journal state", up::kJournalStateWords,
                         [&j](std::size_t i) { j.state = static_cast<up::JournalState>(i); })},
        {member::kFromBuild, JsonShape::whole(j.fromBuild)},
        {member::kToBuild, JsonShape::whole(j.toBuild)},
        {member::kToVersion, JsonShape::text(j.toVersion)},
        {member::kInstallDir, JsonShape::text(j.installDir)},
        {member::kNextDir, JsonShape::text(j.nextDir)},
        {member::kPrevDir, JsonShape::text(j.prevDir)},
        {member::kExecutable, JsonShape::text(j.executable)},
        {member::kApplier, JsonShape::text(j.applier)},
        {member::kErrorCode, JsonShape::text(j.errorCode), true},
        {member::kDetail, JsonShape::text(j.detail), true},
        {member::kUpdatedAt, JsonShape::whole(j.updatedAt)},
    };
  };
  if (auto read = readJson(text, JsonShape::record("Journal", members, true)); !read)
    return std::unexpected(std::move(read.error()));
  return j;
}

std::optional<std::string> unfinishedUpdateApplier(std::string_view text, std::uint64_t build) {
  const nlohmann::json doc = nlohmann::json::parse(text);
  if (!doc.is_object()) return std::nullopt;
  const auto state = doc.find(member::kState);
  if (state == doc.end() || !state->is_string()) return std::nullopt;
  const auto& words = up::kJournalStateWords;
  const auto word = std::find(words.begin(), words.end(), state->get_ref<const std::string&>());
  if (word == words.end() || !up::isUnfinished(static_cast<up::JournalState>(word - words.begin())))
    return std::nullopt;
  const auto to = doc.find(member::kToBuild);
  if (to == doc.end() || !to->is_number()) return std::nullopt;
  bool same = false;
  if (to->is_number_unsigned()) {
    same = to->get<std::uint64_t>() == build;
  } else if (to->is_number_integer()) {
    const auto value = to->get<std::int64_t>();
    same = value >= 0 && static_cast<std::uint64_t>(value) == build;
  } else {
    const double value = std::trunc(to->get<double>());
    same = value >= 0 && value < 18446744073709551616.0 && static_cast<std::uint64_t>(value) == build;
  }
  if (!same) return std::nullopt;
  const auto applier = doc.find(member::kApplier);
  if (applier == doc.end()) return std::string();
  return applier->is_string() ? applier->get<std::string>() : applier->dump();
}

}  // namespace tovra::platform
