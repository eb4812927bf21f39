// The row functions of the bridge (save, delete, read, search, lists) on
// workspace files, through the process's workspace thread.
#include "core/bridge/jobs/rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/bridge/workspace_thread.h"
#include "core/store/list_query/instance_registry.h"
#include "testing/temp_dir.h"

namespace tovra::bridge {
namespace {

using nlohmann::json;

std::string error_of(const auto& result) { return result ? std::string("(success)") : result.error().text(); }

json product(const std::string& id, const std::string& name = "") {
  return json{{"id", id},
              {"company_id", "company-1"},
              {"created_at", "2026-01-01T00:00:00.000Z"},
              {"updated_at", "2026-01-01T00:00:00.000Z"},
              {"version", 1},
              {"sku", "SKU-" + id},
              {"name", name.empty() ? "Product " + id : name}};
}

class RowFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = api::open_workspace_store((dir_.path() / "rows.db").string(), "company-1");
    ASSERT_TRUE(opened) << error_of(opened);
    handle_ = *opened;
  }
  void TearDown() override { (void)api::close_workspace_store(handle_); }

  void save(const std::string& table, const json& row, WriteKind kind = WriteKind::business) {
    auto saved = api::save_row(handle_, table, row.dump(), kind);
    ASSERT_TRUE(saved) << error_of(saved);
  }
  json read_all(const std::string& table) {
    auto text = api::read_all(handle_, table);
    EXPECT_TRUE(text) << error_of(text);
    return text ? json::parse(*text) : json();
  }
  std::vector<std::string> ids(const std::string& table) {
    std::vector<std::string> out;
    for (const json& row : read_all(table)) out.push_back(row["id"]);
    return out;
  }
  void exec(const std::string& sql) {
    auto done = run_on_workspace_thread([handle = handle_, sql](WorkspaceRegistry& registry) {
      return registry.find(handle)->store->connection().exec(sql);
    });
    ASSERT_TRUE(done) << done.error().message;
  }

  testing::TempDir dir_;
  std::int64_t handle_ = 0;
};

TEST_F(RowFunctionsTest, SavesInsideATransactionLastOnlyWhenCommitted) {
  auto first = api::begin_transaction(handle_);
  ASSERT_TRUE(first);
  save("products", product("p1"));
  // Reads run on the same connection and see the open transaction's writes.
  EXPECT_EQ(ids("products"), (std::vector<std::string>{"p1"}));
  ASSERT_TRUE(api::rollback_transaction(handle_, *first));
  EXPECT_EQ(read_all("products"), json::array());

  auto second = api::begin_transaction(handle_);
  ASSERT_TRUE(second);
  save("products", product("p1"));
  // A failed write inside the transaction leaves the earlier ones in it.
  EXPECT_EQ(error_of(api::save_row(handle_, "products", R"({"id":"p2","colour":"red"})", WriteKind::business)),
            "products has no column named colour");
  save("products", product("p3"));
  ASSERT_TRUE(api::commit_transaction(handle_, *second));
  EXPECT_EQ(ids("products"), (std::vector<std::string>{"p1", "p3"}));

  // A reopened file still holds the committed rows.
  ASSERT_TRUE(api::close_workspace_store(handle_));
  auto reopened = api::open_workspace_store((dir_.path() / "rows.db").string(), "company-1");
  ASSERT_TRUE(reopened);
  handle_ = *reopened;
  json rows = read_all("products");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["name"], "Product p1");
  EXPECT_EQ(rows[0]["track_inventory"], true);
  EXPECT_EQ(rows[0]["unit_price"], 0.0);
}

