// Till sale tests from an order's number and terms, and the sales order list
// view chosen by a route parameter.
#include "core/domain/sales/sales_order_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace tovra::domain {
namespace {

TEST(PosSale, ReceiptsAndCreditSalesFromNumberAndTerms) {
  struct Case {
    const char* number;
    const char* terms;
    bool receipt;
    bool sale;
  };
  const Case cases[] = {
      {"SO-1", "POS receipt", true, true},
      {"SO-1", "  pos RECEIPT \u00a0", true, true},
      {"SO-1", "POS receipts", false, false},
      {"POS-0001", "", true, true},
      {" pos-12 ", "Net 30", true, true},
      {"POS-", "", true, true},
      {"POS", "", false, false},
      {"XPOS-1", "", false, false},
      {"POS-5", "POS credit, Net 30", false, true},
      {"POS-5", " pos CREDIT, due on receipt", false, true},
      {"POS-5", "POS creditor", false, true},  // only the beginning counts
      {"SO-5", "POS credit", false, true},
      {"SO-5", "Net 30", false, false},
      {"POS-1", "POS receipt", true, true},  // receipt terms win over the number
      {"\u00a0POS-1", "", true, true},
      {"\u0085POS-1", "", false, false},  // U+0085 is not trimmed
      {"po\u017f-1", "", true, true},     // long s upper-cases to S
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_pos_receipt(c.number, c.terms), c.receipt) << c.number << " / " << c.terms;
    EXPECT_EQ(is_pos_sale(c.number, c.terms), c.sale) << c.number << " / " << c.terms;
  }
}

TEST(SalesOrderListView, NamesAKnownViewElseAll) {
  struct Case {
    const char* json;
    const char* view;
  };
  const Case cases[] = {
      {"\"all\"", "all"},          {"\"unfulfilled\"", "unfulfilled"}, {"\"unpaid\"", "unpaid"},
      {"\"uninvoiced\"", "uninvoiced"}, {"\"recent\"", "recent"},      {"\"backorders\"", "backorders"},
      {" \"recent\"\r\n", "recent"},  {"\"Unpaid\"", "all"},            {"\"unpaid \"", "all"},
      {"null", "all"},             {"5", "all"},                       {"[\"unpaid\"]", "all"},
  };
  for (const Case& c : cases) {
    const Result<std::string> view = sales_order_list_view_from_query(c.json);
    ASSERT_TRUE(view) << c.json;
    EXPECT_EQ(*view, c.view) << c.json;
  }
}

TEST(SalesOrderListView, TextThatIsNotJsonFailsWithTheReadersMessage) {
  for (const char* bad : {"", "unpaid", "\"unpaid\" x", "\"unpaid"}) {
    const Result<std::string> view = sales_order_list_view_from_query(bad);
    ASSERT_FALSE(view) << bad;
    EXPECT_NE(view.error().text().find("parse error"), std::string::npos) << bad << ": " << view.error().text();
  }
}

}  // namespace
}  // namespace tovra::domain
