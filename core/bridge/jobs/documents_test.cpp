// Document lines and document numbers through the bridge functions, for each
// kind of document, on a workspace file.
#include "core/bridge/jobs/documents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/bridge/workspace_thread.h"
#include "core/store/pending_mutations.h"
#include "testing/temp_dir.h"

namespace tovra::bridge {
namespace {

using nlohmann::json;

std::string error_of(const auto& result) { return result ? std::string("(success)") : result.error().text(); }

struct KindTables {
  DocumentKind kind;
  std::string header;
  std::string lines;
  std::string parent;
};

const KindTables kKinds[] = {
    {DocumentKind::salesOrder, "sales_orders", "sales_order_lines", "sales_order_id"},
    {DocumentKind::purchaseOrder, "purchase_orders", "purchase_order_lines", "purchase_order_id"},
    {DocumentKind::salesQuote, "sales_quotes", "sales_quote_lines", "sales_quote_id"},
};

class DocumentFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = api::open_workspace_store((dir_.path() / "documents.db").string(), "company-1");
    ASSERT_TRUE(opened) << error_of(opened);
    handle_ = *opened;
  }
  void TearDown() override { (void)api::close_workspace_store(handle_); }

  // Rows written straight into the file: the documents' own columns vary, so
  // every NOT NULL column without a default gets a value.
  void exec(const std::string& sql) {
    auto done = run_on_workspace_thread([handle = handle_, sql](WorkspaceRegistry& registry) {
      return registry.find(handle)->store->connection().exec(sql);
    });
    ASSERT_TRUE(done) << done.error().message << "\n" << sql;
  }
  void insert(const std::string& table, const json& values) {
    auto done = run_on_workspace_thread([handle = handle_, table, values](WorkspaceRegistry& registry) {
      store::Store& s = *registry.find(handle)->store;
      const store::TableDescriptor* descriptor = store::schema_table_by_name(table);
      json row = values;
      for (const store::ColumnDescriptor& column : descriptor->columns) {
        if (row.contains(std::string(column.name)) || column.nullable || column.default_value) continue;
        row[std::string(column.name)] = column.sql_type == "TEXT" ? json("x") : json(0);
      }
      return store::store_save_row_checked(*store::bind_schema_table(s, table), row);
    });
    ASSERT_TRUE(done) << done.error().text();
  }
  json lines(DocumentKind kind, const std::string& id) {
    auto text = api::document_lines(handle_, kind, id);
    EXPECT_TRUE(text) << error_of(text);
    return text ? json::parse(*text) : json();
  }

  testing::TempDir dir_;
  std::int64_t handle_ = 0;
};

