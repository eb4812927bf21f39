#include "core/sync/authority_enrollment.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/domain/authority/reconciliation_scope.h"
#include "core/store/functions.h"
#include "core/store/schema.h"
#include "core/sync/authority_grants.h"
#include "core/sync/authority_test_fixture.h"

namespace tovra::store {
namespace {

using test::CommandStoreTest;
using test::kCompany;
using test::kHub;

constexpr const char* kEnrollmentId = "0f8fad5b-d9cb-469f-a165-70867728950e";

template <class T>
void expect_refused(const StoreResult<T>& result, const std::string& message) {
  ASSERT_FALSE(result) << "expected: " << message;
  EXPECT_TRUE(result.error().is_write_refused(message)) << result.error().text();
}

class AuthorityEnrollmentTest : public CommandStoreTest {
 protected:
  // A verified hub with an active installation grant, holding custody of an
  // expense enrollment command.
  void prepare_hub() {
    verify_hub();
    own_ = incarnation();
    ASSERT_TRUE(apply_installation_grant(store(), {{"replica_id", kHub},
                                                   {"incarnation", own_},
                                                   {"state", "active"},
                                                   {"generation", 1},
                                                   {"company_id", kCompany},
                                                   {"kind", "hub"},
                                                   {"authority_hub_id", kHub}}));
  }

  nlohmann::json enroll_command(const std::string& id = "enroll-1", std::int64_t sequence = 1,
                                const std::string& enrollment_id = kEnrollmentId) {
    nlohmann::json payload = {{"operation_family", "expense"},
                              {"incarnation", own_},
                              {"enrollment_id", enrollment_id},
                              {"requested_cursor", "3:0"}};
    return command(id, sequence, payload, "authority.enroll", "expense");
  }

  StoreResult<void> freeze(const std::string& id = "enroll-1") { return commit_initial_enrollment(store(), id); }

  nlohmann::json full_report(const std::string& family, const std::string& cursor, std::int64_t sequence) {
    nlohmann::json resources = nlohmann::json::array();
    auto scope = parse_reconciliation_scope(family, false);
    for (const auto& name : *scope) resources.push_back(name);
    return {{"manifest_version", 1}, {"replica_incarnation", own_}, {"pull_cursor", cursor},
            {"report_sequence", sequence}, {"resources", resources}, {"exceptions", nlohmann::json::array()}};
  }

  // Freezes, proves and has the cloud accept the enrollment, then installs
  // the activated authority; answers the stored proof.
  nlohmann::json proven_and_activated() {
    hold(enroll_command());
    commit_report(full_report("expense", "3:5", 2));
    auto proof = prepare_initial_enrollment_proof(store(), "enroll-1");
    EXPECT_TRUE(proof) << proof.error().text();
    EXPECT_TRUE(require_replica_incarnation(store(), kHub, own_, answer(enroll_command(), "accepted")));
    insert_authority("auth-1", "expense", kHub, 1, "", false, own_);
    commit_report(full_report("expense", "4:0", 3));
    return proof ? *proof : nlohmann::json();
  }

  nlohmann::json release_for(const nlohmann::json& proof) {
    return {{"version", 1},
            {"company_id", kCompany},
            {"device_id", kHub},
            {"incarnation", own_},
            {"command_id", "enroll-1"},
            {"native", proof},
            {"activation",
             {{"version", 1},
              {"company_id", kCompany},
              {"operation_family", "expense"},
              {"enrollment_id", kEnrollmentId},
              {"authority_epoch", 1},
              {"authority_id", "auth-1"},
              {"authority", kHub},
              {"target_incarnation", own_},
              {"activation_cursor", "3:5"}}},
            {"report", {{"replica_incarnation", own_}, {"pull_cursor", "3:9"}, {"report_sequence", 3}}}};
  }

