#include "core/store/store.h"

#include <stdexcept>

#include "core/store/authority_schema.h"
#include "core/store/functions.h"
#include "core/store/lookup_indexes.h"
#include "core/store/migrations.h"
#include "core/store/schema.h"
#include "core/store/workspace_file.h"

namespace tovra::store {

Store::Store(Connection connection, std::string company_id)
    : company_id_(std::move(company_id)), connection_(std::move(connection)) {}

namespace {

SqliteResult<void> configure_connection(Connection& connection) {
  const int rc = sqlite3_busy_timeout(connection.handle(), 5000);
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(connection.handle(), rc));
  return {};
}

// The write-ahead log lets reads run on connections of their own while the
// writer commits. FULL syncs the log at every commit: a commit that answered
// survives a power cut, not only a killed process (NORMAL would lose the last
// commits to a power cut). A file system that refuses the log (SQLite then
// answers another mode) keeps its journal; its reads then stay on the writer.
SqliteResult<void> enter_write_ahead_log(Connection& connection) {
  Statement mode = TOVRA_TRY(connection.prepare("PRAGMA journal_mode = WAL"));
  TOVRA_TRY(mode.run());
  return connection.exec("PRAGMA synchronous = FULL");
}

// Read-only, otherwise the flags of the writer.
constexpr int kReaderOpenFlags =
    (Connection::kStoreOpenFlags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;

}  // namespace

StoreResult<Connection> store_open(const std::string& path) {
  TOVRA_TRY(require_workspace_path(path));
  auto connection = TOVRA_TRY(Connection::open(path, Connection::kStoreOpenFlags));
  TOVRA_TRY(configure_connection(connection));
  TOVRA_TRY(require_writable_workspace(connection, path));
  const std::int64_t version = TOVRA_TRY(connection.user_version());
  if (version > SCHEMA_VERSION) {
    return std::unexpected(StoreError(sqlite_error(SQLITE_ERROR, std::string(kNewerWorkspaceMessage))));
  }
  // A negative user_version was never written by this system; treating it as
  // an empty database would build the schema over unknown tables, so it is
  // read as 0 only when it is 0.
  if (version < 0) {
    return std::unexpected(StoreError(sqlite_error(
        SQLITE_ERROR, "This workspace file has an unknown schema version and cannot be opened.")));
  }
  if (version == 0) TOVRA_TRY(require_empty_database(connection, path));
  TOVRA_TRY(require_known_schema_objects(connection, path));
  // Every check above only reads, so a refused file stays as it was; the
  // first write comes below.
  if (version == SCHEMA_VERSION) {
    TOVRA_TRY(ensure_current_schema_columns(connection, false));
  } else if (version == 0) {
    TOVRA_TRY(create_fresh_schema(connection));
  } else {
    TOVRA_TRY(migrate_schema(connection, version));
  }
  TOVRA_TRY(connection.exec("PRAGMA foreign_keys = ON"));
  TOVRA_TRY(maintain_authority_schema(connection));
  TOVRA_TRY(ensure_lookup_indexes(connection));
  TOVRA_TRY(enter_write_ahead_log(connection));
  return connection;
}

StoreResult<Store> store_open_reader(const std::string& path, std::string company_id) {
  auto connection = TOVRA_TRY(Connection::open(path, kReaderOpenFlags));
  TOVRA_TRY(configure_connection(connection));
  TOVRA_TRY(register_guard_version_functions(connection));
  return store_new(std::move(connection), std::move(company_id));
}

Store store_new(Connection connection, std::string company_id) {
  auto registered = register_store_sql_functions(connection);
  if (!registered) {
    throw std::runtime_error("the list query functions must register: " + registered.error().message);
  }
  return Store(std::move(connection), std::move(company_id));
}

StoreResult<Store> store_open_in_memory(std::string company_id) {
  auto connection = TOVRA_TRY(Connection::open(":memory:", Connection::kStoreOpenFlags));
  TOVRA_TRY(configure_connection(connection));
  TOVRA_TRY(create_fresh_schema(connection));
  TOVRA_TRY(connection.exec("PRAGMA foreign_keys = ON"));
  TOVRA_TRY(maintain_authority_schema(connection));
  return store_new(std::move(connection), std::move(company_id));
}

StoreResult<WorkspaceInspection> inspect_workspace(const std::string& path) {
  TOVRA_TRY(require_workspace_path(path));
  auto connection = TOVRA_TRY(Connection::open(path, SQLITE_OPEN_READONLY));
  WorkspaceInspection inspection;
  inspection.schema_version = TOVRA_TRY(connection.user_version());
  inspection.table_count = TOVRA_TRY(connection.query_int64(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
  return inspection;
}

StoreResult<WorkspaceInspection> open_workspace(const std::string& path) {
  { auto connection = TOVRA_TRY(store_open(path)); }
  return inspect_workspace(path);
}

}  // namespace tovra::store