TEST_F(RowFunctionsTest, ArgumentsAreRefusedBeforeAnyJob) {
  struct Case {
    const char* what;
    std::string text;
    bool many;
    std::string error;
  } cases[] = {
      {"row is an array", "[]", false, "a row must be a JSON object"},
      {"row is a number", "7", false, "a row must be a JSON object"},
      {"rows is an object", "{}", true, "rows must be a JSON array"},
      {"rows holds a number", R"([{"id":"a"}, 3])", true, "a row must be a JSON object"},
  };
  for (const Case& c : cases) {
    auto result = c.many ? api::save_rows(handle_, "products", c.text, WriteKind::business)
                         : api::save_row(handle_, "products", c.text, WriteKind::business);
    EXPECT_EQ(error_of(result), c.error) << c.what;
  }
  // A syntax error carries the parser's text.
  EXPECT_NE(error_of(api::save_row(handle_, "products", "{\"id\":", WriteKind::business)), "(success)");
  // A handle that is not open is checked after the arguments parse.
  EXPECT_EQ(error_of(api::save_row(987654, "products", "{}", WriteKind::business)), "workspace 987654 is not open");
  EXPECT_EQ(read_all("products"), json::array());
}

TEST_F(RowFunctionsTest, TableNamesComeOnlyFromTheSchema) {
  const std::string injected = "products\" (id) VALUES ('x'); DROP TABLE products; --";
  for (const std::string& table : {std::string("Products"), std::string("products "), injected,
                                   std::string("sqlite_master"), std::string("")}) {
    const std::string refusal = "no table named " + table + " in the workspace schema";
    EXPECT_EQ(error_of(api::save_row(handle_, table, product("p1").dump(), WriteKind::business)), refusal);
    EXPECT_EQ(error_of(api::save_rows(handle_, table, "[]", WriteKind::business)), "(success)")
        << "an empty list saves nothing";
    EXPECT_EQ(error_of(api::delete_row(handle_, table, "p1", "2026-01-02T00:00:00.000Z", WriteKind::business)),
              refusal);
    EXPECT_EQ(error_of(api::read_all(handle_, table)), refusal);
    EXPECT_EQ(error_of(api::read_by_id(handle_, table, "p1")), refusal);
  }
  // Column names of a row are checked too, and values are bound as values.
  EXPECT_EQ(error_of(api::save_row(handle_, "products", R"({"id":"p1","name\" = 'x' --":"y"})", WriteKind::business)),
            "products has no column named name\" = 'x' --");
  save("products", product("p1", "'); DROP TABLE products; --"));
  EXPECT_EQ(read_all("products")[0]["name"], "'); DROP TABLE products; --");
}

TEST_F(RowFunctionsTest, SaveRowsIsAllOrNothing) {
  json rows = json::array({product("a"), product("b"), product("c")});
  rows[1]["company_id"] = "company-2";
  EXPECT_EQ(error_of(api::save_rows(handle_, "products", rows.dump(), WriteKind::business)),
            "Row belongs to another business.");
  EXPECT_EQ(read_all("products"), json::array());

  rows[1]["company_id"] = "company-1";
  ASSERT_TRUE(api::save_rows(handle_, "products", rows.dump(), WriteKind::business));
  EXPECT_EQ(ids("products"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RowFunctionsTest, DeleteMarksTheRowAndRaisesItsVersion) {
  save("products", product("p1"));
  const std::string first_time = "2026-02-01T10:00:00.000Z";
  const std::string second_time = "2026-02-02T10:00:00.000Z";
  auto deleted = api::delete_row(handle_, "products", "p1", first_time, WriteKind::business);
  ASSERT_TRUE(deleted) << error_of(deleted);
  EXPECT_TRUE(*deleted);
  EXPECT_EQ(read_all("products"), json::array()) << "deleted rows are not live";

  auto again = api::delete_row(handle_, "products", "p1", second_time, WriteKind::business);
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again);
  auto row = api::read_by_id(handle_, "products", "p1");
  ASSERT_TRUE(row && *row);
  json stored = json::parse(**row);
  EXPECT_EQ(stored["version"], 3);
  EXPECT_EQ(stored["deleted_at"], second_time);
  EXPECT_EQ(stored["updated_at"], second_time);
  EXPECT_EQ(stored["name"], "Product p1") << "a deleted row keeps its data";

  auto missing = api::delete_row(handle_, "products", "nope", first_time, WriteKind::business);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  EXPECT_EQ(error_of(api::delete_row(handle_, "products", "p1", " ", WriteKind::business)),
            "a deletion needs the time it was made");
}

TEST_F(RowFunctionsTest, DeleteVersionAtTheEdges) {
  struct Case {
    const char* stored;
    std::int64_t next;
  } cases[] = {{"-4", 1}, {"'seven'", 1}, {"2.5", 1}, {"0", 1}, {"9223372036854775807", INT64_MAX}};
  for (const Case& c : cases) {
    save("products", product("p1"));
    exec(std::string("UPDATE products SET version = ") + c.stored + " WHERE id = 'p1'");
    ASSERT_TRUE(api::delete_row(handle_, "products", "p1", "2026-02-01T10:00:00.000Z", WriteKind::business));
    EXPECT_EQ(json::parse(**api::read_by_id(handle_, "products", "p1"))["version"], c.next) << c.stored;
  }
}

TEST_F(RowFunctionsTest, ReadByIdIsByIdAlone) {
  save("products", product("live"));
  ASSERT_TRUE(api::delete_row(handle_, "products", "live", "2026-02-01T10:00:00.000Z", WriteKind::business));
  exec("INSERT INTO products (id, company_id, created_at, updated_at, sku, name) "
       "VALUES ('other', 'company-2', 't', 't', 'O', 'Other')");

  auto deleted = api::read_by_id(handle_, "products", "live");
  ASSERT_TRUE(deleted && *deleted);
  EXPECT_EQ(json::parse(**deleted)["deleted_at"], "2026-02-01T10:00:00.000Z");
  auto other = api::read_by_id(handle_, "products", "other");
  ASSERT_TRUE(other && *other);
  EXPECT_EQ(json::parse(**other)["company_id"], "company-2");
  auto unknown = api::read_by_id(handle_, "products", "unknown");
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->has_value());
  EXPECT_EQ(read_all("products"), json::array()) << "another company's rows are never live here";
}