  std::string own_;
};

TEST_F(AuthorityEnrollmentTest, FreezeFencesTheFamilyAndGuardsEveryTable) {
  prepare_hub();
  hold(enroll_command());
  ASSERT_TRUE(freeze()) << freeze().error().text();
  EXPECT_EQ(count("SELECT count(*) FROM authority_initial_fences WHERE company_id='co-1' AND "
                  "operation_family='expense' AND command_id='enroll-1' AND device_id='hub-1' AND enrollment_id='" +
                  std::string(kEnrollmentId) + "'"),
            1);
  // One trigger per business table and write statement (INSERT, UPDATE, DELETE).
  EXPECT_EQ(
      count("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name LIKE 'initial_enrollment_%'"),
      static_cast<std::int64_t>(3 * business_tables().size()));
  expect_refused(initial_enrollment_fence(store(), "expense"),
                 "Initial cloud authority enrollment is awaiting reconciliation.");
  EXPECT_TRUE(initial_enrollment_fence(store(), "stock"));
  EXPECT_TRUE(*check_authority_fences(store(), "enroll-1"));

  // A repeat of the same command passes even once its expiry is past, and
  // changes nothing.
  std::string frozen_at = (*db().query_value("SELECT frozen_at FROM authority_initial_fences")).has_value()
                              ? std::get<std::string>(**db().query_value("SELECT frozen_at FROM authority_initial_fences"))
                              : "";
  exec("UPDATE cloud_command_inbox SET command_json=json_set(command_json,'$.expires_at','2000-01-01T00:00:00Z')");
  ASSERT_TRUE(freeze());
  EXPECT_EQ(std::get<std::string>(**db().query_value("SELECT frozen_at FROM authority_initial_fences")), frozen_at);

  // Inside a business transaction the freeze is refused.
  {
    auto guard = SavepointGuard::begin(store());
    expect_refused(freeze(), "Commit initial enrollment outside a business transaction.");
  }

  // Another build can no longer write any business table.
  auto other = Connection::open((dir_.path() / "workspace.sqlite").string());
  ASSERT_TRUE(other);
  ASSERT_TRUE(register_guard_version_functions(*other));
  sqlite3_create_function(
      other->handle(), "tovra_initial_enrollment_guard_version", 0, SQLITE_UTF8, nullptr,
      [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 2); }, nullptr, nullptr);
  auto refused = other->exec(
      "INSERT INTO pending_mutations(id,company_id,\"table\",operation,record_id,created_at) "
      "VALUES('m','co-1','products','insert','p','t')");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "Update Tovra to reconcile initial authority enrollment");
}

