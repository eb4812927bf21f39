#pragma once
// The bridge calls of one open workspace store, as the workspace object, its
// change feed, its transactions and its repositories make them. Every
// member forwards to the generated bridge wrapper of the same name; a test
// derives from this class and answers the calls it scripts (any call it does
// not override goes to the process's bridge as usual).
//
// One object serves any number of workspaces: every call names its handle.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/native/bridge/bridge_stream.h"
#include "bridge/generated/records.h"

namespace tovra::app::native {

class WorkspaceCalls {
 public:
  virtual ~WorkspaceCalls() = default;

  // The process-wide instance that talks to the loaded bridge.
  static const std::shared_ptr<WorkspaceCalls>& bridge();

  virtual QCoro::Task<int64_t> openWorkspaceStore(std::string path, std::string companyId);
  virtual QCoro::Task<void> closeWorkspaceStore(int64_t handle);
  virtual QCoro::Task<void> setWriteWiring(int64_t handle, bool lanTerminal);

  virtual QCoro::Task<std::string> readAll(int64_t handle, std::string table);
  virtual QCoro::Task<std::optional<std::string>> readById(int64_t handle, std::string table, std::string id);
  virtual QCoro::Task<std::string> queryList(int64_t handle, std::string requestJson);
  virtual QCoro::Task<std::string> pendingMutations(int64_t handle);
  virtual QCoro::Task<int64_t> pendingMutationCount(int64_t handle);
  virtual QCoro::Task<std::vector<std::string>> pendingRecordIds(int64_t handle, std::string table);
  virtual QCoro::Task<int64_t> forgetPending(int64_t handle, std::vector<std::string> ids);
  virtual QCoro::Task<bridge::PurgeOutcome> purgeLocalRows(int64_t handle, std::string table,
                                                           std::vector<std::string> ids);

  virtual QCoro::Task<int64_t> beginTransaction(int64_t handle);
  virtual QCoro::Task<void> commitTransaction(int64_t handle, int64_t transactionId);
  virtual QCoro::Task<void> rollbackTransaction(int64_t handle, int64_t transactionId);

  virtual BridgeStream<bridge::TableChanged> watchTables(int64_t handle);
  virtual QCoro::Task<int64_t> stopWatching(int64_t handle);

  virtual QCoro::Task<void> saveRow(int64_t handle, std::string table, std::string rowJson, bridge::WriteKind kind);
  virtual QCoro::Task<void> saveRows(int64_t handle, std::string table, std::string rowsJson, bridge::WriteKind kind);
  virtual QCoro::Task<void> restoreRows(int64_t handle, std::string table, std::string rowsJson,
                                        bridge::WriteKind kind);
  virtual QCoro::Task<bool> deleteRow(int64_t handle, std::string table, std::string id, std::string deletedAt,
                                      bridge::WriteKind kind);
  virtual QCoro::Task<std::string> entityEditView(int64_t handle, std::string table, std::string id);
  virtual QCoro::Task<void> saveEntityEdit(int64_t handle, std::string table, std::string rowJson,
                                           std::string viewJson, std::string changesJson, bridge::WriteKind kind);

  virtual QCoro::Task<std::string> documentLines(int64_t handle, bridge::DocumentKind kind, std::string documentId);
  virtual QCoro::Task<void> saveDocument(int64_t handle, bridge::DocumentKind kind, std::string headerJson,
                                         std::string linesJson, bridge::WriteKind writeKind);
  virtual QCoro::Task<std::string> nextDocumentNumber(int64_t handle, bridge::DocumentKind kind, std::string prefix);
  virtual QCoro::Task<std::string> legacyQuoteReviewContext(int64_t handle, std::string quoteId,
                                                            std::optional<std::string> linkedOrderId,
                                                            std::string reviewerId,
                                                            std::optional<std::string> connection);
  virtual QCoro::Task<std::string> legacyQuoteReviewView(int64_t handle, std::string quoteId);
  virtual QCoro::Task<std::string> submitLegacyQuoteReview(int64_t handle, std::string contextJson,
                                                           std::string action, std::string planJson,
                                                           std::string reviewerId, std::string note,
                                                           bridge::WriteKind kind);
  virtual QCoro::Task<std::string> archiveLegacyQuoteReview(int64_t handle, std::string quoteId,
                                                            std::string reviewerId);
  virtual QCoro::Task<std::string> quoteConversionView(int64_t handle, std::string quoteId);
  virtual QCoro::Task<std::string> submitQuoteConversion(int64_t handle, std::string quoteId, std::string viewJson,
                                                         std::string orderId, std::string orderNumber,
                                                         std::string date, bridge::WriteKind kind);
  virtual QCoro::Task<std::string> sellableProducts(int64_t handle);

  virtual QCoro::Task<void> setActivityContext(int64_t handle, std::optional<std::string> userId,
                                               std::optional<std::string> userName,
                                               std::optional<std::string> deviceId,
                                               std::optional<std::string> deviceName,
                                               std::optional<std::string> terminalName);
  virtual QCoro::Task<bool> approvalRequired(int64_t handle, std::string operation, std::string userId,
                                             std::string contextJson);
  virtual QCoro::Task<std::string> posTerminalAssignment(int64_t handle, std::optional<std::string> deviceId,
                                                         std::optional<std::string> connection);
  virtual QCoro::Task<void> configureTerminalHub(int64_t handle, std::string deviceId, std::string label);
  virtual QCoro::Task<std::string> preparePosTerminalOrigin(int64_t handle, std::optional<std::string> connection);
  virtual QCoro::Task<void> recordPosSaleOrigin(int64_t handle, std::string salesOrderId, std::string origin);
  virtual QCoro::Task<std::string> replenishmentCommand(int64_t handle, std::string userId, std::string deviceId,
                                                        std::string requestId, std::string commandJson);
  virtual QCoro::Task<std::string> postExpense(int64_t handle, std::string userId, std::string deviceId,
                                               std::string requestId, std::string commandJson);
  virtual QCoro::Task<std::string> expenseOptions(int64_t handle);
  virtual QCoro::Task<std::string> captureLanBusinessProvenance(int64_t handle);
};

}  // namespace tovra::app::native
