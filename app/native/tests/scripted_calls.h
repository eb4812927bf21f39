#pragma once
// A scripted stand-in for the workspace's bridge calls: it records every
// call it answers as one text ("saveRow 7 products ..."), can hold a named
// call until the test lets it go, fail the next call of a name with a bridge
// error, and feeds a change stream the test pushes events into.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/workspace_calls.h"
#include "app/native/workspace_changes.h"

namespace tovra::app::native::testing {

class ScriptedCalls : public WorkspaceCalls {
 public:
  std::vector<std::string> log;
  std::map<std::string, std::string> tables;  // readAll answers by table
  std::map<std::string, std::string> answers;  // JSON answers by call name
  int64_t nextTransaction = 100;

  // The next call of `name` waits until release(name).
  void hold(const std::string& name) { gates_[name].push_back(std::make_shared<Completion>()); }
  void release(const std::string& name) {
    auto& open = opened_[name];
    if (!open.empty()) {
      auto gate = open.front();
      open.pop_front();
      gate->complete();
    }
  }
  bool waiting(const std::string& name) const {
    auto it = opened_.find(name);
    return it != opened_.end() && !it->second.empty();
  }
  // The next call of `name` fails with a bridge error of this text.
  void failNext(const std::string& name, std::string text) { failures_[name].push_back(std::move(text)); }

  size_t count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& entry : log) n += entry.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  // The change feed.
  std::shared_ptr<detail::StreamState<bridge::TableChanged>> feed;
  void push(std::vector<std::string> tables) { feed->push(bridge::TableChanged{std::move(tables)}); }
  void endFeed() { feed->end(); }

  QCoro::Task<void> enter(std::string name, std::string entry) {
    log.push_back(entry);
    auto gates = gates_.find(name);
    if (gates != gates_.end() && !gates->second.empty()) {
      auto gate = gates->second.front();
      gates->second.pop_front();
      opened_[name].push_back(gate);
      co_await waitFor(gate);
    }
    auto failures = failures_.find(name);
    if (failures != failures_.end() && !failures->second.empty()) {
      std::string text = failures->second.front();
      failures->second.pop_front();
      throw BridgeException(text);
    }
  }

