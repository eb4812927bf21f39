#pragma once
// NativeWorkspace: the app's handle on one open company store in the native
// core. Every operation passes the store handle to one bridge call and turns
// the JSON answer into entity records (through their codecs) or JSON values.
//
// Ownership: made only by open(); whoever opened it ends it with close() and
// keeps the object alive until close() has completed. Repositories, watches
// and service objects hold a reference and never own or close it.
//
// Writes and transactions: transaction() runs a body as one store
// transaction (see workspace_transaction.h). Writes take the transaction
// context they run in; a write made without the running transaction's
// context waits until that transaction has ended, so it never joins it.
//
// Reads, watches and commands run on the GUI thread's event loop; several
// may be in flight at once (the native workspace thread orders them).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/native/entities/entity_codec.h"
#include "app/native/workspace_calls.h"
#include "app/native/workspace_changes.h"
#include "app/native/workspace_transaction.h"
#include "app/native/write_wiring.h"

namespace tovra::app::native {

struct PendingMutationRow;
template <class T>
class NativeEntityRepository;
template <class D, class L>
class NativeDocumentRepository;
class NativeProductsRepository;
class NativeCustomersRepository;
class NativeSuppliersRepository;

// The purge of local rows carries nothing back.
struct LocalPurge {};

// The activity context last told to the store: user id, user name, device
// id, device name, terminal name.
using ActivityContext = std::array<std::optional<std::string>, 5>;

// JSON answers of the store: an object is required where the caller reads
// keys; anything else fails with DecodingError.
nlohmann::json decodeJsonObject(const std::string& text, std::string_view what);
nlohmann::json decodeJsonArray(const std::string& text, std::string_view what);

// Every element of a JSON array text through the codec, in order.
template <class T>
std::vector<T> _decodeList(const EntityCodec<T>& codec, const std::string& text) {
  return decodeRows(codec, decodeJsonArray(text, codec.table));
}

class NativeWorkspace {
 public:
  // Opens (and when needed creates) the store file for the company.
  static QCoro::Task<std::shared_ptr<NativeWorkspace>> open(
      std::string companyId, bool lanClient, std::string path,
      std::shared_ptr<WorkspaceCalls> calls = WorkspaceCalls::bridge());

  NativeWorkspace(const NativeWorkspace&) = delete;
  NativeWorkspace& operator=(const NativeWorkspace&) = delete;

  int64_t handle() const { return handle_; }
  const std::string& companyId() const { return companyId_; }
  bool lanClient() const { return lanClient_; }
  bool wiringSent() const { return wiringSent_; }
  bool closed() const { return closed_; }
  WorkspaceChanges& changes() { return changes_; }
  const std::shared_ptr<WorkspaceCalls>& calls() const { return calls_; }
  const std::optional<ActivityContext>& lastActivity() const { return lastActivity_; }

  // Ends the change feed and closes the store; later calls run at once.
  QCoro::Task<void> close();
  // Records this device's LAN-terminal flag; tells the store when it changed
  // after the write wiring was sent.
  QCoro::Task<void> retainDeletePayload(bool value);
  // Sends the write wiring once; a failed send is retried by the next write.
  QCoro::Task<void> ensureWriteWiring();

  // Repositories (defined in native_repository.h); no I/O.
  template <class T>
  NativeEntityRepository<T> repository(const EntityCodec<T>& codec, std::shared_ptr<const WriteWiring> writes);
  template <class D, class L>
  NativeDocumentRepository<D, L> document(const EntityCodec<D>& codec, bridge::DocumentKind kind,
                                          const EntityCodec<L>& lineCodec, std::shared_ptr<const WriteWiring> writes);
  NativeProductsRepository products(std::shared_ptr<const WriteWiring> writes);
  NativeCustomersRepository customers(std::shared_ptr<const WriteWiring> writes);
  NativeSuppliersRepository suppliers(std::shared_ptr<const WriteWiring> writes);

  // Reads.
  template <class T>
  QCoro::Task<std::vector<T>> readAll(const EntityCodec<T>& codec) {
    const std::string table(codec.table);
    ++debugTableReads[table];
    std::string text = co_await calls_->readAll(handle_, table);
    co_return _decodeList(codec, text);
  }
  template <class T>
  QCoro::Task<std::optional<T>> readById(const EntityCodec<T>& codec, std::string id) {
    std::optional<std::string> text = co_await calls_->readById(handle_, std::string(codec.table), std::move(id));
    if (!text) co_return std::nullopt;
    co_return codec.fromJson(decodeJsonObject(*text, codec.table));
  }
  QCoro::Task<nlohmann::json> queryList(nlohmann::json request);