TEST_F(DocumentFunctionsTest, LinesOfEachKindAreTheLiveLinesInLineOrder) {
  for (const KindTables& k : kKinds) {
    const std::string doc = k.header + "-1";
    insert(k.lines, {{"id", k.lines + "-c"}, {"company_id", "company-1"}, {k.parent, doc}, {"line_number", 3}});
    insert(k.lines, {{"id", k.lines + "-a"}, {"company_id", "company-1"}, {k.parent, doc}, {"line_number", 1}});
    insert(k.lines, {{"id", k.lines + "-gone"},
                     {"company_id", "company-1"},
                     {k.parent, doc},
                     {"line_number", 2},
                     {"deleted_at", "2026-01-01T00:00:00.000Z"}});
    insert(k.lines, {{"id", k.lines + "-other"}, {"company_id", "company-1"}, {k.parent, "another"}, {"line_number", 1}});
    exec("UPDATE \"" + k.lines + "\" SET company_id = 'company-2' WHERE id = '" + k.lines + "-other'");
    insert(k.lines, {{"id", k.lines + "-b"}, {"company_id", "company-1"}, {k.parent, doc}, {"line_number", 2}});

    json found = lines(k.kind, doc);
    std::vector<std::string> ids;
    for (const json& line : found) ids.push_back(line["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{k.lines + "-a", k.lines + "-b", k.lines + "-c"})) << k.lines;
    EXPECT_EQ(lines(k.kind, "another"), json::array()) << "another company's lines never appear";
    EXPECT_EQ(lines(k.kind, "no-such-document"), json::array());
  }
  // The text is compact with keys in byte order.
  auto text = api::document_lines(handle_, DocumentKind::salesOrder, "sales_orders-1");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, json::parse(*text).dump());
}

TEST_F(DocumentFunctionsTest, NextNumberCountsEveryRowOfTheHeaderTable) {
  auto next = [&](DocumentKind kind, const std::string& prefix) {
    auto number = api::next_document_number(handle_, kind, prefix);
    EXPECT_TRUE(number) << error_of(number);
    return number.value_or("");
  };
  for (const KindTables& k : kKinds) EXPECT_EQ(next(k.kind, "X-"), "X-0001") << k.header;

  insert("sales_orders", {{"id", "so-1"}, {"company_id", "company-1"}, {"number", "SO-0009"}});
  insert("sales_orders", {{"id", "so-2"},
                          {"company_id", "company-1"},
                          {"number", "SO-0012"},
                          {"deleted_at", "2026-01-01T00:00:00.000Z"}});
  insert("sales_orders", {{"id", "so-3"}, {"company_id", "company-1"}, {"number", "SO-0004"}});
  exec("UPDATE sales_orders SET company_id = 'company-2' WHERE id = 'so-3'");
  insert("purchase_orders", {{"id", "po-1"}, {"company_id", "company-1"}, {"number", "PO-00000077"}});

  EXPECT_EQ(next(DocumentKind::salesOrder, "SO-"), "SO-0013") << "deleted rows count too";
  EXPECT_EQ(next(DocumentKind::purchaseOrder, "PO-"), "PO-00000078");
  EXPECT_EQ(next(DocumentKind::salesQuote, "Q-"), "Q-0001");
}

TEST_F(DocumentFunctionsTest, EditViewOfDocumentsWithAndWithoutHistory) {
  const std::string pricing = R"({"mode":"disabled","ratePercent":0,"rounding":"nearest"})";
  auto view = [&](DocumentKind kind, const std::string& id) {
    auto text = api::document_edit_view(handle_, kind, id, pricing);
    EXPECT_TRUE(text) << error_of(text);
    return text ? json::parse(*text) : json();
  };

  // Nothing stored: no row, no parent, nothing to build on.
  json missing = view(DocumentKind::salesOrder, "so-none");
  EXPECT_EQ(missing["row"], nullptr);
  EXPECT_EQ(missing["lines"], json::array());
  EXPECT_EQ(missing["parent"], nullptr);
  EXPECT_EQ(missing["base"], nullptr);
  EXPECT_EQ(missing["snapshot"], nullptr);
  EXPECT_EQ(missing["enabled"], false) << "document sync is off";
  EXPECT_EQ(missing["version"], 1);
  EXPECT_EQ(missing["table"], "sales_orders");
  EXPECT_EQ(missing["companyId"], "company-1");

  exec("CREATE TABLE IF NOT EXISTS sync_document_capability(company_id TEXT PRIMARY KEY, enabled INTEGER NOT NULL);"
       "INSERT OR REPLACE INTO sync_document_capability VALUES ('company-1', 1)");
  EXPECT_EQ(view(DocumentKind::salesOrder, "so-none")["enabled"], true);

  // Stored rows without history: edited against the baseline built from them.
  insert("sales_orders", {{"id", "so-1"}, {"company_id", "company-1"}, {"customer_id", "c-7"}});
  insert("sales_order_lines", {{"id", "l1"}, {"company_id", "company-1"}, {"sales_order_id", "so-1"},
                               {"line_number", 1}});
  json baseline = view(DocumentKind::salesOrder, "so-1");
  EXPECT_EQ(baseline["parent"], "baseline:document");
  EXPECT_EQ(baseline["base"], baseline["snapshot"]);
  EXPECT_EQ(baseline["snapshot"]["header"]["customerId"], "c-7");
  EXPECT_EQ(baseline["snapshot"]["pricing"], json::parse(pricing));
  EXPECT_EQ(baseline["lines"].size(), 1u);
  EXPECT_EQ(baseline["row"]["id"], "so-1");
  EXPECT_EQ(baseline["refusedDraft"], nullptr);

  // An enrolled document shows its working head, whatever the rows say.
  exec("INSERT INTO sync_document_nodes (company_id, table_name, record_id, operation_id, parent_id, snapshot, "
       "command_id, accepted, active, actor) VALUES "
       "('company-1', 'sales_orders', 'so-1', 'op-1', NULL, '{\"header\":{\"customerId\":\"c-1\"}}', 'cmd', 1, 1, 'a')");
  json enrolled = view(DocumentKind::salesOrder, "so-1");
  EXPECT_EQ(enrolled["parent"], "op-1");
  EXPECT_EQ(enrolled["base"], nullptr);
  EXPECT_EQ(enrolled["snapshot"]["header"]["customerId"], "c-1");

  // Flags that hold editing back are reported without an error.
  exec("CREATE TABLE IF NOT EXISTS sync_document_recovery(company_id TEXT NOT NULL, table_name TEXT NOT NULL, "
       "record_id TEXT NOT NULL, PRIMARY KEY(company_id, table_name, record_id));"
       "INSERT INTO sync_document_recovery VALUES ('company-1', 'sales_orders', 'so-1')");
  json recovering = view(DocumentKind::salesOrder, "so-1");
  EXPECT_EQ(recovering["needsRefresh"], true);
  EXPECT_EQ(recovering["enabled"], false);

  insert("sales_quotes", {{"id", "q-1"}, {"company_id", "company-1"}});
  EXPECT_EQ(view(DocumentKind::salesQuote, "q-1")["enabled"], true);
  exec("INSERT INTO sync_quote_conversion_intents (company_id, id, source_id, body) "
       "VALUES ('company-1', 'conv-1', 'q-1', '{}')");
  EXPECT_EQ(view(DocumentKind::salesQuote, "q-1")["enabled"], false) << "a pending conversion locks the quote";

  // The pricing must be JSON before any job runs.
  EXPECT_NE(error_of(api::document_edit_view(handle_, DocumentKind::salesOrder, "so-1", "{mode")), "(success)");
  EXPECT_EQ(error_of(api::document_edit_view(987654, DocumentKind::salesOrder, "so-1", "{}")),
            "workspace 987654 is not open");
}

TEST_F(DocumentFunctionsTest, EditViewCarriesTheLastRefusedDraft) {
  insert("sales_orders", {{"id", "so-1"}, {"company_id", "company-1"}});
  auto queue = [&](const std::string& id, const json& payload) {
    auto done = run_on_workspace_thread([handle = handle_, id, payload](WorkspaceRegistry& registry) {
      store::PendingMutation mutation{id, "sales_orders", "update", "so-1", payload, "2026-01-01T00:00:00.000Z"};
      return store::upsert_pending_mutation(registry.find(handle)->store->connection(), "company-1", mutation);
    });
    ASSERT_TRUE(done) << done.error().message;
  };
  const json operation{{"snapshot", {{"pricing", {{"mode", "inclusive"}}},
                                     {"lines", json::array({{{"id", "l9"}, {"unitPrice", 4}, {"salesOrderId", "x"}}})}}}};
  queue("m1", json{{"id", "so-1"}, {"customer", "older"}, {"__document_operation", operation}});
  queue("m2", json{{"id", "so-1"}, {"customer", "newer"}, {"__document_operation", operation}});
  queue("m3", json{{"id", "so-1"}, {"customer", "plain write"}});

  auto draft = [&] {
    auto text = api::document_edit_view(handle_, DocumentKind::salesOrder, "so-1", "{}");
    EXPECT_TRUE(text) << error_of(text);
    return text ? json::parse(*text)["refusedDraft"] : json();
  };
  EXPECT_EQ(draft(), nullptr) << "no refused node yet";

  exec("INSERT INTO sync_document_nodes (company_id, table_name, record_id, operation_id, parent_id, snapshot, "
       "command_id, accepted, active, actor, error) VALUES "
       "('company-1', 'sales_orders', 'so-1', 'op-9', NULL, '{}', 'm2', 0, 1, 'a', 'refused')");
  json refused = draft();
  EXPECT_EQ(refused["commandId"], "m2");
  EXPECT_EQ(refused["row"], (json{{"id", "so-1"}, {"customer", "newer"}}));
  EXPECT_EQ(refused["pricing"], (json{{"mode", "inclusive"}}));
  ASSERT_EQ(refused["lines"].size(), 1u);
  const json& line = refused["lines"][0];
  EXPECT_EQ(line["id"], "l9");
  EXPECT_EQ(line["unit_price"], 4);
  EXPECT_EQ(line["sales_order_id"], "so-1") << "the line belongs to the document";
  EXPECT_EQ(line["company_id"], "company-1");
  EXPECT_TRUE(line.contains("created_at")) << "required columns get placeholders";
}

TEST_F(DocumentFunctionsTest, AHandleThatIsNotOpen) {
  const std::string closed = "workspace 987654 is not open";
  for (const KindTables& k : kKinds) {
    EXPECT_EQ(error_of(api::document_lines(987654, k.kind, "d")), closed);
    EXPECT_EQ(error_of(api::next_document_number(987654, k.kind, "X-")), closed);
  }
}

}  // namespace
}  // namespace tovra::bridge
