#pragma once
// Test support for the operation authority tests: a real workspace file in a
// temporary folder, and a writer of authority rows. The cloud command
// builders are core/sync/authority_test_fixture.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store::test {

inline constexpr const char* kCompany = "co-1";
inline constexpr const char* kHub = "hub-1";

class AuthorityStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store_.emplace(open_store()); }

  Store open_store() {
    auto connection = store_open((dir_.path() / "workspace.sqlite").string());
    if (!connection) throw std::runtime_error(connection.error().text());
    return store_new(std::move(*connection), kCompany);
  }

  // Starts again from a new, empty workspace file; its log files go with it.
  void reset_workspace() {
    store_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(dir_.path() / (std::string("workspace.sqlite") + suffix));
    }
    store_.emplace(open_store());
  }

  Store& store() { return *store_; }
  Connection& db() { return store_->connection(); }

  void verify_hub(const std::string& hub = kHub, bool from_snapshot = false) {
    ASSERT_TRUE(store_set_authority_identity(store(), hub, from_snapshot));
  }

  std::int64_t count(const std::string& sql) {
    auto value = db().query_int64(sql);
    if (!value) throw std::runtime_error(value.error().text());
    return *value;
  }

  void exec(const std::string& sql) {
    auto done = db().exec(sql);
    ASSERT_TRUE(done) << done.error().text();
  }

  void insert_authority(const std::string& id, const std::string& family, const std::string& authority,
                        std::int64_t epoch, const std::string& scope = "", bool deleted = false,
                        const std::string& authority_incarnation = "") {
    auto done = db().execute(
        "INSERT INTO operation_authorities(id,company_id,created_at,updated_at,version,deleted_at,"
        "operation_family,authority,authority_epoch,state,authority_incarnation,scope_location_id) "
        "VALUES(?1,?2,'2024-01-01T00:00:00Z','2024-01-01T00:00:00Z',1,?3,?4,?5,?6,'active',?7,?8)",
        {id, std::string(kCompany), deleted ? SqlValue(std::string("2024-02-01T00:00:00Z")) : SqlValue(nullptr),
         family, authority, epoch,
         authority_incarnation.empty() ? SqlValue(nullptr) : SqlValue(authority_incarnation),
         scope.empty() ? SqlValue(nullptr) : SqlValue(scope)});
    ASSERT_TRUE(done) << done.error().text();
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

}  // namespace tovra::store::test
