#pragma once
// A workspace file opened through the bridge for the job tests, and direct
// store access on the workspace thread to seed and inspect it.
#include <gtest/gtest.h>

#include <string>

#include "core/bridge/registry.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/pending_mutations.h"
#include "testing/temp_dir.h"

namespace tovra::bridge::testing {

inline std::string error_of(const auto& result) {
  return result ? std::string("(success)") : result.error().text();
}

class WorkspaceJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = api::open_workspace_store((dir_.path() / "w.sqlite").string(), "co-1");
    ASSERT_TRUE(opened) << opened.error().text();
    handle_ = *opened;
    // A handle that was issued and closed again.
    auto other = api::open_workspace_store((dir_.path() / "closed.sqlite").string(), "co-1");
    ASSERT_TRUE(other) << other.error().text();
    closed_ = *other;
    ASSERT_TRUE(api::close_workspace_store(closed_));
  }
  void TearDown() override { (void)api::close_workspace_store(handle_); }

  // Runs body(Store&) on the workspace thread.
  template <class Body>
  auto with_store(Body body) {
    std::int64_t handle = handle_;
    return run_on_workspace_thread([handle, body = std::move(body)](WorkspaceRegistry& registry) mutable {
      return body(*registry.find(handle)->store);
    });
  }
  void exec(const std::string& sql) {
    auto done = with_store([sql](store::Store& s) { return s.connection().exec(sql); });
    ASSERT_TRUE(done) << done.error().message;
  }
  std::int64_t count(const std::string& sql) {
    return with_store([sql](store::Store& s) { return s.connection().query_int64(sql).value_or(-1); });
  }
  void queue(const std::string& id, const std::string& table, const std::string& record_id,
             std::optional<nlohmann::json> payload = std::nullopt, const std::string& company = "co-1") {
    auto done = with_store([=](store::Store& s) {
      store::PendingMutation mutation{id, table, "update", record_id, payload, "2025-01-01T00:00:00.000Z"};
      return store::upsert_pending_mutation(s.connection(), company, mutation);
    });
    ASSERT_TRUE(done) << done.error().message;
  }
  std::string not_open() const { return "workspace " + std::to_string(closed_) + " is not open"; }

  tovra::testing::TempDir dir_;
  std::int64_t handle_ = 0;
  std::int64_t closed_ = 0;
};

}  // namespace tovra::bridge::testing
