#pragma once
// Test support for the cloud command inbox and operation authority tests: a
// real workspace file in a temporary folder, and builders of well-formed
// cloud commands, custody answers and authority rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>

#include "core/store/application_reports.h"
#include "core/store/application_state.h"
#include "core/store/cloud_commands.h"
#include "core/store/digest.h"
#include "core/store/json_text.h"
#include "core/store/operation_authority.h"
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

  // Starts again from a new, empty workspace file.
  void reset_workspace() {
    store_.reset();
    std::filesystem::remove(dir_.path() / "workspace.sqlite");
    store_.emplace(open_store());
  }

  Store& store() { return *store_; }
  Connection& db() { return store_->connection(); }

  void verify_hub(const std::string& hub = kHub, bool from_snapshot = false) {
    ASSERT_TRUE(store_set_authority_identity(store(), hub, from_snapshot));
  }

  std::string incarnation(const std::string& device = kHub) {
    auto value = cloud_replica_incarnation(store(), device);
    if (!value) throw std::runtime_error(value.error().text());
    return *value;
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

  // A command whose payload matches its hash.
  static nlohmann::json command(const std::string& id, std::int64_t sequence, nlohmann::json payload = {{"n", 1}},
                                const std::string& type = "stock.adjust", const std::string& family = "stock",
                                const std::string& device = kHub) {
    std::string wire = payload.dump();
    return {
        {"id", id},
        {"company_id", kCompany},
        {"target_device_id", device},
        {"hub_sequence", sequence},
        {"authority_epoch", 1},
        {"depends_on", nlohmann::json::array()},
        {"payload_json", payload},
        {"payload_wire", wire},
        {"payload_hash", sha256_hex(wire)},
        {"type", type},
        {"operation_family", family},
        {"actor_user_id", "user-1"},
        {"expires_at", "2999-01-01T00:00:00Z"},
    };
  }

  // The cloud's answer about `cmd` in `state`, granted to this hub.
  nlohmann::json answer(nlohmann::json cmd, const std::string& state, const std::string& grant = "grant-1") {
    cmd["state"] = state;
    if (!grant.empty()) {
      cmd["custody_grant"] = grant;
      cmd["custody_incarnation"] = incarnation();
    }
    return cmd;
  }

  // Files the command and has the cloud grant custody of it.
  void hold(const nlohmann::json& cmd) {
    auto done = require_replica_incarnation(store(), kHub, incarnation(), answer(cmd, "in_custody"));
    ASSERT_TRUE(done) << done.error().text();
  }

  std::string local_state(const std::string& id) {
    auto record = load_cloud_command(store(), id);
    if (!record || !*record) return "<none>";
    return (*record)->local_state;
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

  // Stores `report` as this hub's report, acknowledged by the cloud.
  void commit_report(nlohmann::json report) {
    ASSERT_TRUE(ensure_application_report_tables(store()));
    report["kind"] = "hub";
    auto done = db().execute(
        "INSERT OR REPLACE INTO application_acknowledgements(company_id,replica_id,incarnation,sequence,body,"
        "acknowledged) VALUES(?1,?2,?3,1,?4,1)",
        {std::string(kCompany), std::string(kHub), incarnation(), canonical_json(report)});
    ASSERT_TRUE(done) << done.error().text();
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

}  // namespace tovra::store::test
