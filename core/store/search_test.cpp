#include "core/store/search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/store/search_text.h"
#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using Ids = std::vector<std::string>;

class WorkspaceSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
    product("p-milk", "Milk 2 litre", "MLK-2");
    product("p-sku", "Yoghurt", "ABCmil 2xyz");
    product("p-cafe", "Café au lait", "CAF-1");
    product("p-pct", "Sale 50% off", "PCT");
    product("p-under", "Bolt A_B", "B-1");
    product("p-plain", "Bolt AxB", "B-2");
    product("p-quote", "The \"Big\" one", "Q-1");
    product("p-other", "Milk 2 litre", "MLK-2", "co-2");
    customer("c-milk", "Milka Traders");
  }
  void product(const std::string& id, const std::string& name, const std::string& sku,
               const std::string& company = "co-1") {
    ASSERT_TRUE(store_->connection().execute(
        "INSERT INTO products(id,company_id,created_at,updated_at,sku,name,description) "
        "VALUES(?1,?2,'t','t',?3,?4,'')",
        {id, company, sku, name}));
  }
  void customer(const std::string& id, const std::string& name) {
    ASSERT_TRUE(
        store_->connection().execute("INSERT INTO customers(id,company_id,created_at,updated_at,name,phone) "
                                     "VALUES(?1,'co-1','t','t',?2,'0712')",
                                     {id, name}));
  }
  Ids search(const std::string& type, const std::string& query) {
    auto ids = search_entities(*store_, type, query);
    EXPECT_TRUE(ids) << query << ": " << ids.error().text();
    Ids sorted = ids ? *ids : Ids{};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  std::int64_t index_rows() {
    return *store_->connection().query_int64("SELECT count(*) FROM workspace_search");
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(WorkspaceSearch, WordPrefixesAndSubstringsWithinOneTypeAndCompany) {
  struct Case {
    const char* type;
    const char* query;
    Ids expected;
  } cases[] = {
      {"product", "mil 2", {"p-milk", "p-sku"}},
      {"product", "  LITRE milk ", {"p-milk"}},
      {"product", "cafe", {"p-cafe"}},
      {"product", "CAFÉ", {"p-cafe"}},
      {"product", "ogh", {"p-sku"}},
      {"product", "0%", {"p-pct"}},
      {"product", "a_b", {"p-under"}},
      {"product", "\"big\"", {"p-quote"}},
      {"product", "milka", {}},
      {"customer", "milk", {"c-milk"}},
      {"customer", "0712", {"c-milk"}},
      {"supplier", "milk", {}},
      {"gadget", "milk", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(c.type, c.query), c.expected) << c.type << " " << c.query;
}

TEST_F(WorkspaceSearch, SubstringsMatchAcrossNonAsciiCase) {
  // Mid-word, so only the substring half can find it, and only when it
  // lowers the non-ASCII capital of the column too.
  product("p-school", "PETITEÉCOLE crayons", "PE-1");
  for (const char* query : {"école", "ÉCOLE", "teéc"}) {
    EXPECT_EQ(search("product", query), (Ids{"p-school"})) << query;
  }
}

TEST_F(WorkspaceSearch, UserTextNeverBreaksTheQuery) {
  for (const char* hostile : {"\"",
                              "\"\"\"",
                              "-",
                              "milk -",
                              "a:b",
                              "name:milk",
                              "*",
                              "milk*",
                              "NEAR(milk 2)",
                              "milk OR 1",
                              "milk AND",
                              "(",
                              ")",
                              "^milk",
                              "'",
                              "\\",
                              "%",
                              "_",
                              "%%__\\\\",
                              "'); DROP TABLE products; --",
                              "\xE2\x80\x83 \t\n"}) {
    auto ids = search_entities(*store_, "product", hostile);
    EXPECT_TRUE(ids) << hostile << ": " << ids.error().text();
  }
  EXPECT_EQ(search("product", "\"milk"), (Ids{"p-milk"}));
  EXPECT_TRUE(*store_->connection().table_exists("products"));
}

TEST_F(WorkspaceSearch, BlankQueriesAnswerNothingWithoutTheDatabase) {
  auto bare = Connection::open(":memory:");
  ASSERT_TRUE(bare);
  for (const char* blank : {"", "   ", "\t\n", "\xE2\x80\x83"}) {
    auto ids = query_workspace_search(*bare, "product", "co-1", blank);
    ASSERT_TRUE(ids) << ids.error().text();
    EXPECT_TRUE(ids->empty());
  }
  EXPECT_FALSE(query_workspace_search(*bare, "product", "co-1", "milk"));
}

TEST_F(WorkspaceSearch, TextsPastTheBoundsAreRefusedBeforeAnySql) {
  // A connection without the search table: any SQL would fail.
  auto bare = Connection::open(":memory:");
  ASSERT_TRUE(bare);
  std::string many_words;
  for (std::size_t i = 0; i <= kSearchTextMaxWords; ++i) many_words += "milk ";
  for (const std::string& text : {std::string(kSearchTextMaxCharacters + 1, 'm'), many_words}) {
    auto ids = query_workspace_search(*bare, "product", "co-1", text);
    ASSERT_FALSE(ids);
    EXPECT_EQ(ids.error().text(), search_text_refusal(text, "The search text").value());
  }
  // Within the bounds the search runs.
  EXPECT_EQ(search("product", "milk litre 2"), (Ids{"p-milk"}));
}

TEST_F(WorkspaceSearch, TriggersFollowSoftDeletesDeletesAndUpdates) {
  ASSERT_TRUE(store_->connection().exec(
      "INSERT INTO products(id,company_id,created_at,updated_at,sku,name,deleted_at) "
      "VALUES('p-gone','co-1','t','t','G','Ghee','t')"));
  EXPECT_EQ(search("product", "ghee"), Ids{});
  ASSERT_TRUE(store_->connection().exec("UPDATE products SET deleted_at='t' WHERE id='p-milk'"));
  EXPECT_EQ(search("product", "litre"), Ids{});
  ASSERT_TRUE(store_->connection().exec("UPDATE products SET deleted_at=NULL WHERE id='p-milk'"));
  EXPECT_EQ(search("product", "litre"), (Ids{"p-milk"}));

  ASSERT_TRUE(store_->connection().exec("DELETE FROM customers WHERE id='c-milk'"));
  EXPECT_EQ(search("customer", "milk"), Ids{});

  ASSERT_TRUE(store_->connection().exec(
      "INSERT INTO suppliers(id,company_id,created_at,updated_at,name) VALUES('s-1','co-1','t','t','Acme');"
      "UPDATE suppliers SET email='orders@zebra.example' WHERE id='s-1'"));
  EXPECT_EQ(search("supplier", "zebra"), (Ids{"s-1"}));
  ASSERT_TRUE(store_->connection().exec("UPDATE suppliers SET name='Beta' WHERE id='s-1'"));
  EXPECT_EQ(search("supplier", "acme"), Ids{});
  EXPECT_EQ(search("supplier", "beta"), (Ids{"s-1"}));
}

TEST_F(WorkspaceSearch, RebuildingLeavesOneRowPerLiveRecord) {
  ASSERT_TRUE(store_->connection().exec("DELETE FROM workspace_search"));
  ASSERT_TRUE(ensure_workspace_search_index(store_->connection()));
  ASSERT_TRUE(ensure_workspace_search_index(store_->connection()));
  EXPECT_EQ(index_rows(), 9);
  EXPECT_EQ(search("product", "milk"), (Ids{"p-milk"}));
}

}  // namespace
}  // namespace tovra::store