TEST_F(RowFunctionsTest, PartialRowsKeepTheStoredFields) {
  json order{{"id", "so-1"},       {"company_id", "company-1"}, {"created_at", "t"},
             {"updated_at", "t"},  {"number", "SO-0001"},      {"date", "2026-01-01"},
             {"customer_id", "c1"}, {"customer", "Asha"},       {"remarks", "ring first"}};
  save("sales_orders", order);
  save("sales_orders", json{{"id", "so-1"}, {"customer", "Asha M."}, {"updated_at", "t2"}});
  json stored = json::parse(**api::read_by_id(handle_, "sales_orders", "so-1"));
  EXPECT_EQ(stored["customer"], "Asha M.");
  EXPECT_EQ(stored["remarks"], "ring first");
  EXPECT_EQ(stored["number"], "SO-0001");
}

TEST_F(RowFunctionsTest, BusinessWritesToAnEnrolledDocumentGoThroughTheDocument) {
  save("sales_orders", json{{"id", "so-1"}, {"company_id", "company-1"}, {"created_at", "t"}, {"updated_at", "t"},
                            {"number", "SO-0001"}, {"date", "2026-01-01"}, {"customer_id", "c1"},
                            {"customer", "Asha"}, {"total", 10.0}});
  exec("CREATE TABLE IF NOT EXISTS sync_document_nodes(company_id TEXT NOT NULL,table_name TEXT NOT NULL,"
       "record_id TEXT NOT NULL,operation_id TEXT NOT NULL,parent_id TEXT,snapshot TEXT NOT NULL,"
       "command_id TEXT NOT NULL,accepted INTEGER NOT NULL,active INTEGER NOT NULL DEFAULT 1,actor TEXT NOT NULL,"
       "custody_hub TEXT,error TEXT,PRIMARY KEY(company_id,table_name,record_id,operation_id));"
       "INSERT INTO sync_document_nodes (company_id, table_name, record_id, operation_id, parent_id, snapshot, "
       "command_id, accepted, active, actor) VALUES ('company-1','sales_orders','so-1','op-1',NULL,'{}','c',1,1,'a')");
  const std::string changed_total = R"({"id":"so-1","total":12.5})";
  EXPECT_EQ(error_of(api::save_row(handle_, "sales_orders", changed_total, WriteKind::business)),
            "SYNC_DOCUMENT_RESOLUTION_REQUIRED");
  save("sales_orders", json{{"id", "so-1"}, {"status", "closed"}});
  // The header's deletion time is not governed; the device's own writes are
  // not business writes.
  ASSERT_TRUE(api::delete_row(handle_, "sales_orders", "so-1", "2026-02-01T00:00:00.000Z", WriteKind::business));
  ASSERT_TRUE(api::save_row(handle_, "sales_orders", changed_total, WriteKind::localCredential));
  EXPECT_EQ(json::parse(**api::read_by_id(handle_, "sales_orders", "so-1"))["total"], 12.5);
}

