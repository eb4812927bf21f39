#pragma once
// Test support for the cloud command inbox and authority command tests: the
// authority workspace of core/store/authority_test_fixture.h with builders of
// well-formed cloud commands and custody answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/domain/authority/operation_authority.h"
#include "core/store/authority_test_fixture.h"
#include "core/store/digest.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/sync/application_reports.h"
#include "core/sync/application_state.h"
#include "core/sync/cloud_commands.h"

namespace tovra::store::test {

class CommandStoreTest : public AuthorityStoreTest {
 protected:
  std::string incarnation(const std::string& device = kHub) {
    auto value = cloud_replica_incarnation(store(), device);
    if (!value) throw std::runtime_error(value.error().text());
    return *value;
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
};

}  // namespace tovra::store::test
