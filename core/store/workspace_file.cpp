#include "core/store/workspace_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/store/authority_schema.h"
#include "core/store/search.h"

namespace tovra::store {

namespace {

constexpr std::string_view kGiveWriteAccess =
    "Give Tovra write access to the file and its folder, or copy the workspace to a folder Tovra can write.";

std::unexpected<StoreError> refusal(int code, std::string text) {
  return std::unexpected(StoreError(sqlite_error(code, std::move(text))));
}

// The system's reason when the effective user cannot write `path`; nullopt
// when it can.
std::optional<std::string> write_denial(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
  return std::generic_category().message(errno);
}

// name -> the text SQLite keeps for it.
const std::map<std::string, std::string, std::less<>>& stored_system_triggers() {
  static const std::map<std::string, std::string, std::less<>> triggers = [] {
    std::map<std::string, std::string, std::less<>> out;
    for (const TriggerDefinition& trigger : system_triggers())
      out.emplace(trigger.name, stored_trigger_sql(trigger));
    return out;
  }();
  return triggers;
}

}  // namespace

StoreResult<void> require_workspace_path(std::string_view path) {
  if (path.empty())
    return refusal(SQLITE_CANTOPEN, "The workspace path is empty. Give the path of the workspace file.");
  if (path == ":memory:" || path.starts_with("file:")) {
    return refusal(
        SQLITE_CANTOPEN,
        fmt::format("\"{}\" is not a workspace path: a workspace is opened by its plain file path, not "
                    "by a SQLite name or URI. Give the path of the workspace file.",
                    path));
  }
  return {};
}

StoreResult<void> require_writable_workspace(const Connection& connection, const std::string& path) {
  if (sqlite3_db_readonly(connection.handle(), "main") == 1) {
    const std::string why = write_denial(path).value_or("it opens for reading only");
    return refusal(SQLITE_READONLY,
                   fmt::format("Tovra cannot write the workspace file {} ({}), so it was not opened. {}",
                               path, why, kGiveWriteAccess));
  }
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (auto why = write_denial(folder.string())) {
    return refusal(
        SQLITE_READONLY,
        fmt::format("Tovra cannot write the folder {} of the workspace file {} ({}), so it was not "
                    "opened. {}",
                    folder.string(), path, *why, kGiveWriteAccess));
  }
  return {};
}

StoreResult<void> require_empty_database(Connection& connection, const std::string& path) {
  const std::int64_t objects = TOVRA_TRY(connection.query_int64("SELECT COUNT(*) FROM sqlite_master"));
  if (objects == 0) return {};
  return refusal(
      SQLITE_NOTADB,
      fmt::format("{} is not a Tovra workspace: it is a database of another program, with tables of "
                  "its own. It was not opened and is left unchanged. Open a Tovra workspace file, or "
                  "give a new file name to start a new workspace.",
                  path));
}

StoreResult<void> require_known_schema_objects(Connection& connection, const std::string& path) {
  auto stmt = TOVRA_TRY(connection.prepare(
      "SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY rowid"));
  const auto& known = stored_system_triggers();
  while (TOVRA_TRY(stmt.step())) {
    const std::string type = stmt.column_text(0);
    const std::string name = stmt.column_text(1);
    const std::string sql = stmt.column_text(2);
    std::string_view what;
    if (type == "trigger") {
      const auto found = known.find(name);
      if (found != known.end() && found->second == sql) continue;
      what = found == known.end() ? "a trigger that Tovra did not make"
                                  : "a trigger that was changed outside Tovra";
    } else {
      what = "a view that Tovra did not make";
    }
    return refusal(
        SQLITE_ERROR,
        fmt::format("The workspace {} holds {} (\"{}\"), so it was not opened: it would run on saves and "
                    "could change or remove data. Restore the workspace from a backup, or remove the {} "
                    "with a database tool.",
                    path, what, name, type));
  }
  return {};
}

const std::vector<TriggerDefinition>& system_triggers() {
  static const std::vector<TriggerDefinition> triggers = [] {
    std::vector<TriggerDefinition> out = workspace_search_triggers();
    for (TriggerDefinition& trigger : authority_triggers()) out.push_back(std::move(trigger));
    return out;
  }();
  return triggers;
}

}  // namespace tovra::store