TEST_F(RowFunctionsTest, LocalCredentialWritesAreStoredWithoutTheAppsChecks) {
  // A new stock adjustment without a reason is refused for the app's business
  // writes only.
  json movement{{"id", "m1"},       {"company_id", "company-1"}, {"created_at", "t"}, {"updated_at", "t"},
                {"number", "SM-1"}, {"date", "2026-01-01"},     {"product_id", "p"}, {"product", "P"},
                {"type", "adjustment"}, {"qty", 2},             {"location_id", "l"}, {"location", "L"},
                {"unit_cost", 0},   {"note", ""},               {"reason_code", ""}};
  EXPECT_EQ(error_of(api::save_row(handle_, "stock_movements", movement.dump(), WriteKind::business)),
            "Pick a reason for this stock adjustment.");
  save("stock_movements", movement, WriteKind::localCredential);
  EXPECT_EQ(ids("stock_movements"), (std::vector<std::string>{"m1"}));
  // Records of the guided workflows are not written directly by the app.
  EXPECT_EQ(error_of(api::save_row(handle_, "purchase_requisitions", R"({"id":"r1"})", WriteKind::business)),
            "Use the stock report or requisition action to change this record.");
}

TEST_F(RowFunctionsTest, TablesOnlyTheCoreWritesAreRefusedByTheRowCalls) {
  // The descriptor says which tables these are; every write call is refused
  // for them, whatever the write kind, and reads of the core's own state too.
  const json planted{
      {"id", "planted"}, {"company_id", "company-1"}, {"created_at", "t"}, {"updated_at", "t"}};
  std::size_t restricted = 0;
  for (const store::TableDescriptor& table : store::business_tables()) {
    if (table.row_calls == store::RowCallAccess::ReadWrite) continue;
    ++restricted;
    const std::string name(table.name);
    const std::string refused_write = error_of(check_row_call(name, RowCallUse::Write));
    EXPECT_NE(refused_write, "(success)") << name;
    for (WriteKind kind : {WriteKind::business, WriteKind::localCredential}) {
      EXPECT_EQ(error_of(api::save_row(handle_, name, planted.dump(), kind)), refused_write) << name;
      EXPECT_EQ(error_of(api::save_rows(handle_, name, json::array({planted}).dump(), kind)), refused_write)
          << name;
      EXPECT_EQ(error_of(api::delete_row(handle_, name, "planted", "t", kind)), refused_write) << name;
    }
    auto planted_rows = run_on_workspace_thread([handle = handle_, name](WorkspaceRegistry& registry) {
      return registry.find(handle)->store->connection().query_int64("SELECT count(*) FROM \"" + name +
                                                                    "\" WHERE id = 'planted'");
    });
    EXPECT_EQ(planted_rows.value_or(-1), 0) << name;

    if (table.row_calls == store::RowCallAccess::ReadOnly) {
      EXPECT_EQ(read_all(name), json::array()) << name;
      EXPECT_EQ(error_of(api::read_by_id(handle_, name, "planted")), "(success)") << name;
    } else {
      const std::string refused_read = error_of(check_row_call(name, RowCallUse::Read));
      EXPECT_NE(refused_read, "(success)") << name;
      EXPECT_EQ(error_of(api::read_all(handle_, name)), refused_read) << name;
      EXPECT_EQ(error_of(api::read_by_id(handle_, name, "planted")), refused_read) << name;
    }
  }
  EXPECT_GT(restricted, 0u);
  EXPECT_EQ(
      error_of(check_row_call("pending_mutations", RowCallUse::Read)),
      "pending_mutations holds the workspace's own records: its rows cannot be read, saved or deleted by "
      "table name");
  EXPECT_EQ(
      error_of(check_row_call("approval_policies", RowCallUse::Write)),
      "approval_policies is written only by the workspace itself: its rows can be read, but not saved or "
      "deleted");
  // The app's own tables pass; tables outside the descriptor, such as the
  // sync journals, never bind.
  EXPECT_EQ(error_of(check_row_call("products", RowCallUse::Write)), "(success)");
  EXPECT_EQ(error_of(api::read_all(handle_, "sync_document_nodes")),
            "no table named sync_document_nodes in the workspace schema");
}

