// A till's outbox and hub schema jobs, and lan_hub_schema_version through the
// bridge, on a real workspace file.
#include "core/bridge/jobs/lan_outbox.h"

#include <gtest/gtest.h>

#include "core/bridge/jobs/job_test_fixture.h"
#include "core/lan/hub_connection.h"
#include "core/lan/lan_history.h"

namespace tovra::bridge {
namespace {

using testing::error_of;

constexpr const char* kConnection =
    R"({"baseUrl":"https://10.0.0.2:8443#sha256=00","companyId":"co-1","token":"tok-1","clientId":"till-1",)"
    R"("expiresAt":"","serverName":""})";

class LanOutboxJobs : public testing::WorkspaceJobTest {
 protected:
  template <class Job>
  auto job(Job body) {
    return run_on_workspace_thread(std::move(body));
  }
  // Settles the ids and reports whether pending_mutations was announced.
  std::pair<Result<std::int64_t>, bool> settle(std::vector<std::string> ids) {
    std::int64_t handle = handle_;
    return job([handle, ids](WorkspaceRegistry& registry) {
      store::ChangeReceiver changes = store::store_add_change_watcher(*registry.find(handle)->store);
      auto left = settle_outbox_job(registry, handle, ids);
      store::TableSet announced;
      bool told = changes.try_receive(announced) == store::ChangeReceiver::Status::Received &&
                  announced.contains("pending_mutations");
      return std::make_pair(std::move(left), told);
    });
  }
  std::vector<std::string> outbox_ids() {
    std::int64_t handle = handle_;
    auto listed = job([handle](WorkspaceRegistry& registry) { return list_outbox_job(registry, handle); });
    EXPECT_TRUE(listed) << error_of(listed);
    std::vector<std::string> ids;
    for (const auto& mutation : listed.value_or(std::vector<store::PendingMutation>{})) ids.push_back(mutation.id);
    return ids;
  }
};

TEST_F(LanOutboxJobs, SettlingDeletesOnlyTheGivenIdsAndCountsWhatIsLeft) {
  EXPECT_TRUE(outbox_ids().empty());
  auto [empty, told_empty] = settle({});
  EXPECT_EQ(empty.value_or(-1), 0);
  EXPECT_FALSE(told_empty);

  queue("m1", "products", "p1");
  queue("m2", "products", "p2");
  queue("m3", "workspace_terminals", "t1");
  EXPECT_EQ(outbox_ids(), (std::vector<std::string>{"m3", "m1", "m2"}));
  // Queued while the upload ran: not among the settled ids, so it stays.
  queue("m4", "products", "p4");
  auto [left, told] = settle({"m3", "m1", "already-gone"});
  EXPECT_EQ(left.value_or(-1), 2);
  EXPECT_TRUE(told);
  EXPECT_EQ(outbox_ids(), (std::vector<std::string>{"m2", "m4"}));
}

TEST_F(LanOutboxJobs, FailedSettleForgetsNothing) {
  queue("m1", "products", "p1");
  queue("m2", "products", "p2");
  exec("CREATE TRIGGER keep_m2 BEFORE DELETE ON pending_mutations WHEN old.id='m2' BEGIN SELECT RAISE(ABORT, 'kept'); END");
  auto [left, told] = settle({"m1", "m2"});
  EXPECT_EQ(error_of(left), "kept");
  EXPECT_FALSE(told);
  EXPECT_EQ(outbox_ids(), (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(LanOutboxJobs, ReplenishmentCapabilityIsFalseUntilRecordedForTheCompany) {
  std::int64_t handle = handle_;
  auto read = [&] {
    return job([handle](WorkspaceRegistry& registry) { return replenishment_capability_job(registry, handle); });
  };
  EXPECT_EQ(read().value(), (store::ReplenishmentCapability{false, false}));
  exec(
      "CREATE TABLE lan_replenishment_capability(company_id TEXT PRIMARY KEY, advertised INTEGER NOT NULL, "
      "enabled INTEGER NOT NULL); INSERT INTO lan_replenishment_capability VALUES('co-2',1,1)");
  EXPECT_EQ(read().value(), (store::ReplenishmentCapability{false, false}));
  exec("INSERT INTO lan_replenishment_capability VALUES('co-1',1,0)");
  EXPECT_EQ(read().value(), (store::ReplenishmentCapability{true, false}));
}

TEST_F(LanOutboxJobs, SchemaVersionIsReadForThePairingsBindingKey) {
  // Never bootstrapped: none, not a failure.
  EXPECT_EQ(lan_hub_schema_version(handle_, kConnection).value(), std::nullopt);

  const std::string binding = lan::payload_digest(lan::parse_hub_connection(kConnection).value());
  auto recorded = with_store([binding](store::Store& s) { return store::record_lan_hub_schema(s, binding, 46); });
  ASSERT_TRUE(recorded) << recorded.error().text();
  EXPECT_EQ(lan_hub_schema_version(handle_, kConnection).value(), 46);
  std::int64_t handle = handle_;
  EXPECT_EQ(job([handle, binding](WorkspaceRegistry& registry) {
              return hub_schema_version_job(registry, handle, binding);
            }).value(),
            46);

  // A renewed token is a new binding: nothing known until the hub says again.
  std::string renewed = kConnection;
  renewed.replace(renewed.find("tok-1"), 5, "tok-2");
  EXPECT_EQ(lan_hub_schema_version(handle_, renewed).value(), std::nullopt);
}

TEST_F(LanOutboxJobs, RefusalsOfTheSchemaVersionQuery) {
  const std::string incomplete(lan::kHubConnectionIncomplete);
  struct Case {
    std::int64_t handle;
    std::string connection;
    std::string error;
  } cases[] = {
      {handle_, R"({"baseUrl":"https://h","token":" "})", incomplete},
      {handle_, R"({"token":"t"})", incomplete},
      {closed_, R"({"baseUrl":"https://h","token":"t"})", not_open()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(lan_hub_schema_version(c.handle, c.connection)), c.error) << c.connection;
  }
  EXPECT_FALSE(lan_hub_schema_version(handle_, "{not json").has_value());
}

TEST_F(LanOutboxJobs, ClosedHandleIsRefusedByEveryJob) {
  std::int64_t closed = closed_;
  EXPECT_EQ(error_of(job([closed](WorkspaceRegistry& r) { return list_outbox_job(r, closed); })), not_open());
  EXPECT_EQ(error_of(job([closed](WorkspaceRegistry& r) { return replenishment_capability_job(r, closed); })),
            not_open());
  EXPECT_EQ(error_of(job([closed](WorkspaceRegistry& r) { return hub_schema_version_job(r, closed, "b"); })),
            not_open());
  EXPECT_EQ(error_of(job([closed](WorkspaceRegistry& r) { return settle_outbox_job(r, closed, {}); })), not_open());
}

}  // namespace
}  // namespace tovra::bridge
