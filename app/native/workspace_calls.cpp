#include "app/native/workspace_calls.h"

#include <memory>

#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

const std::shared_ptr<WorkspaceCalls>& WorkspaceCalls::bridge() {
  static const std::shared_ptr<WorkspaceCalls> calls = std::make_shared<WorkspaceCalls>();
  return calls;
}

QCoro::Task<int64_t> WorkspaceCalls::openWorkspaceStore(std::string path, std::string companyId) {
  return native::openWorkspaceStore(path, companyId);
}

QCoro::Task<void> WorkspaceCalls::closeWorkspaceStore(int64_t handle) {
  return native::closeWorkspaceStore(handle);
}

QCoro::Task<void> WorkspaceCalls::setWriteWiring(int64_t handle, bool lanTerminal) {
  return native::setWriteWiring(handle, lanTerminal);
}

QCoro::Task<std::string> WorkspaceCalls::readAll(int64_t handle, std::string table) {
  return native::readAll(handle, table);
}

QCoro::Task<std::optional<std::string>> WorkspaceCalls::readById(int64_t handle, std::string table, std::string id) {
  return native::readById(handle, table, id);
}

QCoro::Task<std::string> WorkspaceCalls::queryList(int64_t handle, std::string requestJson) {
  return native::queryList(handle, requestJson);
}

QCoro::Task<std::string> WorkspaceCalls::pendingMutations(int64_t handle) {
  return native::pendingMutations(handle);
}

QCoro::Task<int64_t> WorkspaceCalls::pendingMutationCount(int64_t handle) {
  return native::pendingMutationCount(handle);
}

QCoro::Task<std::vector<std::string>> WorkspaceCalls::pendingRecordIds(int64_t handle, std::string table) {
  return native::pendingRecordIds(handle, table);
}

QCoro::Task<int64_t> WorkspaceCalls::forgetPending(int64_t handle, std::vector<std::string> ids) {
  return native::forgetPending(handle, ids);
}

QCoro::Task<bridge::PurgeOutcome> WorkspaceCalls::purgeLocalRows(int64_t handle, std::string table, std::vector<std::string> ids) {
  return native::purgeLocalRows(handle, table, ids);
}

QCoro::Task<int64_t> WorkspaceCalls::beginTransaction(int64_t handle) {
  return native::beginTransaction(handle);
}

QCoro::Task<void> WorkspaceCalls::commitTransaction(int64_t handle, int64_t transactionId) {
  return native::commitTransaction(handle, transactionId);
}

QCoro::Task<void> WorkspaceCalls::rollbackTransaction(int64_t handle, int64_t transactionId) {
  return native::rollbackTransaction(handle, transactionId);
}

BridgeStream<bridge::TableChanged> WorkspaceCalls::watchTables(int64_t handle) {
  return native::watchTables(handle);
}

QCoro::Task<int64_t> WorkspaceCalls::stopWatching(int64_t handle) {
  return native::stopWatching(handle);
}

QCoro::Task<void> WorkspaceCalls::saveRow(int64_t handle, std::string table, std::string rowJson, bridge::WriteKind kind) {
  return native::saveRow(handle, table, rowJson, kind);
}

QCoro::Task<void> WorkspaceCalls::saveRows(int64_t handle, std::string table, std::string rowsJson, bridge::WriteKind kind) {
  return native::saveRows(handle, table, rowsJson, kind);
}

QCoro::Task<void> WorkspaceCalls::restoreRows(int64_t handle, std::string table, std::string rowsJson, bridge::WriteKind kind) {
  return native::restoreRows(handle, table, rowsJson, kind);
}

QCoro::Task<bool> WorkspaceCalls::deleteRow(int64_t handle, std::string table, std::string id, std::string deletedAt, bridge::WriteKind kind) {
  return native::deleteRow(handle, table, id, deletedAt, kind);
}

QCoro::Task<std::string> WorkspaceCalls::entityEditView(int64_t handle, std::string table, std::string id) {
  return native::entityEditView(handle, table, id);
}

QCoro::Task<void> WorkspaceCalls::saveEntityEdit(int64_t handle, std::string table, std::string rowJson, std::string viewJson, std::string changesJson, bridge::WriteKind kind) {
  return native::saveEntityEdit(handle, table, rowJson, viewJson, changesJson, kind);
}

QCoro::Task<std::string> WorkspaceCalls::documentLines(int64_t handle, bridge::DocumentKind kind, std::string documentId) {
  return native::documentLines(handle, kind, documentId);
}

