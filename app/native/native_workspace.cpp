#include "app/native/native_workspace.h"

#include <QRandomGenerator>
#include <chrono>
#include <fmt/format.h>

#include "app/native/entities/entities.g.h"

namespace tovra::app::native {

std::map<std::string, int64_t> NativeWorkspace::debugTableReads;
std::map<std::string, int64_t> NativeWorkspace::debugListQueries;

namespace {

nlohmann::json parseAnswer(const std::string& text, std::string_view what) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw DecodingError(fmt::format("{}: the answer is not JSON ({})", what, e.what()));
  }
}

}  // namespace

nlohmann::json decodeJsonObject(const std::string& text, std::string_view what) {
  nlohmann::json value = parseAnswer(text, what);
  if (!value.is_object()) throw DecodingError(fmt::format("{}: expected an object, found {}", what, value.type_name()));
  return value;
}

nlohmann::json decodeJsonArray(const std::string& text, std::string_view what) {
  nlohmann::json value = parseAnswer(text, what);
  if (!value.is_array()) throw DecodingError(fmt::format("{}: expected a list, found {}", what, value.type_name()));
  return value;
}

std::string timeBasedId(std::string_view prefix) {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return fmt::format("{}{}-{:08x}", prefix, micros, QRandomGenerator::system()->generate());
}

NativeWorkspace::NativeWorkspace(std::shared_ptr<WorkspaceCalls> calls, int64_t handle, std::string companyId,
                                 bool lanClient)
    : calls_(std::move(calls)),
      handle_(handle),
      companyId_(std::move(companyId)),
      changes_(calls_, handle),
      lanClient_(lanClient) {}

QCoro::Task<std::shared_ptr<NativeWorkspace>> NativeWorkspace::open(std::string companyId, bool lanClient,
                                                                    std::string path,
                                                                    std::shared_ptr<WorkspaceCalls> calls) {
  const int64_t handle = co_await calls->openWorkspaceStore(path, companyId);
  co_return std::shared_ptr<NativeWorkspace>(new NativeWorkspace(std::move(calls), handle, std::move(companyId),
                                                                 lanClient));
}

QCoro::Task<void> NativeWorkspace::close() {
  if (closed_) co_return;
  closed_ = true;
  co_await changes_.dispose();
  co_await calls_->closeWorkspaceStore(handle_);
}

QCoro::Task<void> NativeWorkspace::retainDeletePayload(bool value) {
  if (value == lanClient_) co_return;
  lanClient_ = value;
  if (wiringSent_) co_await calls_->setWriteWiring(handle_, value);
}

QCoro::Task<void> NativeWorkspace::ensureWriteWiring() {
  if (wiringSent_) co_return;
  co_await calls_->setWriteWiring(handle_, lanClient_);
  wiringSent_ = true;
}

QCoro::Task<nlohmann::json> NativeWorkspace::queryList(nlohmann::json request) {
  std::string list;
  if (request.is_object() && request.contains("list")) {
    const auto& value = request["list"];
    if (!value.is_string()) throw DecodingError("a list request's \"list\" must be a text");
    list = value.get<std::string>();
  }
  ++debugListQueries[list];
  std::string answer = co_await calls_->queryList(handle_, request.dump());
  co_return decodeJsonObject(answer, "query_list");
}

QCoro::Task<std::vector<PendingMutationRow>> NativeWorkspace::pendingMutations() {
  std::string text = co_await calls_->pendingMutations(handle_);
  co_return _decodeList(pendingMutationRowCodec, text);
}

QCoro::Task<int64_t> NativeWorkspace::pendingMutationCount() { co_return co_await calls_->pendingMutationCount(handle_); }

QCoro::Task<std::set<std::string>> NativeWorkspace::pendingRecordIds(std::string table) {
  std::vector<std::string> ids = co_await calls_->pendingRecordIds(handle_, std::move(table));
  co_return std::set<std::string>(ids.begin(), ids.end());
}

