#include "core/sync/authority_grants.h"

#include <gtest/gtest.h>

#include "core/domain/authority/reconciliation_scope.h"
#include "core/sync/authority_enrollment.h"
#include "core/sync/authority_test_fixture.h"

namespace tovra::store {
namespace {

using test::CommandStoreTest;
using test::kCompany;
using test::kHub;

constexpr const char* kTransfer = "5b7d2c1e-8f3a-4c2d-9e1f-0a1b2c3d4e5f";

class AuthorityGrantsTest : public CommandStoreTest {
 protected:
  nlohmann::json registration(const std::string& state, nlohmann::json generation) {
    return {{"replica_id", kHub},        {"incarnation", incarnation()}, {"state", state},
            {"generation", generation},  {"company_id", kCompany},       {"kind", "hub"},
            {"authority_hub_id", kHub}};
  }
  std::string stored_grant() {
    if (!*db().table_exists("authority_installation_grants")) return "<none>";
    auto stmt = *db().prepare("SELECT state||'/'||generation FROM authority_installation_grants");
    return *stmt.step() ? stmt.column_text(0) : "<none>";
  }
  template <class T>
  void expect_refused(const StoreResult<T>& result, const std::string& message) {
    ASSERT_FALSE(result) << "expected: " << message;
    EXPECT_TRUE(result.error().is_write_refused(message)) << result.error().text();
  }
  void insert_fence(const std::string& family, std::int64_t epoch, const std::string& command_id) {
    ASSERT_TRUE(ensure_grant_and_fence_tables(db()));
    auto done = db().execute(
        "INSERT INTO authority_freeze_fences(company_id,operation_family,scope_location_id,authority_epoch,"
        "device_id,incarnation,command_id,frozen_at) VALUES('co-1',?1,'',?2,'hub-1','inc',?3,'2024-01-01')",
        {family, epoch, command_id});
    ASSERT_TRUE(done) << done.error().text();
  }
};

TEST_F(AuthorityGrantsTest, RegistrationMustIdentifyThisInstallation) {
  constexpr const char* kNotLocal = "This registration does not identify the local installation.";
  auto with = [&](const char* key, nlohmann::json value) {
    auto g = registration("active", 1);
    g[key] = std::move(value);
    return g;
  };
  auto without = [&](const char* key) {
    auto g = registration("active", 1);
    g.erase(key);
    return g;
  };
  struct Case {
    const char* name;
    nlohmann::json registration;
    const char* message;
  } cases[] = {
      {"no device", without("replica_id"), "Missing registered device."},
      {"no incarnation", without("incarnation"), "Missing registered incarnation."},
      {"state not text", with("state", 2), "Missing registration state."},
      {"generation 0", with("generation", 0), "Missing registration generation."},
      {"generation 1.5", with("generation", 1.5), "Missing registration generation."},
      {"other company", with("company_id", "co-2"), kNotLocal},
      {"terminal kind", with("kind", "terminal"), kNotLocal},
      {"other authority hub", with("authority_hub_id", "hub-2"), kNotLocal},
      {"unknown state", with("state", "frozen"), kNotLocal},
      {"other device", with("replica_id", "hub-2"), kNotLocal},
      {"other incarnation", with("incarnation", "0f8fad5b-d9cb-469f-a165-70867728950e"), kNotLocal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_refused(apply_installation_grant(store(), c.registration), c.message);
  }
  EXPECT_EQ(stored_grant(), "<none>");
}

TEST_F(AuthorityGrantsTest, GrantRisesWithinItsGeneration) {
  ASSERT_TRUE(apply_installation_grant(store(), registration("active", 2)));
  struct Step {
    const char* state;
    int generation;
    bool accepted;
    const char* stored;
  } steps[] = {
      {"pending", 2, false, "active/2"},
      {"active", 3, false, "active/2"},
      {"active", 2, true, "active/2"},
      {"suspended", 2, true, "suspended/2"},
      {"active", 2, false, "suspended/2"},
      {"retired", 2, true, "retired/2"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.state) + "/" + std::to_string(s.generation));
    auto result = apply_installation_grant(store(), registration(s.state, s.generation));
    if (s.accepted) {
      EXPECT_TRUE(result) << result.error().text();
    } else {
      expect_refused(result, "An old registration response cannot reactivate this installation.");
    }
    EXPECT_EQ(stored_grant(), s.stored);
  }
  EXPECT_EQ(installation_state_rank("pending"), 1);
  EXPECT_EQ(installation_state_rank("whatever"), 4);
}

TEST_F(AuthorityGrantsTest, FencesOfACommand) {
  EXPECT_FALSE(*check_authority_fences(store(), "cmd-1"));
  exec("CREATE TABLE authority_initial_fences(company_id TEXT NOT NULL,operation_family TEXT NOT NULL,"
       "command_id TEXT NOT NULL,enrollment_id TEXT NOT NULL,device_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
       "frozen_at TEXT NOT NULL,PRIMARY KEY(company_id,operation_family),UNIQUE(company_id,command_id));"
       "INSERT INTO authority_initial_fences VALUES('co-1','stock','enroll-1','e','hub-1','i','t')");
  EXPECT_TRUE(*check_authority_fences(store(), "enroll-1"));
  EXPECT_EQ(count("SELECT count(*) FROM authority_freeze_fences"), 0);
  insert_fence("expense", 2, "freeze-1");
  EXPECT_TRUE(*check_authority_fences(store(), "freeze-1"));
  EXPECT_FALSE(*check_authority_fences(store(), "cmd-1"));
}

TEST_F(AuthorityGrantsTest, RestoreNeedsFrozenActiveAuthorities) {
  expect_refused(check_authority_restore(store()), "Authority restore checks require a transaction.");
  insert_authority("auth-1", "stock", kHub, 3);
  ASSERT_TRUE(apply_installation_grant(store(), registration("active", 1)));

  auto in_savepoint = [&] {
    auto guard = SavepointGuard::begin(store());
    auto result = check_authority_restore(store());
    if (result) {
      EXPECT_TRUE(guard->commit());
    }
    return result;
  };
  expect_refused(in_savepoint(), "Freeze and reconcile this hub's operation authority before restoring.");
  insert_fence("stock", 2, "freeze-old");
  expect_refused(in_savepoint(), "Freeze and reconcile this hub's operation authority before restoring.");
  insert_fence("stock", 3, "freeze-now");
  ASSERT_TRUE(in_savepoint());
  EXPECT_EQ(stored_grant(), "<none>");
}

TEST_F(AuthorityGrantsTest, RestoreIgnoresAuthoritiesOfRetiredOrPendingInstallations) {
  insert_authority("auth-1", "stock", kHub, 3);
  for (const char* state : {"pending", "retired"}) {
    SCOPED_TRACE(state);
    ASSERT_TRUE(apply_installation_grant(store(), registration(state, 1)));
    auto guard = SavepointGuard::begin(store());
    EXPECT_TRUE(check_authority_restore(store()));
    ASSERT_TRUE(guard->commit());
  }
}

TEST_F(AuthorityGrantsTest, RestoreRefusedWhileInitialEnrollmentAwaitsRelease) {
  exec("CREATE TABLE authority_initial_fences(company_id TEXT NOT NULL,operation_family TEXT NOT NULL,"
       "command_id TEXT NOT NULL,enrollment_id TEXT NOT NULL,device_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
       "frozen_at TEXT NOT NULL,PRIMARY KEY(company_id,operation_family),UNIQUE(company_id,command_id));"
       "INSERT INTO authority_initial_fences VALUES('co-1','expense','enroll-1','e','hub-1','i','t')");
  auto guard = SavepointGuard::begin(store());
  expect_refused(check_authority_restore(store()), "Initial cloud authority enrollment is awaiting reconciliation.");
}

TEST_F(AuthorityGrantsTest, FreezeProofRefusalsBeforeAnythingIsTouched) {
  expect_refused(prepare_freeze_proof(store(), "cmd-1"), "Verified hub identity required.");
  verify_hub(kHub, /*from_snapshot=*/true);
  expect_refused(prepare_freeze_proof(store(), "cmd-1"),
                 "Only the owning hub can prove its freeze.");
  EXPECT_FALSE(*db().table_exists("authority_freeze_proofs"));
  verify_hub(std::string(201, 'h'));
  expect_refused(prepare_freeze_proof(store(), "cmd-1"), "A valid device identity is required.");
  verify_hub();
  auto guard = SavepointGuard::begin(store());
  expect_refused(prepare_freeze_proof(store(), "cmd-1"),
                 "Prepare freeze proof outside a business transaction.");
}

// The whole freeze of a company-wide authority: execute the freeze command,
// settle the family, prove the freeze, and get the same proof again.
TEST_F(AuthorityGrantsTest, FreezeAndProveAnAuthority) {
  verify_hub();
  std::string own = incarnation();
  insert_authority("auth-1", "stock", kHub, 2);
  nlohmann::json payload = {{"operation_family", "stock"},
                            {"authority_epoch", 2},
                            {"incarnation", own},
                            {"requested_cursor", "5:0"},
                            {"transfer_id", kTransfer}};
  auto freeze = command("freeze-1", 10, payload, "authority.freeze", "stock");
  freeze["authority_epoch"] = 2;
  hold(freeze);
  auto other = command("cmd-2", 11, {{"n", 1}}, "stock.adjust", "stock");
  hold(other);

  auto outstanding = prepare_freeze_proof(store(), "freeze-1");
  ASSERT_FALSE(outstanding);
  EXPECT_TRUE(outstanding.error().is_write_refused(
      "Upload pending work and confirm every command before proving the freeze."))
      << outstanding.error().text();
  // The freeze committed and the family's other command was refused.
  EXPECT_EQ(count("SELECT count(*) FROM authority_freeze_fences WHERE command_id='freeze-1' AND authority_epoch=2"), 1);
  EXPECT_EQ(local_state("cmd-2"), "refused");
  EXPECT_TRUE(*check_authority_fences(store(), "freeze-1"));

  // The cloud takes the upload and confirms; the hub's report covers the scope.
  exec("DELETE FROM pending_mutations; UPDATE cloud_command_inbox SET cloud_acknowledged=1 WHERE id='cmd-2'");
  nlohmann::json resources = nlohmann::json::array();
  auto scope = parse_reconciliation_scope("stock", false);
  for (const auto& name : *scope) resources.push_back(name);
  commit_report({{"manifest_version", 1}, {"replica_incarnation", own}, {"pull_cursor", "5:3"},
                 {"report_sequence", 4}, {"resources", resources}, {"exceptions", nlohmann::json::array()}});

  auto proof = prepare_freeze_proof(store(), "freeze-1");
  ASSERT_TRUE(proof) << proof.error().text();
  EXPECT_EQ((*proof)["incarnation"], own);
  EXPECT_EQ((*proof)["transfer_id"], kTransfer);
  EXPECT_EQ((*proof)["pull_cursor"], "5:3");
  EXPECT_EQ((*proof)["custody_grant"], "grant-1");
  EXPECT_EQ(*prepare_freeze_proof(store(), "freeze-1"), *proof);

  auto changed = db().exec("UPDATE authority_freeze_proofs SET body='{}'");
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.error().message, "Authority freeze proof is immutable");
  auto removed = db().exec("DELETE FROM authority_freeze_proofs");
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error().message, "Authority freeze proof is immutable");

  // Another installation of the same device cannot take the proof over.
  exec("UPDATE cloud_replica_identity SET incarnation='0f8fad5b-d9cb-469f-a165-70867728950e'");
  auto foreign = prepare_freeze_proof(store(), "freeze-1");
  ASSERT_FALSE(foreign);
  EXPECT_TRUE(foreign.error().is_write_refused("Recover the installation which committed this freeze."));
}

}  // namespace
}  // namespace tovra::store