  // The outgoing change queue.
  QCoro::Task<std::vector<PendingMutationRow>> pendingMutations();
  QCoro::Task<int64_t> pendingMutationCount();
  QCoro::Task<std::set<std::string>> pendingRecordIds(std::string table);
  QCoro::Task<int64_t> forgetPending(std::vector<std::string> ids);
  QCoro::Task<LocalPurge> purgeLocalRows(std::vector<std::string> ids, std::string table);

  // One store transaction; body: callable with a WorkspaceTransactionContext
  // giving QCoro::Task<T>. Pass `context` when calling from inside a body.
  template <class F>
  auto transaction(F body, WorkspaceTransactionContext context = {}) {
    return runInWorkspaceTransaction(calls_, handle_, context, std::move(body));
  }
  // One write made in `context`: waits for the running transaction when it
  // is not that transaction's.
  template <class F>
  auto write(WorkspaceTransactionContext context, F work) {
    return runOutsideTransaction(handle_, context, std::move(work));
  }

  // Re-reading watches.
  template <class T>
  WatchStream<T> watching(const std::string& table, std::function<QCoro::Task<T>()> read) {
    WorkspaceChanges changes = changes_;
    return watchWith<T>(
        changes, [changes, table]() mutable { return std::vector{changes.ticks(table)}; }, std::move(read));
  }
  template <class T>
  WatchStream<T> watchingTables(std::vector<std::string> tables, std::function<QCoro::Task<T>()> read) {
    WorkspaceChanges changes = changes_;
    std::set<std::string> unique(tables.begin(), tables.end());
    return watchWith<T>(
        changes,
        [changes, unique]() mutable {
          std::vector<std::shared_ptr<TickSource>> sources;
          for (const auto& t : unique) sources.push_back(changes.ticks(t));
          return sources;
        },
        std::move(read));
  }
  template <class T>
  WatchStream<T> watchingEveryCommit(std::function<QCoro::Task<T>()> read) {
    WorkspaceChanges changes = changes_;
    return watchWith<T>(
        changes, [changes]() mutable { return std::vector{changes.anyCommit()}; }, std::move(read));
  }

  // Workspace commands and terminal origins.
  QCoro::Task<void> tellActivity(std::optional<std::string> userId, std::optional<std::string> userName,
                                 std::optional<std::string> deviceId, std::optional<std::string> deviceName,
                                 std::optional<std::string> terminalName);
  QCoro::Task<bool> approvalRequired(std::string userId, std::string operation, nlohmann::json context);
  QCoro::Task<nlohmann::json> posTerminalAssignment(std::optional<std::string> connection,
                                                    std::optional<std::string> deviceId);
  QCoro::Task<void> configureTerminalHub(std::string deviceId, std::string label,
                                         WorkspaceTransactionContext context = {});
  QCoro::Task<std::string> preparePosTerminalOrigin(std::optional<std::string> connection);
  QCoro::Task<void> recordPosSaleOrigin(std::string origin, std::string salesOrderId,
                                        WorkspaceTransactionContext context = {});
  QCoro::Task<nlohmann::json> replenishmentCommand(std::string userId, nlohmann::json command, std::string deviceId,
                                                   std::string requestId, WorkspaceTransactionContext context = {});
  QCoro::Task<nlohmann::json> postExpense(std::string userId, nlohmann::json command, std::string deviceId,
                                          std::string requestId, WorkspaceTransactionContext context = {});
  QCoro::Task<nlohmann::json> expenseOptions();
  QCoro::Task<nlohmann::json> captureLanBusinessProvenance();

  // Diagnostic counters shared by every workspace of the process; nothing
  // reads them but diagnostics.
  static std::map<std::string, int64_t> debugTableReads;
  static std::map<std::string, int64_t> debugListQueries;

 private:
  NativeWorkspace(std::shared_ptr<WorkspaceCalls> calls, int64_t handle, std::string companyId, bool lanClient);

  std::shared_ptr<WorkspaceCalls> calls_;
  int64_t handle_;
  std::string companyId_;
  WorkspaceChanges changes_;
  bool wiringSent_ = false;
  bool lanClient_;
  bool closed_ = false;
  std::optional<ActivityContext> lastActivity_;
};

// An id built from the clock: prefix, the current time in microseconds since
// the epoch, then "-" and a random suffix, so two devices acting in the same
// microsecond (or a clock set back) never make the same id.
std::string timeBasedId(std::string_view prefix);

}  // namespace tovra::app::native