QCoro::Task<int64_t> NativeWorkspace::forgetPending(std::vector<std::string> ids) {
  co_return co_await calls_->forgetPending(handle_, std::move(ids));
}

QCoro::Task<LocalPurge> NativeWorkspace::purgeLocalRows(std::vector<std::string> ids, std::string table) {
  co_await calls_->purgeLocalRows(handle_, std::move(table), std::move(ids));
  co_return LocalPurge{};
}

QCoro::Task<void> NativeWorkspace::tellActivity(std::optional<std::string> userId,
                                                std::optional<std::string> userName,
                                                std::optional<std::string> deviceId,
                                                std::optional<std::string> deviceName,
                                                std::optional<std::string> terminalName) {
  ActivityContext next{userId, userName, deviceId, deviceName, terminalName};
  if (lastActivity_ && *lastActivity_ == next) co_return;
  co_await calls_->setActivityContext(handle_, userId, userName, deviceId, deviceName, terminalName);
  lastActivity_ = std::move(next);
}

QCoro::Task<bool> NativeWorkspace::approvalRequired(std::string userId, std::string operation,
                                                    nlohmann::json context) {
  co_return co_await calls_->approvalRequired(handle_, std::move(operation), std::move(userId), context.dump());
}

QCoro::Task<nlohmann::json> NativeWorkspace::posTerminalAssignment(std::optional<std::string> connection,
                                                                   std::optional<std::string> deviceId) {
  std::string answer = co_await calls_->posTerminalAssignment(handle_, std::move(deviceId), std::move(connection));
  co_return decodeJsonObject(answer, "pos_terminal_assignment");
}

QCoro::Task<void> NativeWorkspace::configureTerminalHub(std::string deviceId, std::string label,
                                                        WorkspaceTransactionContext context) {
  co_await write(context, [&]() { return calls_->configureTerminalHub(handle_, deviceId, label); });
}

QCoro::Task<std::string> NativeWorkspace::preparePosTerminalOrigin(std::optional<std::string> connection) {
  co_return co_await calls_->preparePosTerminalOrigin(handle_, std::move(connection));
}

QCoro::Task<void> NativeWorkspace::recordPosSaleOrigin(std::string origin, std::string salesOrderId,
                                                       WorkspaceTransactionContext context) {
  co_await write(context, [&]() { return calls_->recordPosSaleOrigin(handle_, salesOrderId, origin); });
}

QCoro::Task<nlohmann::json> NativeWorkspace::replenishmentCommand(std::string userId, nlohmann::json command,
                                                                  std::string deviceId, std::string requestId,
                                                                  WorkspaceTransactionContext context) {
  std::string answer = co_await write(context, [&]() -> QCoro::Task<std::string> {
    co_await ensureWriteWiring();
    co_return co_await calls_->replenishmentCommand(handle_, userId, deviceId, requestId, command.dump());
  });
  co_return decodeJsonObject(answer, "replenishment_command");
}

QCoro::Task<nlohmann::json> NativeWorkspace::postExpense(std::string userId, nlohmann::json command,
                                                         std::string deviceId, std::string requestId,
                                                         WorkspaceTransactionContext context) {
  std::string answer = co_await write(context, [&]() -> QCoro::Task<std::string> {
    co_await ensureWriteWiring();
    co_return co_await calls_->postExpense(handle_, userId, deviceId, requestId, command.dump());
  });
  co_return decodeJsonObject(answer, "post_expense");
}

QCoro::Task<nlohmann::json> NativeWorkspace::expenseOptions() {
  std::string answer = co_await calls_->expenseOptions(handle_);
  co_return decodeJsonObject(answer, "expense_options");
}

QCoro::Task<nlohmann::json> NativeWorkspace::captureLanBusinessProvenance() {
  std::string answer = co_await calls_->captureLanBusinessProvenance(handle_);
  co_return decodeJsonObject(answer, "capture_lan_business_provenance");
}

}  // namespace tovra::app::native
