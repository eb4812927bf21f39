#include "core/store/functions.h"

#include <gtest/gtest.h>

namespace tovra::store {
namespace {

Connection connection_with_functions() {
  auto c = Connection::open(":memory:").value();
  EXPECT_TRUE(register_store_sql_functions(c));
  EXPECT_TRUE(register_guard_version_functions(c));
  return c;
}

SqlValue eval(Connection& c, const std::string& expression) {
  auto v = c.query_value("SELECT " + expression);
  EXPECT_TRUE(v) << expression << ": " << (v ? "" : v.error().message);
  return v && *v ? **v : SqlValue(nullptr);
}

TEST(StoreSqlFunctions, ResultsFollowTheDomainRules) {
  auto c = connection_with_functions();
  struct Case {
    const char* expression;
    SqlValue expected;
  } cases[] = {
      {"tovra_lower('ÀÉÎ')", std::string("àéî")},
      {"tovra_lower('İ')", std::string("i\xCC\x87")},  // full mapping: one character becomes two
      {"tovra_lower(NULL)", std::string("")},
      {"tovra_lower(12)", std::string("")},
      {"tovra_lower(CAST(x'ff41' AS TEXT))", std::string("")},  // not UTF-8
      {"tovra_so_balance(40, 'open', 100)", 60.0},
      {"tovra_so_balance(120, 'open', 100)", 0.0},
      {"tovra_so_balance(40, 'draft', 100)", 0.0},
      {"tovra_so_balance(40, 'void', 100)", 0.0},
      {"tovra_so_balance(40, 'cancelled', 100)", 0.0},
      {"tovra_so_balance(0, 'Draft', 100)", 100.0},
      {"tovra_so_balance(NULL, 'open', 100)", 100.0},
      {"tovra_so_balance(2.5, NULL, 10.25)", 7.75},
      {"tovra_is_pos_receipt('SO-1', '  pos RECEIPT  ')", std::int64_t{1}},
      {"tovra_is_pos_receipt(' pos-12', '')", std::int64_t{1}},
      {"tovra_is_pos_receipt('POS-12', 'POS credit 2')", std::int64_t{0}},
      {"tovra_is_pos_receipt('POS', '')", std::int64_t{0}},
      {"tovra_is_pos_receipt(NULL, NULL)", std::int64_t{0}},
      {"tovra_is_pos_sale('SO-1', 'POS credit')", std::int64_t{1}},
      {"tovra_is_pos_sale('SO-1', '')", std::int64_t{0}},
      {"tovra_is_pos_sale('POS-7', '')", std::int64_t{1}},
      {"tovra_initial_enrollment_guard_version()", std::int64_t{1}},
      {"tovra_authority_guard_version()", std::int64_t{1}},
      {"tovra_authority_scope_guard_version()", std::int64_t{1}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.expression);
    EXPECT_EQ(eval(c, tc.expression), tc.expected);
  }
}

TEST(StoreSqlFunctions, BadArgumentsFailTheStatement) {
  auto c = connection_with_functions();
  auto text_paid = c.query_value("SELECT tovra_so_balance('10', 'open', 100)");
  ASSERT_FALSE(text_paid);
  EXPECT_NE(text_paid.error().message.find("Invalid function parameter type"), std::string::npos);
  EXPECT_NE(text_paid.error().message.find("index 0"), std::string::npos);
  EXPECT_FALSE(c.query_value("SELECT tovra_authority_guard_version(1)"));
  EXPECT_FALSE(c.query_value("SELECT tovra_lower('a', 'b')"));
}

TEST(StoreSqlFunctions, AreDeterministicSoIndexesMayUseThem) {
  auto c = connection_with_functions();
  EXPECT_TRUE(c.exec("CREATE TABLE t(name TEXT); CREATE INDEX t_lower ON t(tovra_lower(name))"));
}

}  // namespace
}  // namespace tovra::store
