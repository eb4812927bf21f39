// The authority schema upkeep of every store open: floors, freeze fences and
// the runtime guard triggers.
#include "core/store/authority_schema.h"

#include <gtest/gtest.h>

#include "core/store/authority_test_fixture.h"
#include "core/store/functions.h"

namespace tovra::store {
namespace {

using test::AuthorityStoreTest;
using test::kCompany;
using test::kHub;

class AuthoritySchemaTest : public AuthorityStoreTest {
 protected:
  void reopen() {
    store_.reset();
    store_.emplace(open_store());
  }
  std::int64_t triggers(const std::string& prefix) {
    return count("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name LIKE '" + prefix + "%'");
  }
};

TEST_F(AuthoritySchemaTest, WorkspaceWithoutAuthoritiesGetsNoFloorsOrGuards) {
  EXPECT_FALSE(*db().table_exists("authority_enrollment_floors"));
  EXPECT_EQ(triggers("authority_"), 0);
}

TEST_F(AuthoritySchemaTest, OpenBackfillsCompanyWideFloorAndRuntimeGuards) {
  insert_authority("auth-1", "stock", kHub, 4, "", false, "inc-1");
  reopen();
  auto stmt = *db().prepare(
      "SELECT company_id,operation_family,scope_location_id,authority,authority_epoch,authority_incarnation "
      "FROM authority_enrollment_floors");
  ASSERT_TRUE(*stmt.step());
  EXPECT_EQ(stmt.column_text(0), kCompany);
  EXPECT_EQ(stmt.column_text(1), "stock");
  EXPECT_EQ(stmt.column_text(2), "");
  EXPECT_EQ(stmt.column_text(3), kHub);
  EXPECT_EQ(stmt.column_int64(4), 4);
  EXPECT_EQ(stmt.column_text(5), "inc-1");
  EXPECT_FALSE(*stmt.step());
  EXPECT_EQ(triggers("authority_runtime_"), 63);
  EXPECT_EQ(triggers("authority_scope_runtime_"), 0);
  // This build's connection still writes guarded tables.
  exec("UPDATE operation_authorities SET version=2");
}

TEST_F(AuthoritySchemaTest, ScopedAuthorityInstallsBothGuardSets) {
  insert_authority("auth-1", "stock", kHub, 2, "loc-7");
  reopen();
  EXPECT_EQ(triggers("authority_runtime_"), 63);
  EXPECT_EQ(triggers("authority_scope_runtime_"), 63);
  EXPECT_EQ(count("SELECT count(*) FROM authority_enrollment_floors WHERE scope_location_id='loc-7'"), 1);
}

// A connection whose guard function reports another version (an older or
// foreign build) can no longer write a guarded table.
TEST_F(AuthoritySchemaTest, GuardTriggersRefuseOtherBuilds) {
  insert_authority("auth-1", "stock", kHub, 1, "loc-1");
  reopen();
  struct Case {
    const char* function;
    const char* message;
  } cases[] = {
      {"tovra_authority_guard_version", "Update Tovra to post in this enrolled workspace"},
      {"tovra_authority_scope_guard_version", "Update Tovra to post in a workspace with per-location authority"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    auto other = Connection::open((dir_.path() / "workspace.sqlite").string());
    ASSERT_TRUE(other);
    ASSERT_TRUE(register_guard_version_functions(*other));
    sqlite3_create_function(
        other->handle(), c.function, 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 2); }, nullptr, nullptr);
    auto refused = other->exec("UPDATE operation_authorities SET version=version+1");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, c.message);
  }
}

// The guard functions are innocuous, so the guards work even on a
// connection that does not trust the schema: this build's writes pass, and
// another build's are still refused.
TEST_F(AuthoritySchemaTest, GuardsRunWhereTheSchemaIsNotTrusted) {
  insert_authority("auth-1", "stock", kHub, 1, "loc-1");
  reopen();
  ASSERT_TRUE(create_initial_enrollment_triggers(db()));
  auto distrust = [](Connection& c) {
    ASSERT_EQ(sqlite3_db_config(c.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr), SQLITE_OK);
  };
  distrust(db());
  exec("UPDATE operation_authorities SET version=version+1");

  auto other = Connection::open((dir_.path() / "workspace.sqlite").string());
  ASSERT_TRUE(other);
  distrust(*other);
  ASSERT_TRUE(register_guard_version_functions(*other));
  sqlite3_create_function(
      other->handle(), "tovra_initial_enrollment_guard_version", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
      [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 2); }, nullptr, nullptr);
  auto refused = other->exec("UPDATE operation_authorities SET version=version+1");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "Update Tovra to reconcile initial authority enrollment");
}