  QCoro::Task<int64_t> openWorkspaceStore(std::string path, std::string companyId) override {
    co_await enter("openWorkspaceStore", "open " + path + " " + companyId);
    co_return 7;
  }
  QCoro::Task<void> closeWorkspaceStore(int64_t h) override { co_await enter("close", fmt::format("close {}", h)); }
  QCoro::Task<void> setWriteWiring(int64_t h, bool lan) override {
    co_await enter("setWriteWiring", fmt::format("wiring {} {}", h, lan));
  }
  QCoro::Task<std::string> readAll(int64_t h, std::string table) override {
    co_await enter("readAll", fmt::format("readAll {} {}", h, table));
    auto it = tables.find(table);
    co_return it == tables.end() ? std::string("[]") : it->second;
  }
  QCoro::Task<std::optional<std::string>> readById(int64_t h, std::string table, std::string id) override {
    co_await enter("readById", fmt::format("readById {} {} {}", h, table, id));
    auto it = answers.find("readById");
    if (it == answers.end()) co_return std::nullopt;
    co_return it->second;
  }
  QCoro::Task<std::string> queryList(int64_t h, std::string request) override {
    co_await enter("queryList", fmt::format("queryList {} {}", h, request));
    co_return answers.contains("queryList") ? answers["queryList"] : std::string("{}");
  }
  QCoro::Task<std::vector<std::string>> pendingRecordIds(int64_t h, std::string table) override {
    co_await enter("pendingRecordIds", fmt::format("pendingRecordIds {} {}", h, table));
    co_return std::vector<std::string>{"a", "b", "a"};
  }
  QCoro::Task<int64_t> beginTransaction(int64_t h) override {
    co_await enter("begin", fmt::format("begin {}", h));
    co_return nextTransaction++;
  }
  QCoro::Task<void> commitTransaction(int64_t h, int64_t id) override {
    co_await enter("commit", fmt::format("commit {} {}", h, id));
  }
  QCoro::Task<void> rollbackTransaction(int64_t h, int64_t id) override {
    co_await enter("rollback", fmt::format("rollback {} {}", h, id));
  }
  BridgeStream<bridge::TableChanged> watchTables(int64_t h) override {
    log.push_back(fmt::format("watchTables {}", h));
    feed = std::make_shared<detail::StreamState<bridge::TableChanged>>();
    return BridgeStream<bridge::TableChanged>(feed);
  }
  QCoro::Task<int64_t> stopWatching(int64_t h) override {
    co_await enter("stopWatching", fmt::format("stopWatching {}", h));
    co_return 1;
  }
  QCoro::Task<void> saveRow(int64_t h, std::string table, std::string row, bridge::WriteKind kind) override {
    co_await enter("saveRow", fmt::format("saveRow {} {} {} {}", h, table, row, static_cast<int>(kind)));
  }
  QCoro::Task<void> saveRows(int64_t h, std::string table, std::string rows, bridge::WriteKind kind) override {
    co_await enter("saveRows", fmt::format("saveRows {} {} {} {}", h, table, rows, static_cast<int>(kind)));
  }
  QCoro::Task<void> restoreRows(int64_t h, std::string table, std::string rows, bridge::WriteKind kind) override {
    co_await enter("restoreRows", fmt::format("restoreRows {} {} {} {}", h, table, rows, static_cast<int>(kind)));
  }
  QCoro::Task<bool> deleteRow(int64_t h, std::string table, std::string id, std::string at,
                              bridge::WriteKind kind) override {
    co_await enter("deleteRow", fmt::format("deleteRow {} {} {} {} {}", h, table, id, at, static_cast<int>(kind)));
    co_return true;
  }
  QCoro::Task<void> saveEntityEdit(int64_t h, std::string table, std::string /*row*/, std::string /*view*/,
                                   std::string /*changes*/, bridge::WriteKind kind) override {
    co_await enter("saveEntityEdit", fmt::format("saveEntityEdit {} {} {}", h, table, static_cast<int>(kind)));
  }
  QCoro::Task<std::string> documentLines(int64_t h, bridge::DocumentKind kind, std::string id) override {
    co_await enter("documentLines", fmt::format("documentLines {} {} {}", h, static_cast<int>(kind), id));
    co_return std::string("[]");
  }
  QCoro::Task<void> saveDocument(int64_t h, bridge::DocumentKind kind, std::string header, std::string lines,
                                 bridge::WriteKind writeKind) override {
    co_await enter("saveDocument", fmt::format("saveDocument {} {} {} {} {}", h, static_cast<int>(kind), header, lines,
                                               static_cast<int>(writeKind)));
  }
  QCoro::Task<std::string> submitLegacyQuoteReview(int64_t h, std::string /*context*/, std::string action,
                                                   std::string plan, std::string reviewer, std::string note,
                                                   bridge::WriteKind) override {
    co_await enter("submitLegacyQuoteReview",
                   fmt::format("submitLegacyQuoteReview {} {} {} {} {}", h, action, plan, reviewer, note));
    co_return std::string("{}");
  }
  QCoro::Task<void> setActivityContext(int64_t h, std::optional<std::string> a, std::optional<std::string> b,
                                       std::optional<std::string> c, std::optional<std::string> d,
                                       std::optional<std::string> e) override {
    auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string("-"); };
    co_await enter("setActivityContext", fmt::format("setActivityContext {} {} {} {} {} {}", h, text(a), text(b),
                                                     text(c), text(d), text(e)));
  }
  QCoro::Task<std::string> postExpense(int64_t h, std::string user, std::string device, std::string request,
                                       std::string command) override {
    co_await enter("postExpense", fmt::format("postExpense {} {} {} {} {}", h, user, device, request, command));
    co_return answers.contains("postExpense") ? answers["postExpense"] : std::string("{}");
  }

 private:
  std::map<std::string, std::deque<std::shared_ptr<Completion>>> gates_;
  std::map<std::string, std::deque<std::shared_ptr<Completion>>> opened_;
  std::map<std::string, std::deque<std::string>> failures_;
};

}  // namespace tovra::app::native::testing
