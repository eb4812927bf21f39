#include "core/store/activity.h"

#include <fmt/format.h>

#include <cstdio>

#include "core/store/text.h"

namespace tovra::store {

StoreResult<StoreSavepoint> store_savepoint_begin(Store& store) {
  const std::uint32_t depth = store.savepoint_depth();
  StoreSavepoint savepoint{fmt::format("tovra_sp_{}", depth), depth};
  auto opened = store.connection().exec("SAVEPOINT " + savepoint.name);
  if (!opened) return std::unexpected(StoreError(std::move(opened).error()));
  store.set_savepoint_depth(depth + 1);
  store.activity().marks.push_back(store.activity().entries.size());
  return savepoint;
}

namespace {

// After a failed RELEASE / ROLLBACK TO: is the savepoint still open? The
// outermost one is open exactly while the transaction is; a nested one
// stays open unless SQLite no longer knows it (the whole transaction was
// rolled back under us, or the name is gone).
bool savepoint_survived(Store& store, const StoreSavepoint& savepoint, const SqliteError& error) {
  if (!store.connection().in_transaction()) return false;
  if (savepoint.depth == 0) return true;
  return error.message.find("no such savepoint") == std::string::npos;
}

}  // namespace

StoreResult<void> store_savepoint_finish(Store& store, const StoreSavepoint& savepoint, bool commit) {
  StoreActivity& activity = store.activity();
  if (commit && savepoint.depth == 0 && !activity.entries.empty()) flush_store_activity(store);

  SqliteResult<void> ended =
      commit ? store.connection().exec("RELEASE " + savepoint.name)
             : store.connection().exec("ROLLBACK TO " + savepoint.name + "; RELEASE " + savepoint.name);
  if (!ended) {
    // A failed end that leaves the savepoint open keeps the depth and the
    // mark: the savepoint still exists, and resetting the depth would make
    // the next begin reuse its name and a later finish end the wrong level.
    if (savepoint_survived(store, savepoint, ended.error())) {
      return std::unexpected(StoreError(std::move(ended).error()));
    }
    store.set_savepoint_depth(savepoint.depth);
    finish_activity_mark(activity, commit);
    return std::unexpected(StoreError(std::move(ended).error()));
  }

  store.set_savepoint_depth(savepoint.depth);
  finish_activity_mark(activity, commit);
  if (savepoint.depth == 0) {
    TableSet changed = std::move(store.pending_changed_tables());
    store.pending_changed_tables().clear();
    if (commit) store_publish_changes(store, changed);
  }
  return {};
}

StoreResult<SavepointGuard> SavepointGuard::begin(Store& store) {
  auto savepoint = store_savepoint_begin(store);
  if (!savepoint) return std::unexpected(std::move(savepoint).error());
  return SavepointGuard(store, std::move(*savepoint));
}

SavepointGuard::SavepointGuard(SavepointGuard&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), savepoint_(std::move(other.savepoint_)) {}

SavepointGuard::~SavepointGuard() {
  if (is_open()) (void)rollback();
}

bool SavepointGuard::is_open() const {
  return store_ != nullptr && store_savepoint_is_open(*store_, savepoint_);
}

StoreResult<void> SavepointGuard::commit() {
  if (!is_open())
    return std::unexpected(StoreError(sqlite_error(SQLITE_MISUSE, "the savepoint is not open")));
  auto r = store_savepoint_finish(*store_, savepoint_, true);
  if (!is_open()) store_ = nullptr;
  return r;
}

StoreResult<void> SavepointGuard::rollback() {
  if (!is_open())
    return std::unexpected(StoreError(sqlite_error(SQLITE_MISUSE, "the savepoint is not open")));
  auto r = store_savepoint_finish(*store_, savepoint_, false);
  if (!r && is_open()) {
    // The rollback statement itself failed; drop the whole transaction
    // rather than leave a write open that nobody will end.
    if (savepoint_.depth == 0) {
      (void)store_->connection().exec("ROLLBACK");
      store_->set_savepoint_depth(savepoint_.depth);
      finish_activity_mark(store_->activity(), false);
      store_->pending_changed_tables().clear();
    }
  }
  store_ = nullptr;
  return r;
}

void store_mark_table_changed(Store& store, std::string_view table) {
  if (store.savepoint_depth() > 0) {
    store.pending_changed_tables().emplace(table);
  } else {
    store_publish_changes(store, TableSet{std::string(table)});
  }
}

void store_publish_changes(Store& store, const TableSet& tables) {
  auto& counts = store.table_change_counts();
  for (const auto& t : tables) ++counts[t];
  if (tables.empty()) return;
  send_to_change_watchers(store.change_watchers(), tables);
}

void send_to_change_watchers(std::vector<ChangeSender>& watchers, const TableSet& tables) {
  std::erase_if(watchers, [&](const ChangeSender& sender) { return !sender.send(tables); });
}

ChangeReceiver store_add_change_watcher(Store& store) {
  auto [sender, receiver] = make_change_channel();
  store.change_watchers().push_back(std::move(sender));
  return std::move(receiver);
}

std::size_t store_change_watcher_count(const Store& store) { return store.change_watchers().size(); }

std::uint64_t store_table_change_count(const Store& store, std::string_view table) {
  auto& counts = store.table_change_counts();
  auto it = counts.find(std::string(table));
  return it == counts.end() ? 0 : it->second;
}

StoreResult<void> store_set_authority_identity(Store& store, std::string identity, bool from_hub_snapshot) {
  if (is_blank(identity) || identity == "cloud") return refuse("A verified authority identity is required.");
  store.authority_identity() = AuthorityIdentity{std::move(identity), from_hub_snapshot};
  return {};
}

std::optional<AuthorityIdentity> store_authority_identity(const Store& store) {
  return store.authority_identity();
}

void store_record_activity(Store& store, nlohmann::json entry) {
  store.activity().entries.push_back(std::move(entry));
}

void finish_activity_mark(StoreActivity& activity, bool commit) {
  if (!activity.marks.empty()) {
    const std::size_t mark = activity.marks.back();
    activity.marks.pop_back();
    if (!commit && activity.entries.size() > mark) activity.entries.resize(mark);
  }
  if (activity.marks.empty()) activity.per_transaction.clear();
}

void flush_store_activity(Store& store) {
  StoreActivity& activity = store.activity();
  auto entries = std::move(activity.entries);
  activity.entries.clear();
  auto per_transaction = std::move(activity.per_transaction);
  activity.per_transaction.clear();
  if (entries.empty() || !activity.journal_writer) return;
  auto written = activity.journal_writer(store, std::move(entries), std::move(per_transaction));
  if (!written) {
    std::fprintf(stderr, "activity log: entries for this commit were not written: %s\n",
                 written.error().text().c_str());
  }
}

}  // namespace tovra::store