TEST_F(RowFunctionsTest, ALanTerminalWritesOnlyItsOwnTablesForBusiness) {
  auto settings = [](const std::string& id) {
    return json{{"id", id}, {"company_id", "company-1"}, {"created_at", "t"}, {"updated_at", "t"},
                {"company_name", "Duka"}};
  };
  save("company_settings", settings("s1"));
  save("invoices", json{{"id", "so-1-inv"}, {"company_id", "company-1"}, {"created_at", "t"}, {"updated_at", "t"},
                        {"number", "INV-1"}, {"date", "2026-01-01"}, {"customer_id", "c1"}, {"customer", "Asha"},
                        {"total", 10}, {"paid", 0}, {"sales_order_id", "so-1"}});
  ASSERT_TRUE(api::set_write_wiring(handle_, true));

  const std::string managed = "LAN_HUB_MANAGED: company_settings is managed on the main device.";
  EXPECT_EQ(error_of(api::save_row(handle_, "company_settings", settings("s2").dump(), WriteKind::business)),
            managed);
  EXPECT_EQ(error_of(api::save_rows(handle_, "purchase_orders", R"([{"id":"po-1"}])", WriteKind::business)),
            "LAN_HUB_MANAGED: purchase_orders is managed on the main device.");
  EXPECT_EQ(error_of(api::delete_row(handle_, "company_settings", "s1", "2026-02-01T00:00:00.000Z",
                                     WriteKind::business)),
            managed);
  // Nothing to delete answers false before the table rule is met.
  auto absent =
      api::delete_row(handle_, "company_settings", "none", "2026-02-01T00:00:00.000Z", WriteKind::business);
  ASSERT_TRUE(absent) << error_of(absent);
  EXPECT_FALSE(*absent);
  // A terminal never deletes an invoice.
  EXPECT_EQ(error_of(api::delete_row(handle_, "invoices", "so-1-inv", "2026-02-01T00:00:00.000Z",
                                     WriteKind::business)),
            "LAN_HUB_MANAGED: invoices other than a till's own credit sale's are managed on the main device.");
  EXPECT_EQ(ids("company_settings"), (std::vector<std::string>{"s1"}));
  EXPECT_EQ(ids("invoices"), (std::vector<std::string>{"so-1-inv"}));

  // The device's own writes are not the hub's to manage.
  save("company_settings", settings("s2"), WriteKind::localCredential);
  EXPECT_EQ(ids("company_settings"), (std::vector<std::string>{"s1", "s2"}));
  save("products", product("p1"));

  ASSERT_TRUE(api::set_write_wiring(handle_, false));
  save("company_settings", settings("s3"));
}

TEST_F(RowFunctionsTest, SearchFindsRecordsOfTheKind) {
  save("products", product("p1", "Blue Mug"));
  save("products", product("p2", "Red Plate"));
  save("customers", json{{"id", "c1"}, {"company_id", "company-1"}, {"created_at", "t"}, {"updated_at", "t"},
                         {"name", "Mug Collectors Ltd"}});
  struct Case {
    std::string kind;
    std::string query;
    std::vector<std::string> ids;
  } cases[] = {
      {"product", "mug", {"p1"}},
      {"product", "  PLATE ", {"p2"}},
      {"product", "ue mu", {"p1"}},
      {"customer", "mug", {"c1"}},
      {"supplier", "mug", {}},
      {"product", "   ", {}},
      {"product", "\"mug\" OR *", {}},
      {"product", "%", {}},
  };
  for (const Case& c : cases) {
    auto found = api::search_workspace(handle_, c.kind, c.query);
    ASSERT_TRUE(found) << error_of(found);
    std::sort(found->begin(), found->end());
    EXPECT_EQ(*found, c.ids) << c.kind << " / " << c.query;
  }
}