TEST_F(AuthorityEnrollmentTest, FreezeRefusals) {
  constexpr const char* kNotHeld = "This installation does not hold the initial enrollment command.";
  constexpr const char* kExisting = "Existing authority must use the reconciled transfer workflow.";
  auto with_command = [this](std::function<void(nlohmann::json&)> change) {
    return [this, change] {
      auto cmd = enroll_command();
      change(cmd);
      hold(cmd);
    };
  };
  struct Case {
    const char* name;
    std::function<void()> setup;
    const char* message;
  } cases[] = {
      {"missing command", [] {}, "Missing enrollment command."},
      {"family in capitals", with_command([](auto& c) { c["operation_family"] = "Expense"; }),
       "Invalid enrollment family."},
      {"enrollment id not a UUID",
       [this] { hold(enroll_command("enroll-1", 1, "enroll-7")); }, kNotHeld},
      {"epoch 2", with_command([](auto& c) { c["authority_epoch"] = 2; }), kNotHeld},
      {"another type", with_command([](auto& c) { c["type"] = "authority.freeze"; }), kNotHeld},
      {"no custody yet", [this] { ASSERT_TRUE(accept_cloud_command(store(), kHub, enroll_command())); }, kNotHeld},
      {"no active grant",
       [this] {
         hold(enroll_command());
         exec("UPDATE authority_installation_grants SET state='suspended'");
       },
       "Register the active hub installation before enrollment."},
      {"deleted authority of the family",
       [this] {
         hold(enroll_command());
         insert_authority("auth-0", "expense", "hub-0", 1, "", /*deleted=*/true);
       },
       kExisting},
      {"floor of the family",
       [this] {
         hold(enroll_command());
         ASSERT_TRUE(upsert_enrollment_floor(db(), kCompany, "expense", std::string("loc-1"), "hub-0", 1, std::nullopt));
       },
       kExisting},
      {"expired", with_command([](auto& c) { c["expires_at"] = "2001-01-01T00:00:00Z"; }),
       "Enrollment expired or was cancelled before the local freeze."},
      {"cancellation requested", with_command([](auto& c) { c["cancel_requested_at"] = "2024-01-01T00:00:00Z"; }),
       "Enrollment expired or was cancelled before the local freeze."},
      {"unreadable expiry", with_command([](auto& c) { c["expires_at"] = "next week"; }), "Invalid enrollment expiry."},
      {"family already enrolling",
       [this] {
         hold(enroll_command("enroll-0", 7));
         ASSERT_TRUE(freeze("enroll-0"));
         hold(enroll_command());
       },
       "This family already has an unresolved enrollment."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_workspace();
    prepare_hub();
    c.setup();
    expect_refused(freeze(), c.message);
    EXPECT_FALSE(db().in_transaction());
  }
  reset_workspace();
  hold(enroll_command());
  expect_refused(freeze(), "Verify this hub before enrollment.");
}

TEST_F(AuthorityEnrollmentTest, ProofIsMadeOnceAndKept) {
  verify_hub(kHub, /*from_snapshot=*/true);
  expect_refused(prepare_initial_enrollment_proof(store(), "enroll-1"),
                 "Only the original hub can prove its enrollment freeze.");
  prepare_hub();
  hold(enroll_command());
  // Without a committed report the proof waits; the freeze has committed.
  expect_refused(prepare_initial_enrollment_proof(store(), "enroll-1"),
                 "Confirm the committed download report before proving enrollment.");
  EXPECT_EQ(count("SELECT count(*) FROM authority_initial_fences"), 1);

  auto report = full_report("expense", "2:9", 2);
  report["exceptions"] = nlohmann::json::array({{{"resource", "*"}}});
  commit_report(report);
  expect_refused(prepare_initial_enrollment_proof(store(), "enroll-1"),
                 "Install the full enrollment scope without unresolved exceptions.");
  commit_report(full_report("expense", "3:0", 2));
  auto proof = prepare_initial_enrollment_proof(store(), "enroll-1");
  ASSERT_TRUE(proof) << proof.error().text();
  EXPECT_EQ((*proof)["company_id"], kCompany);
  EXPECT_EQ((*proof)["device_id"], kHub);
  EXPECT_EQ((*proof)["incarnation"], own_);
  EXPECT_EQ((*proof)["enrollment_id"], kEnrollmentId);
  EXPECT_EQ((*proof)["pending_uploads"], 0);
  EXPECT_EQ((*proof)["version"], 1);
  EXPECT_EQ(std::get<std::string>(**db().query_value("SELECT body FROM authority_initial_proofs")),
            canonical_json(*proof));

  // Asked again, the stored proof comes back without a new freeze.
  commit_report(full_report("expense", "9:0", 5));
  EXPECT_EQ(*prepare_initial_enrollment_proof(store(), "enroll-1"), *proof);
  for (const char* sql : {"UPDATE authority_initial_proofs SET body='{}'", "DELETE FROM authority_initial_proofs"}) {
    auto changed = db().exec(sql);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().message, "Initial enrollment proof is immutable");
  }
}

TEST_F(AuthorityEnrollmentTest, ReleaseEndsTheEnrollment) {
  prepare_hub();
  nlohmann::json proof = proven_and_activated();
  EXPECT_EQ(*initial_enrollments_awaiting_release(store(), kHub), (std::vector<std::string>{"enroll-1"}));

  nlohmann::json release = release_for(proof);
  ASSERT_TRUE(release_initial_enrollment(store(), "enroll-1", release))
      << release_initial_enrollment(store(), "enroll-1", release).error().text();
  EXPECT_TRUE(initial_enrollment_fence(store(), "expense"));
  EXPECT_EQ(*initial_enrollments_awaiting_release(store(), kHub), std::vector<std::string>{});

  // An equal retry (members in another order) passes; any change is refused.
  ASSERT_TRUE(release_initial_enrollment(store(), "enroll-1", nlohmann::json::parse(release.dump())));
  auto changed = release;
  changed["report"]["report_sequence"] = 2;
  expect_refused(release_initial_enrollment(store(), "enroll-1", changed), "Enrollment release retry changed.");
  auto removed = db().exec("DELETE FROM authority_initial_releases");
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error().message, "Initial release is immutable");
}