TEST_F(AuthoritySchemaTest, FloorOnlyRises) {
  struct Step {
    const char* authority;
    std::int64_t epoch;
    std::optional<std::string> incarnation;
    const char* stored_authority;
    std::int64_t stored_epoch;
    const char* stored_incarnation;  // "" for NULL
  } steps[] = {
      {"hub-a", 5, std::nullopt, "hub-a", 5, ""},
      {"hub-a", 3, "inc-3", "hub-a", 5, ""},        // lower epoch: unchanged
      {"hub-b", 5, "inc-b", "hub-a", 5, ""},        // other authority, same epoch: unchanged
      {"hub-a", 5, "inc-a", "hub-a", 5, "inc-a"},   // fills the missing incarnation
      {"hub-a", 5, "inc-z", "hub-a", 5, "inc-a"},   // never replaces a stored one
      {"hub-b", 6, std::nullopt, "hub-b", 6, ""},   // higher epoch wins
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.authority) + " " + std::to_string(s.epoch));
    ASSERT_TRUE(upsert_enrollment_floor(db(), kCompany, "expense", std::nullopt, s.authority, s.epoch, s.incarnation));
    auto stmt = *db().prepare(
        "SELECT authority,authority_epoch,COALESCE(authority_incarnation,'') FROM authority_enrollment_floors");
    ASSERT_TRUE(*stmt.step());
    EXPECT_EQ(stmt.column_text(0), s.stored_authority);
    EXPECT_EQ(stmt.column_int64(1), s.stored_epoch);
    EXPECT_EQ(stmt.column_text(2), s.stored_incarnation);
  }
  auto zero = upsert_enrollment_floor(db(), kCompany, "stock", std::string(""), "hub-a", 0, std::nullopt);
  EXPECT_FALSE(zero);
}

TEST_F(AuthoritySchemaTest, OpenBringsEarlierTablesForward) {
  exec("CREATE TABLE authority_enrollment_floors(company_id TEXT NOT NULL,operation_family TEXT NOT NULL,"
       "authority TEXT NOT NULL,authority_epoch INTEGER NOT NULL,PRIMARY KEY(company_id,operation_family));"
       "INSERT INTO authority_enrollment_floors VALUES('co-1','stock','hub-a',3);"
       "CREATE TABLE authority_freeze_fences(company_id TEXT NOT NULL,operation_family TEXT NOT NULL,"
       "authority_epoch INTEGER NOT NULL,device_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
       "command_id TEXT NOT NULL,frozen_at TEXT NOT NULL,PRIMARY KEY(company_id,operation_family,authority_epoch));"
       "INSERT INTO authority_freeze_fences VALUES('co-1','stock',3,'hub-a','inc','cmd-1','2024-01-01T00:00:00Z')");
  reopen();
  EXPECT_TRUE(*db().column_exists("authority_enrollment_floors", "authority_incarnation"));
  EXPECT_EQ(count("SELECT count(*) FROM authority_enrollment_floors WHERE scope_location_id='' AND "
                  "authority='hub-a' AND authority_epoch=3 AND authority_incarnation IS NULL"),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM authority_freeze_fences WHERE scope_location_id='' AND command_id='cmd-1'"),
            1);
  EXPECT_FALSE(*db().table_exists("authority_enrollment_floors_unscoped"));
  EXPECT_FALSE(db().in_transaction());
}

TEST_F(AuthoritySchemaTest, FailedBackfillLeavesNothingBehind) {
  // An epoch of 0 breaks the floor's CHECK: the backfill's own transaction
  // rolls back and the schema check reports the error.
  insert_authority("auth-1", "stock", kHub, 1);
  insert_authority("auth-2", "expense", kHub, 0);
  auto result = maintain_authority_schema(db());
  ASSERT_FALSE(result);
  EXPECT_FALSE(db().in_transaction());
  EXPECT_FALSE(*db().table_exists("authority_enrollment_floors"));
  EXPECT_EQ(triggers("authority_runtime_"), 0);
}

}  // namespace
}  // namespace tovra::store