TEST_F(RowFunctionsTest, SellableProducts) {
  save("products", product("p1"));
  json hidden = product("p2");
  hidden["sell_at_pos"] = false;
  save("products", hidden);
  auto text = api::sellable_products(handle_);
  ASSERT_TRUE(text) << error_of(text);
  json rows = json::parse(*text);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "p1");
}

TEST_F(RowFunctionsTest, ListQueriesAndStaleTokens) {
  for (int i = 1; i <= 3; ++i) {
    save("sales_orders", json{{"id", "so-" + std::to_string(i)}, {"company_id", "company-1"}, {"created_at", "t"},
                              {"updated_at", "t"}, {"number", "SO-000" + std::to_string(i)},
                              {"date", "2026-01-01"}, {"customer_id", "c1"}, {"customer", "Asha"}});
  }
  const std::string instance = "orders-list-" + std::to_string(handle_);
  auto request = [&](int token) {
    return json{{"list", "sales_orders"}, {"instance", instance}, {"token", token}, {"page", {{"size", 2}}}}.dump();
  };
  auto newer = api::query_list(handle_, request(5));
  ASSERT_TRUE(newer) << error_of(newer);
  json page = json::parse(*newer);
  EXPECT_FALSE(page.contains("stale")) << *newer;
  EXPECT_EQ(page["rows"].size(), 2u) << *newer;

  auto older = api::query_list(handle_, request(4));
  ASSERT_TRUE(older) << error_of(older);
  EXPECT_EQ(*older, R"({"stale":true,"token":4})");

  // Once the instance is forgotten its tokens start again.
  api::forget_list_instance(handle_, instance);
  auto fresh = api::query_list(handle_, request(1));
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(json::parse(*fresh).contains("stale"));

  EXPECT_NE(error_of(api::query_list(handle_, "{not json")), "(success)");
  EXPECT_NE(error_of(api::query_list(handle_, R"({"list":"no-such-list"})")), "(success)");
  EXPECT_EQ(error_of(api::query_list(987654, R"({"list":"sales_orders"})")), "workspace 987654 is not open");
}

TEST_F(RowFunctionsTest, EveryFunctionRefusesAHandleThatIsNotOpen) {
  // The list instances named while the workspace was open go with it.
  const auto list_handle = static_cast<std::uint64_t>(handle_);
  const std::string named = R"({"list":"sales_orders","instance":"orders","token":1})";
  ASSERT_TRUE(api::query_list(handle_, named));
  EXPECT_EQ(store::list_query::list_instance_registry().instance_count(list_handle), 1u);
  ASSERT_TRUE(api::close_workspace_store(handle_));
  EXPECT_EQ(store::list_query::list_instance_registry().instance_count(list_handle), 0u);
  const std::string closed = "workspace " + std::to_string(handle_) + " is not open";
  EXPECT_EQ(error_of(api::query_list(handle_, named)), closed);
  EXPECT_EQ(store::list_query::list_instance_registry().instance_count(list_handle), 0u);
  EXPECT_EQ(error_of(api::save_row(handle_, "products", "{}", WriteKind::business)), closed);
  EXPECT_EQ(error_of(api::save_rows(handle_, "products", "[]", WriteKind::localCredential)), closed);
  EXPECT_EQ(error_of(api::delete_row(handle_, "products", "p", "t", WriteKind::business)), closed);
  EXPECT_EQ(error_of(api::read_all(handle_, "products")), closed);
  EXPECT_EQ(error_of(api::read_by_id(handle_, "products", "p")), closed);
  EXPECT_EQ(error_of(api::search_workspace(handle_, "product", "x")), closed);
  EXPECT_EQ(error_of(api::sellable_products(handle_)), closed);
  EXPECT_EQ(error_of(api::query_list(handle_, R"({"list":"sales_orders"})")), closed);
  auto reopened = api::open_workspace_store((dir_.path() / "rows.db").string(), "company-1");
  ASSERT_TRUE(reopened);
  handle_ = *reopened;
}

}  // namespace
}  // namespace tovra::bridge