QCoro::Task<void> WorkspaceCalls::saveDocument(int64_t handle, bridge::DocumentKind kind, std::string headerJson, std::string linesJson, bridge::WriteKind writeKind) {
  return native::saveDocument(handle, kind, headerJson, linesJson, writeKind);
}

QCoro::Task<std::string> WorkspaceCalls::nextDocumentNumber(int64_t handle, bridge::DocumentKind kind, std::string prefix) {
  return native::nextDocumentNumber(handle, kind, prefix);
}

QCoro::Task<std::string> WorkspaceCalls::legacyQuoteReviewContext(int64_t handle, std::string quoteId, std::optional<std::string> linkedOrderId, std::string reviewerId, std::optional<std::string> connection) {
  return native::legacyQuoteReviewContext(handle, quoteId, linkedOrderId, reviewerId, connection);
}

QCoro::Task<std::string> WorkspaceCalls::legacyQuoteReviewView(int64_t handle, std::string quoteId) {
  return native::legacyQuoteReviewView(handle, quoteId);
}

QCoro::Task<std::string> WorkspaceCalls::submitLegacyQuoteReview(int64_t handle, std::string contextJson, std::string action, std::string planJson, std::string reviewerId, std::string note, bridge::WriteKind kind) {
  return native::submitLegacyQuoteReview(handle, contextJson, action, planJson, reviewerId, note, kind);
}

QCoro::Task<std::string> WorkspaceCalls::archiveLegacyQuoteReview(int64_t handle, std::string quoteId, std::string reviewerId) {
  return native::archiveLegacyQuoteReview(handle, quoteId, reviewerId);
}

QCoro::Task<std::string> WorkspaceCalls::quoteConversionView(int64_t handle, std::string quoteId) {
  return native::quoteConversionView(handle, quoteId);
}

QCoro::Task<std::string> WorkspaceCalls::submitQuoteConversion(int64_t handle, std::string quoteId, std::string viewJson, std::string orderId, std::string orderNumber, std::string date, bridge::WriteKind kind) {
  return native::submitQuoteConversion(handle, quoteId, viewJson, orderId, orderNumber, date, kind);
}

QCoro::Task<std::string> WorkspaceCalls::sellableProducts(int64_t handle) {
  return native::sellableProducts(handle);
}

QCoro::Task<void> WorkspaceCalls::setActivityContext(int64_t handle, std::optional<std::string> userId, std::optional<std::string> userName, std::optional<std::string> deviceId, std::optional<std::string> deviceName, std::optional<std::string> terminalName) {
  return native::setActivityContext(handle, userId, userName, deviceId, deviceName, terminalName);
}

QCoro::Task<bool> WorkspaceCalls::approvalRequired(int64_t handle, std::string operation, std::string userId, std::string contextJson) {
  return native::approvalRequired(handle, operation, userId, contextJson);
}

QCoro::Task<std::string> WorkspaceCalls::posTerminalAssignment(int64_t handle, std::optional<std::string> deviceId, std::optional<std::string> connection) {
  return native::posTerminalAssignment(handle, deviceId, connection);
}

QCoro::Task<void> WorkspaceCalls::configureTerminalHub(int64_t handle, std::string deviceId, std::string label) {
  return native::configureTerminalHub(handle, deviceId, label);
}

QCoro::Task<std::string> WorkspaceCalls::preparePosTerminalOrigin(int64_t handle, std::optional<std::string> connection) {
  return native::preparePosTerminalOrigin(handle, connection);
}

QCoro::Task<void> WorkspaceCalls::recordPosSaleOrigin(int64_t handle, std::string salesOrderId, std::string origin) {
  return native::recordPosSaleOrigin(handle, salesOrderId, origin);
}

QCoro::Task<std::string> WorkspaceCalls::replenishmentCommand(int64_t handle, std::string userId, std::string deviceId, std::string requestId, std::string commandJson) {
  return native::replenishmentCommand(handle, userId, deviceId, requestId, commandJson);
}

QCoro::Task<std::string> WorkspaceCalls::postExpense(int64_t handle, std::string userId, std::string deviceId, std::string requestId, std::string commandJson) {
  return native::postExpense(handle, userId, deviceId, requestId, commandJson);
}

QCoro::Task<std::string> WorkspaceCalls::expenseOptions(int64_t handle) {
  return native::expenseOptions(handle);
}

QCoro::Task<std::string> WorkspaceCalls::captureLanBusinessProvenance(int64_t handle) {
  return native::captureLanBusinessProvenance(handle);
}

}  // namespace tovra::app::native
