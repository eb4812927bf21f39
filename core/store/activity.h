#pragma once
// Savepoints, change notification and activity marks of a Store.
//
// Every write runs inside a named savepoint ("tovra_sp_<depth>"). Tables
// marked changed inside savepoints collect in the store's pending set and are
// published once, to every watcher, when the outermost savepoint commits; an
// outermost rollback discards them. Activity entries recorded inside a
// savepoint that rolls back are dropped.
//
// Prefer SavepointGuard (or store_in_savepoint): it rolls back unless
// committed, so a body that fails or throws never leaves a savepoint open.

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/store/store.h"

namespace tovra::store {

// The token of one open savepoint.
struct StoreSavepoint {
  std::string name;     // "tovra_sp_" + depth
  std::uint32_t depth;  // the store's savepoint_depth before it opened
};

StoreResult<StoreSavepoint> store_savepoint_begin(Store& store);

// Releases (commit) or rolls back and releases the savepoint. Finish tokens in
// the reverse order of their creation.
//
// When the RELEASE (or ROLLBACK TO) statement fails and the savepoint is still
// open afterwards (for example a deferred constraint refuses the outermost
// commit), the depth and the activity mark are kept, so the caller can still
// roll it back with the same token; the error is returned either way.
StoreResult<void> store_savepoint_finish(Store& store, const StoreSavepoint& savepoint, bool commit);

// True while the savepoint of `savepoint` is still open on the store.
inline bool store_savepoint_is_open(const Store& store, const StoreSavepoint& savepoint) {
  return store.savepoint_depth() > savepoint.depth;
}

// RAII savepoint: rolls back when dropped unless commit() succeeded.
class SavepointGuard {
 public:
  static StoreResult<SavepointGuard> begin(Store& store);
  SavepointGuard(SavepointGuard&& other) noexcept;
  SavepointGuard& operator=(SavepointGuard&&) = delete;
  SavepointGuard(const SavepointGuard&) = delete;
  SavepointGuard& operator=(const SavepointGuard&) = delete;
  ~SavepointGuard();

  StoreResult<void> commit();
  StoreResult<void> rollback();
  bool is_open() const;
  const StoreSavepoint& token() const { return savepoint_; }

 private:
  SavepointGuard(Store& store, StoreSavepoint savepoint) : store_(&store), savepoint_(std::move(savepoint)) {}
  Store* store_;
  StoreSavepoint savepoint_;
};

namespace detail {
template <class R>
struct is_expected : std::false_type {};
template <class T, class E>
struct is_expected<std::expected<T, E>> : std::true_type {};
}  // namespace detail

// Runs `body()` (which returns std::expected<T, E>, E constructible from
// StoreError) inside one savepoint, committed when the body succeeds and
// rolled back otherwise. A failing finish wins over the body's result. An
// exception from the body rolls back and propagates.
template <class Body>
auto store_in_savepoint(Store& store, Body&& body) -> std::invoke_result_t<Body&> {
  using R = std::invoke_result_t<Body&>;
  static_assert(detail::is_expected<R>::value, "the body must return std::expected");
  auto guard = SavepointGuard::begin(store);
  if (!guard) return std::unexpected(typename R::error_type(std::move(guard).error()));
  R result = body();
  auto finished = result.has_value() ? guard->commit() : guard->rollback();
  if (!finished) return std::unexpected(typename R::error_type(std::move(finished).error()));
  return result;
}

// Records that `table` changed: into the pending set inside a savepoint,
// published at once as a one-element set outside.
void store_mark_table_changed(Store& store, std::string_view table);

// A new watcher; its receiver gets every published changed-table set.
ChangeReceiver store_add_change_watcher(Store& store);
// Registered senders, including ones whose receiver is gone but that no
// publication has noticed yet.
std::size_t store_change_watcher_count(const Store& store);
// Publications that named `table`; 0 when never published.
std::uint64_t store_table_change_count(const Store& store, std::string_view table);
// Raises the counts of `tables` and sends the set to every watcher (nothing
// is sent for an empty set); drops watchers whose receiver is gone.
void store_publish_changes(Store& store, const TableSet& tables);
// Sends each sender its own copy of `tables`, in list order, and removes
// (keeping the others' order) every sender whose receiver has gone.
void send_to_change_watchers(std::vector<ChangeSender>& watchers, const TableSet& tables);

// Refuses a blank identity or exactly "cloud" with
// "A verified authority identity is required.".
StoreResult<void> store_set_authority_identity(Store& store, std::string identity, bool from_hub_snapshot);
std::optional<AuthorityIdentity> store_authority_identity(const Store& store);

// Activity recorder: appends one journal record to the current transaction.
void store_record_activity(Store& store, nlohmann::json entry);
// Pops the top savepoint mark; on rollback truncates the entries to it; when
// no mark is left, empties the per-transaction map.
void finish_activity_mark(StoreActivity& activity, bool commit);
// Takes the entries and per-transaction map out and, when there are entries,
// hands them to the journal writer; a failure is reported on standard error
// ("activity log: entries for this commit were not written: ...") only.
void flush_store_activity(Store& store);

}  // namespace tovra::store
