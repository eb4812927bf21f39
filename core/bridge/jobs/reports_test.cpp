// The application report jobs of a till on a real workspace file.
#include "core/bridge/jobs/reports.h"

#include <gtest/gtest.h>

#include "core/bridge/jobs/job_test_fixture.h"
#include "core/store/json_text.h"
#include "core/sync/application_state.h"

namespace tovra::bridge {
namespace {

using nlohmann::json;
using testing::error_of;

const json kReport = {{"company_id", "co-1"}, {"kind", "terminal"},       {"replica_id", "r1"},
                      {"replica_incarnation", "i1"}, {"report_sequence", 5}, {"applied", {{"x", 1.5}}}};

class ReportJobs : public testing::WorkspaceJobTest {
 protected:
  Result<std::vector<std::string>> waiting() {
    std::int64_t handle = handle_;
    return run_on_workspace_thread(
        [handle](WorkspaceRegistry& registry) { return unacknowledged_reports_job(registry, handle); });
  }
  Result<void> acknowledge(const json& report, const json& acknowledgement, std::int64_t handle = 0) {
    handle = handle == 0 ? handle_ : handle;
    return run_on_workspace_thread([=](WorkspaceRegistry& registry) {
      return acknowledge_report_job(registry, handle, report, acknowledgement);
    });
  }
  Result<bool> matches(const json& object, std::int64_t handle = 0) {
    handle = handle == 0 ? handle_ : handle;
    return run_on_workspace_thread(
        [=](WorkspaceRegistry& registry) { return report_matches_replica_job(registry, handle, object); });
  }
  static json acknowledgement(std::int64_t sequence) {
    return {{"company_id", "co-1"}, {"kind", "terminal"}, {"replica_id", "r1"}, {"replica_incarnation", "i1"},
            {"report_sequence", sequence}};
  }
};

TEST_F(ReportJobs, ReportsWaitUntilAnAcknowledgementConfirmsThem) {
  // The tables are made by the first call.
  EXPECT_TRUE(waiting().value().empty());
  const std::string body = store::canonical_json(kReport);
  exec("INSERT INTO application_acknowledgements(company_id,replica_id,incarnation,sequence,body) VALUES"
       "('co-1','r1','i1',5,'" + body + "'),('co-2','r1','i1',5,'{}')");
  EXPECT_EQ(waiting().value(), std::vector<std::string>{body});

  // An earlier sequence does not confirm: refused, still waiting.
  EXPECT_EQ(error_of(acknowledge(kReport, acknowledgement(4))),
            "The acknowledgement does not confirm this application report.");
  EXPECT_EQ(waiting().value().size(), 1u);
  // A report that is no longer the stored one is confirmed but marks nothing.
  json replaced = kReport;
  replaced["applied"]["x"] = 2;
  EXPECT_TRUE(acknowledge(replaced, acknowledgement(5)));
  EXPECT_EQ(waiting().value().size(), 1u);

  EXPECT_TRUE(acknowledge(kReport, acknowledgement(7)));
  EXPECT_TRUE(waiting().value().empty());
}

TEST_F(ReportJobs, AnObjectNamesThisReplicaOnlyWithItsCompanyDeviceAndIncarnation) {
  const json names = {{"company_id", "co-1"}, {"replica_id", "dev-1"}, {"replica_incarnation", "?"}};
  EXPECT_FALSE(matches(names).value());  // no identity table yet: false, not a failure

  auto incarnation = with_store([](store::Store& s) { return store::cloud_replica_incarnation(s, "dev-1"); });
  ASSERT_TRUE(incarnation) << incarnation.error().text();
  struct Case {
    json object;
    bool expected;
  } cases[] = {
      {{{"company_id", "co-1"}, {"replica_id", "dev-1"}, {"replica_incarnation", *incarnation}}, true},
      {{{"company_id", "co-2"}, {"replica_id", "dev-1"}, {"replica_incarnation", *incarnation}}, false},
      {{{"company_id", "co-1"}, {"replica_id", "dev-2"}, {"replica_incarnation", *incarnation}}, false},
      {{{"company_id", "co-1"}, {"replica_id", "dev-1"}}, false},
      {{{"company_id", "co-1"}, {"replica_id", "dev-1"}, {"replica_incarnation", 7}}, false},
      {{{"replica_id", "dev-1"}, {"replica_incarnation", *incarnation}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(matches(c.object).value(), c.expected) << c.object.dump();
}

TEST_F(ReportJobs, ClosedHandleIsRefused) {
  std::int64_t closed = closed_;
  EXPECT_EQ(error_of(run_on_workspace_thread(
                [closed](WorkspaceRegistry& registry) { return unacknowledged_reports_job(registry, closed); })),
            not_open());
  EXPECT_EQ(error_of(acknowledge(kReport, acknowledgement(5), closed_)), not_open());
  EXPECT_EQ(error_of(matches(json::object(), closed_)), not_open());
}

}  // namespace
}  // namespace tovra::bridge