TEST_F(AuthorityEnrollmentTest, ReleaseRefusals) {
  constexpr const char* kNotOurs = "Release belongs to a different enrollment installation.";
  constexpr const char* kNotConfirmed = "Release does not confirm this private enrollment proof.";
  constexpr const char* kScope = "Install and confirm the full activation scope before release.";
  struct Case {
    const char* name;
    std::function<void(nlohmann::json& release)> change;
    const char* message;
  } cases[] = {
      {"version 2", [](auto& r) { r["version"] = 2; }, kNotOurs},
      {"other device", [](auto& r) { r["device_id"] = "hub-2"; }, kNotOurs},
      {"other command", [](auto& r) { r["command_id"] = "enroll-2"; }, kNotOurs},
      {"proof differs", [](auto& r) { r["native"]["pending_uploads"] = 1; }, kNotConfirmed},
      {"activation epoch 2", [](auto& r) { r["activation"]["authority_epoch"] = 2; }, kNotConfirmed},
      {"other enrollment", [](auto& r) { r["activation"]["enrollment_id"] = "x"; }, kNotConfirmed},
      {"other authority row", [](auto& r) { r["activation"]["authority_id"] = "auth-9"; },
       "Installed authority does not match activation."},
      {"other target incarnation", [](auto& r) { r["activation"]["target_incarnation"] = "x"; },
       "Installed authority does not match activation."},
      {"no activation cursor", [](auto& r) { r["activation"].erase("activation_cursor"); },
       "Missing activation boundary."},
      {"release cursor before activation", [](auto& r) { r["report"]["pull_cursor"] = "3:4"; }, kScope},
      {"release cursor past the report", [](auto& r) { r["report"]["pull_cursor"] = "4:1"; }, kScope},
      {"sequence past the report", [](auto& r) { r["report"]["report_sequence"] = 4; }, kScope},
      {"sequence 0", [](auto& r) { r["report"]["report_sequence"] = 0; }, kScope},
  };
  prepare_hub();
  nlohmann::json proof = proven_and_activated();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto release = release_for(proof);
    c.change(release);
    expect_refused(release_initial_enrollment(store(), "enroll-1", release), c.message);
  }
  auto report = full_report("expense", "4:0", 3);
  report["exceptions"] = nlohmann::json::array({{{"resource", "*"}}});
  commit_report(report);
  expect_refused(release_initial_enrollment(store(), "enroll-1", release_for(proof)), kScope);
  EXPECT_FALSE(*db().table_exists("authority_initial_releases"));  // its savepoint rolled back

  // An authority activated at a later epoch is matched by its id alone.
  commit_report(full_report("expense", "4:0", 3));
  exec("UPDATE operation_authorities SET authority_epoch=2,authority='hub-9'");
  ASSERT_TRUE(release_initial_enrollment(store(), "enroll-1", release_for(proof)));

  {
    auto guard = SavepointGuard::begin(store());
    expect_refused(release_initial_enrollment(store(), "enroll-1", release_for(proof)),
                   "Reconcile release outside a business transaction.");
  }
  verify_hub(kHub, /*from_snapshot=*/true);
  expect_refused(release_initial_enrollment(store(), "enroll-1", release_for(proof)),
                 "A terminal cannot release hub enrollment.");
}

TEST_F(AuthorityEnrollmentTest, AwaitingReleaseWithoutFences) {
  expect_refused(initial_enrollments_awaiting_release(store(), kHub),
                 "Only the verified owning hub can execute cloud commands.");
  verify_hub();
  EXPECT_EQ(*initial_enrollments_awaiting_release(store(), kHub), std::vector<std::string>{});
  EXPECT_FALSE(*db().table_exists("authority_initial_fences"));
  expect_refused(release_initial_enrollment(store(), "enroll-1",
                                            {{"version", 1}, {"company_id", kCompany}, {"device_id", kHub},
                                             {"incarnation", incarnation()}, {"command_id", "enroll-1"}}),
                 "Missing private enrollment fence.");
}

TEST(CursorWindow, ActivationReleaseAndReportInOrder) {
  nlohmann::json report = {{"pull_cursor", "5:0"}};
  struct Case {
    Cursor activation;
    Cursor release;
    bool holds;
  } cases[] = {
      {{3, 0}, {4, 0}, true}, {{3, 0}, {5, 0}, true}, {{4, 0}, {4, 0}, true},
      {{4, 1}, {4, 0}, false}, {{3, 0}, {5, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor_window_holds(c.activation, report, c.release), c.holds);
  EXPECT_FALSE(cursor_window_holds({0, 0}, {{"pull_cursor", "5"}}, {0, 0}));
}

}  // namespace
}  // namespace tovra::store
