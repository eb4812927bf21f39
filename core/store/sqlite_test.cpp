#include "core/store/sqlite.h"

#include <gtest/gtest.h>

namespace tovra::store {
namespace {

TEST(StatementCache, ReusesAStatementOnceItIsBack) {
  auto c = Connection::open(":memory:").value();
  sqlite3_stmt* first = nullptr;
  {
    auto s = c.cached("SELECT ?1").value();
    s.bind(1, std::int64_t{7});
    first = s.handle();
    // Taken while the first is out: a second, separate statement.
    auto other = c.cached("SELECT ?1").value();
    EXPECT_NE(other.handle(), first);
  }
  auto again = c.cached("SELECT ?1").value();
  EXPECT_EQ(again.handle(), first);  // the most recently returned comes first
  ASSERT_TRUE(again.step().value());
  EXPECT_TRUE(again.is_null(0));  // handed back unbound
}

TEST(Statement, ABindFailureSurfacesAtStep) {
  auto c = Connection::open(":memory:").value();
  auto s = c.prepare("SELECT ?1").value();
  s.bind(1, "a").bind(5, "out of range");
  auto stepped = s.step();
  ASSERT_FALSE(stepped);
  EXPECT_EQ(stepped.error().code, SQLITE_RANGE);
}

TEST(Statement, ReadsEachValueKind) {
  auto c = Connection::open(":memory:").value();
  auto s = c.prepare("SELECT NULL, 42, 2.5, 'text', x'0102'").value();
  ASSERT_TRUE(s.step().value());
  EXPECT_EQ(s.column_value(0), SqlValue(nullptr));
  EXPECT_EQ(s.column_value(1), SqlValue(std::int64_t{42}));
  EXPECT_EQ(s.column_value(2), SqlValue(2.5));
  EXPECT_EQ(s.column_value(3), SqlValue(std::string("text")));
  EXPECT_EQ(s.column_value(4), SqlValue(Blob{1, 2}));
  EXPECT_EQ(s.column_index("42"), 1);
  EXPECT_EQ(s.column_index("missing"), -1);
}

TEST(Transaction, RollsBackWhenDroppedAndEndsQuietlyWhenAlreadyEnded) {
  auto c = Connection::open(":memory:").value();
  ASSERT_TRUE(c.exec("CREATE TABLE t(x)"));
  {
    auto tx = Transaction::begin(c).value();
    ASSERT_TRUE(c.exec("INSERT INTO t VALUES (1)"));
  }
  EXPECT_EQ(c.query_int64("SELECT COUNT(*) FROM t").value(), 0);
  {
    auto tx = Transaction::begin(c).value();
    ASSERT_TRUE(c.exec("INSERT INTO t VALUES (1); COMMIT"));
    EXPECT_TRUE(tx.commit());  // already back in autocommit: nothing to do
  }
  EXPECT_EQ(c.query_int64("SELECT COUNT(*) FROM t").value(), 1);
}

TEST(QuoteIdentifier, DoublesInnerQuotes) { EXPECT_EQ(quote_identifier("a\"b"), "\"a\"\"b\""); }

}  // namespace
}  // namespace tovra::store
