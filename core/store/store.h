#pragma once
// Store: the native handle of one open workspace database. It owns the
// SQLite connection and the per-connection state of the write path, change
// notification and list queries. A Store lives on the workspace thread and is
// never touched by any other thread (its connection has no mutex).

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/store/change_channel.h"
#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

// The value of user_version for the current schema.
inline constexpr std::int64_t SCHEMA_VERSION = 46;

// The text of the refusal to open a database of a newer schema.
inline constexpr std::string_view kNewerWorkspaceMessage =
    "This workspace needs a newer Tovra version. Update the app before opening it.";

// Who is acting, as set by set_activity_context; each text is absent when it
// was absent or blank.
struct ActivityContext {
  std::optional<std::string> user_id;
  std::optional<std::string> user_name;
  std::optional<std::string> device_id;
  std::optional<std::string> device_name;
  std::optional<std::string> terminal_name;
};

class Store;

// Writes the entries of one committed transaction to the activity journal.
// Installed by the journal's owner; without one, entries are dropped at commit.
using ActivityJournalWriter =
    std::function<StoreResult<void>(Store& store, std::vector<nlohmann::json> entries,
                                    std::map<std::string, nlohmann::json> per_transaction)>;

// The business activity recorded in the current transaction.
struct StoreActivity {
  std::vector<nlohmann::json> entries;                    // journal records, in order
  std::vector<std::size_t> marks;                         // entry count when each open savepoint began
  std::map<std::string, nlohmann::json> per_transaction;  // emptied when the outermost savepoint ends
  ActivityContext context;
  ActivityJournalWriter journal_writer;
};

struct AuthorityIdentity {
  std::string identity;
  bool from_hub_snapshot = false;
  bool operator==(const AuthorityIdentity&) const = default;
};

// A cached list summary: the list generation it was computed for, and its value.
struct ListSummaryEntry {
  std::uint64_t generation = 0;
  nlohmann::json value;
};

class Store {
 public:
  Store(Connection connection, std::string company_id);
  Store(Store&&) noexcept = default;
  Store& operator=(Store&&) noexcept = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& company_id() const { return company_id_; }
  Connection& connection() { return connection_; }
  const Connection& connection() const { return connection_; }

  std::vector<ChangeSender>& change_watchers() { return change_watchers_; }
  const std::vector<ChangeSender>& change_watchers() const { return change_watchers_; }
  TableSet& pending_changed_tables() { return pending_changed_tables_; }
  const TableSet& pending_changed_tables() const { return pending_changed_tables_; }
  std::optional<AuthorityIdentity>& authority_identity() { return authority_identity_; }
  const std::optional<AuthorityIdentity>& authority_identity() const { return authority_identity_; }
  StoreActivity& activity() { return activity_; }
  const StoreActivity& activity() const { return activity_; }
  std::map<std::string, std::uint64_t>& table_change_counts() { return table_change_counts_; }
  const std::map<std::string, std::uint64_t>& table_change_counts() const { return table_change_counts_; }
  std::map<std::string, ListSummaryEntry>& list_summary_cache() { return list_summary_cache_; }

  // Number of open store savepoints; 0 outside any (see activity.h).
  std::uint32_t savepoint_depth() const { return savepoint_depth_; }
  void set_savepoint_depth(std::uint32_t depth) { savepoint_depth_ = depth; }

  // While non-zero, the store-side authority checks of writes pass: the data
  // being applied was authorised where it was made. Use TrustedApplyScope.
  std::uint32_t trusted_apply_depth() const { return trusted_apply_depth_; }
  void set_trusted_apply_depth(std::uint32_t depth) { trusted_apply_depth_ = depth; }

 private:
  std::string company_id_;
  Connection connection_;
  std::vector<ChangeSender> change_watchers_;
  TableSet pending_changed_tables_;
  std::optional<AuthorityIdentity> authority_identity_;
  StoreActivity activity_;
  std::map<std::string, std::uint64_t> table_change_counts_;
  std::map<std::string, ListSummaryEntry> list_summary_cache_;
  std::uint32_t savepoint_depth_ = 0;
  std::uint32_t trusted_apply_depth_ = 0;
};

// Raises the store's trusted-apply depth for its lifetime.
class TrustedApplyScope {
 public:
  explicit TrustedApplyScope(Store& store) : store_(store), previous_(store.trusted_apply_depth()) {
    store_.set_trusted_apply_depth(previous_ + 1);
  }
  ~TrustedApplyScope() { store_.set_trusted_apply_depth(previous_); }
  TrustedApplyScope(const TrustedApplyScope&) = delete;
  TrustedApplyScope& operator=(const TrustedApplyScope&) = delete;

 private:
  Store& store_;
  std::uint32_t previous_;
};

// Opens (creating when missing) the database at `path` and brings its schema
// to SCHEMA_VERSION: fresh schema for user_version 0, migrations for 1..45,
// the column check for 46; a newer version, and a file that may not be a
// workspace (workspace_file.h), are refused before any write. The file is
// left in write-ahead-log mode with synchronous=FULL, so that readers on
// connections of their own (readers.h) and the writer never wait for each
// other, and a commit that answered is on disk.
StoreResult<Connection> store_open(const std::string& path);

// A read-only connection to the workspace file at `path`, with the settings
// and SQL functions of a store connection, wrapped as a store of
// `company_id`: a reader (readers.h). Never creates or migrates.
StoreResult<Store> store_open_reader(const std::string& path, std::string company_id);

// Registers the store's SQL functions on the connection and wraps it. A
// failure to register is an internal fault: throws std::runtime_error with
// "the list query functions must register: <error>".
Store store_new(Connection connection, std::string company_id);

// A private in-memory store with the fresh schema.
StoreResult<Store> store_open_in_memory(std::string company_id);

struct WorkspaceInspection {
  std::int64_t schema_version = 0;
  std::int64_t table_count = 0;
  bool operator==(const WorkspaceInspection&) const = default;
};

// Read-only look at a database file: never creates, never migrates.
StoreResult<WorkspaceInspection> inspect_workspace(const std::string& path);
// store_open, close, then inspect_workspace.
StoreResult<WorkspaceInspection> open_workspace(const std::string& path);

// True while the store's connection has a transaction open (a store savepoint
// or a plain transaction).
inline bool store_in_transaction(const Store& store) { return store.connection().in_transaction(); }

}  // namespace tovra::store

// Savepoints, change notification and activity marks work on the Store.
#include "core/store/activity.h"
