#include "core/sync/application_reports.h"

#include <gtest/gtest.h>

#include "core/store/json_text.h"
#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using nlohmann::json;
using testing::TestStore;

json report(json sequence = 5) {
  json r = {{"company_id", "co-1"},
            {"replica_id", "till-1"},
            {"replica_incarnation", "inc-1"},
            {"kind", "terminal"},
            {"resources", {{"products", 12}}}};
  if (!sequence.is_discarded()) r["report_sequence"] = sequence;
  return r;
}

json ack(json sequence, std::string company = "co-1") {
  return {{"company_id", company},
          {"replica_id", "till-1"},
          {"replica_incarnation", "inc-1"},
          {"kind", "terminal"},
          {"report_sequence", sequence}};
}

// Stores `r` as the latest report of its replica incarnation, as the report
// writer does.
void store_report(TestStore& store, const json& r, std::int64_t sequence) {
  ASSERT_TRUE(ensure_application_report_tables(*store));
  store.db()
      .execute("INSERT OR REPLACE INTO application_acknowledgements VALUES(?1,?2,?3,?4,?5,0)",
               {std::string("co-1"), r["replica_id"].get<std::string>(), r["replica_incarnation"].get<std::string>(),
                sequence, canonical_json(r)})
      .value();
}

TEST(ApplicationReports, TablesAndIndexesAreCreatedByOneBatch) {
  TestStore store;
  ASSERT_TRUE(list_unacknowledged_application_reports(*store));
  for (const char* table : {"application_report_sequences", "application_acknowledgements", "terminal_incarnations"}) {
    EXPECT_TRUE(store.table_exists(table)) << table;
  }
  // A replica has at most one owning incarnation and one waiting candidate.
  auto insert = [&](const char* incarnation, std::int64_t generation, const char* state) {
    return store.db().execute("INSERT INTO terminal_incarnations VALUES('co-1','till-1',?1,?2,?3)",
                              {std::string(incarnation), generation, std::string(state)});
  };
  EXPECT_TRUE(insert("a", 1, "active"));
  EXPECT_FALSE(insert("b", 2, "suspended"));
  EXPECT_TRUE(insert("c", 3, "pending"));
  EXPECT_FALSE(insert("d", 4, "pending"));
  EXPECT_FALSE(insert("e", 3, "retired"));  // generation taken
  EXPECT_FALSE(insert("f", 5, "gone"));
}

TEST(ApplicationReports, WhichAcknowledgementsConfirmAReport) {
  struct Case {
    const char* name;
    json report;
    json ack;
    bool confirms;
  };
  json no_kind_report = report();
  no_kind_report.erase("kind");
  json no_kind_ack = ack(5);
  no_kind_ack.erase("kind");
  json other_replica = ack(5);
  other_replica["replica_id"] = "till-2";
  json hub_kind = ack(5);
  hub_kind["kind"] = "hub";
  const Case cases[] = {
      {"same sequence", report(5), ack(5), true},
      {"later sequence", report(5), ack(7), true},
      {"earlier sequence", report(5), ack(4), false},
      {"fraction form", report(5), ack(7.0), false},
      {"text sequence", report(5), ack("7"), false},
      {"sequence missing", report(5), json{{"company_id", "co-1"}}, false},
      {"report without sequence, largest ack", report(json(json::value_t::discarded)), ack(INT64_MAX), true},
      {"report without sequence, smaller ack", report(json(json::value_t::discarded)), ack(INT64_MAX - 1), false},
      {"report sequence too large", report(json(std::uint64_t{1} << 63)), ack(INT64_MAX), true},
      {"negative ack", report(-5), ack(-4), true},
      {"ack above the signed range", report(5), ack(std::uint64_t{1} << 63), false},
      {"another company", report(5), ack(5, "co-2"), false},
      {"both without kind", no_kind_report, no_kind_ack, true},
      {"kind differs", report(5), hub_kind, false},
      {"replica differs", report(5), other_replica, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(acknowledgement_confirms_report("co-1", c.report, c.ack), c.confirms) << c.name;
  }
  json foreign_report = report(5);
  foreign_report["company_id"] = "co-2";
  EXPECT_FALSE(acknowledgement_confirms_report("co-1", foreign_report, ack(5)));
}

TEST(ApplicationReports, AcknowledgeMarksOnlyTheStoredReport) {
  TestStore store;
  store_report(store, report(5), 5);
  auto refused = acknowledge_application_report(*store, report(5), ack(4));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "The acknowledgement does not confirm this application report.");
  EXPECT_EQ(list_unacknowledged_application_reports(*store).value().size(), 1u);

  // A report differing by one member confirms, but leaves the stored row alone.
  json changed = report(5);
  changed["resources"]["products"] = 13;
  ASSERT_TRUE(acknowledge_application_report(*store, changed, ack(5)));
  EXPECT_EQ(store.count("SELECT acknowledged FROM application_acknowledgements"), 0);

  ASSERT_TRUE(acknowledge_application_report(*store, report(5), ack(9)));
  EXPECT_EQ(store.count("SELECT acknowledged FROM application_acknowledgements"), 1);
  EXPECT_TRUE(list_unacknowledged_application_reports(*store).value().empty());
}

TEST(ApplicationReports, ReportWithoutSequenceNeverMatchesARow) {
  TestStore store;
  json unnumbered = report(json(json::value_t::discarded));
  store_report(store, unnumbered, 0);
  ASSERT_TRUE(acknowledge_application_report(*store, unnumbered, ack(INT64_MAX)));
  EXPECT_EQ(store.count("SELECT acknowledged FROM application_acknowledgements"), 0);
}

TEST(ApplicationReports, ListsThisCompanysUnacknowledgedReportsInReplicaOrder) {
  TestStore store;
  json second = report(2);
  second["replica_id"] = "till-0";
  store_report(store, report(5), 5);
  store_report(store, second, 2);
  store.db()
      .exec("INSERT INTO application_acknowledgements VALUES('co-2','till-a','i','1','{}',0);"
            "INSERT INTO application_acknowledgements VALUES('co-1','till-9','i','1','{}',1);")
      .value();
  auto listed = list_unacknowledged_application_reports(*store).value();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], second);
  EXPECT_EQ(listed[1], report(5));

  store.db().exec("INSERT INTO application_acknowledgements VALUES('co-1','till-z','i','1','{oops',0)").value();
  auto unreadable = list_unacknowledged_application_reports(*store);
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().text(), "Stored application report is unreadable.");
}

}  // namespace
}  // namespace tovra::store
