#include "app/features/search/palette_record_views.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tovra::app::features {
namespace {

using native::CustomerEntity;
using native::InvoiceEntity;
using native::ProductEntity;
using native::SalesOrderEntity;
using shell::SearchRecordKind;

SalesOrderEntity order(const char* id, double total, double paid, const char* terms = "", const char* date = "2026-03-01") {
  SalesOrderEntity o;
  o.id = id;
  o.number = "SO-0042";
  o.customerId = "c1";
  o.customer = "Acme";
  o.status = "confirmed";
  o.total = total;
  o.paid = paid;
  o.terms = terms;
  o.date = date;
  return o;
}

QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

TEST(PaletteRecordViews, OrderPaymentStates) {
  struct Case {
    double total, paid;
    const char* terms;
    const char* now;
    OrderPaymentState state;
  };
  const Case cases[] = {
      {100, 99.996, "Net 30", "2027-01-01T00:00:00", OrderPaymentState::paid},
      {100, 99.99, "On receipt", "2027-01-01T00:00:00", OrderPaymentState::partPaid},
      {100, 0, "Cash", "2027-01-01T00:00:00", OrderPaymentState::unpaid},  // no digits: never overdue
      {100, 0, "Net 30", "2026-04-01T00:00:00", OrderPaymentState::unpaid},
      {100, 0, "Net 30", "2026-04-01T00:00:01", OrderPaymentState::overdue},
      {100, 50, "Net 30 days", "2026-05-01T00:00:00", OrderPaymentState::overdue},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orderPaymentState(order("o", c.total, c.paid, c.terms), at(c.now)), c.state) << c.terms << " " << c.now;
  }
  SalesOrderEntity undated = order("o", 100, 0, "Net 1", "someday");
  EXPECT_EQ(orderPaymentState(undated, at("2030-01-01T00:00:00")), OrderPaymentState::unpaid);
}

TEST(PaletteRecordViews, UnpaidOrdersSkipDraftsCancelledDeletedAndPaid) {
  std::vector<SalesOrderEntity> orders{order("late", 10, 0, "", "2026-03-05"), order("paid", 10, 10),
                                       order("early", 10, 2, "", "2026-01-01"), order("draft", 10, 0),
                                       order("cancelled", 10, 0), order("deleted", 10, 0), order("other", 10, 0)};
  orders[3].status = "draft";
  orders[4].status = "cancelled";
  orders[5].deletedAt = "2026-03-09";
  orders[6].customerId = "c2";
  const auto unpaid = unpaidOrders("c1", orders);
  ASSERT_EQ(unpaid.size(), 2u);
  EXPECT_EQ(unpaid[0].id, "early");
  EXPECT_EQ(unpaid[1].id, "late");
}

struct ViewsFixture : ::testing::Test {
  CustomerEntity customer;
  std::map<std::string, double> balances;
  bool haveBalances = true;
  QStringList allowed{"pos", "customer-payment"};
  QStringList ran;
  std::vector<SalesOrderEntity> orders;

  ViewsFixture() {
    customer.id = "c1";
    customer.name = "Acme Traders";
    customer.contactName = "Juma";
    customer.createdAt = "2025-02-10T08:00:00.000Z";
    customer.balance = 250;
  }

  PaletteViews views(const char* language = "en") {
    PaletteViewSources s;
    s.customers = [this] { return std::vector<CustomerEntity>{customer}; };
    s.products = [] {
      ProductEntity p;
      p.id = "p1";
      p.name = "Green tea";
      p.sku = "TEA-1";
      p.trackInventory = false;
      p.unitPrice = 5;
      return std::vector<ProductEntity>{p};
    };
    s.salesOrders = [this] { return orders; };
    s.invoices = [] {
      InvoiceEntity i;
      i.id = "i1";
      i.number = "INV-7";
      i.total = 10;
      i.paid = 4;
      return std::vector<InvoiceEntity>{i};
    };
    s.balances = [this]() -> std::optional<std::map<std::string, double>> {
      if (!haveBalances) return std::nullopt;
      return balances;
    };
    s.currency = [] { return QStringLiteral("TZS"); };
    s.money = [](double amount, const QString& currency) { return currency + ' ' + QString::number(amount, 'f', 0); };
    s.allows = [this](const QString& page) { return allowed.contains(page); };
    s.startCustomerSale = [this](const CustomerEntity& c) { ran << QString::fromStdString("sale " + c.id); };
    s.openRecordPayment = [this](const std::string& id) { ran << QString::fromStdString("pay " + id); };
    s.openCustomerStatement = [this](const std::string& id) { ran << QString::fromStdString("statement " + id); };
    s.now = [] { return at("2026-06-01T12:00:00"); };
    return PaletteViews(s, ui::lookupTovraLocalizations({QString::fromLatin1(language), {}, {}}));
  }
};

SearchHit hitOf(SearchRecordKind kind, const char* id, const char* title = "") {
  return {kind, QString::fromLatin1(id), QString::fromLatin1(title), {}, 2};
}

TEST_F(ViewsFixture, CustomerRowsShowBalanceCreditAndTag) {
  struct Case {
    std::optional<double> balance;
    const char* amount;
    bool tag;
  };
  for (const Case& c : {Case{-1500, "In credit TZS 1500", false}, Case{0, "TZS 0", false},
                        Case{std::nullopt, "TZS 0", false}, Case{300, "TZS 300", true}}) {
    balances.clear();
    if (c.balance) balances["c1"] = *c.balance;
    PaletteViews v = views();
    const PaletteHitView row = v.describe(hitOf(SearchRecordKind::customer, "c1"));
    EXPECT_EQ(row.monogram, QStringLiteral("AT"));
    EXPECT_EQ(row.amount, QString::fromUtf8(c.amount));
    EXPECT_EQ(row.tag.has_value(), c.tag);
    EXPECT_EQ(row.detail, QStringLiteral("Juma"));
  }
}

TEST_F(ViewsFixture, OtherKindsAndMissingRecords) {
  orders = {order("o1", 100, 0)};
  PaletteViews v = views();
  const PaletteHitView so = v.describe(hitOf(SearchRecordKind::salesOrder, "o1"));
  EXPECT_EQ(so.monogram, QStringLiteral("SO"));
  EXPECT_EQ(so.detail, QStringLiteral("Acme · Sun 1 Mar"));
  EXPECT_EQ(so.tag->text, QStringLiteral("Unpaid"));
  const PaletteHitView invoice = v.describe(hitOf(SearchRecordKind::invoice, "i1"));
  EXPECT_EQ(invoice.monogram, QStringLiteral("IN"));
  EXPECT_EQ(invoice.tag->text, QStringLiteral("Part paid"));
  const PaletteHitView product = v.describe(hitOf(SearchRecordKind::product, "p1"));
  EXPECT_EQ(product.detail, QStringLiteral("TEA-1"));  // no stock line when not tracked
  EXPECT_EQ(product.productId, QStringLiteral("p1"));
  const PaletteHitView missing = v.describe(hitOf(SearchRecordKind::customer, "gone", "Zed Ltd"));
  EXPECT_EQ(missing.monogram, QStringLiteral("ZL"));
  EXPECT_FALSE(missing.amount);
  EXPECT_FALSE(v.look(hitOf(SearchRecordKind::customer, "gone")));
  EXPECT_TRUE(v.actions({hitOf(SearchRecordKind::customer, "gone")}).empty());
}

TEST_F(ViewsFixture, ActionsFollowPermissionsAndCountUnpaidOrders) {
  balances["c1"] = 900;
  orders = {order("a", 100, 0), order("b", 100, 0), order("c", 100, 50), order("d", 100, 100)};
  PaletteViews v = views();
  const auto actions = v.actions({hitOf(SearchRecordKind::invoice, "i1"), hitOf(SearchRecordKind::customer, "c1")});
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].id, QStringLiteral("sale"));
  EXPECT_EQ(actions[0].label, QStringLiteral("New sale for Acme Traders"));
  EXPECT_EQ(actions[1].label, QStringLiteral("Record payment from Acme Traders"));
  EXPECT_EQ(actions[1].detail, QStringLiteral("TZS 900 owing on 3 orders"));
  actions[1].run();
  EXPECT_EQ(ran, QStringList{"pay c1"});

  balances["c1"] = 0;
  PaletteViews settled = views();
  EXPECT_FALSE(settled.actions({hitOf(SearchRecordKind::customer, "c1")})[1].detail);

  allowed.clear();
  PaletteViews none = views();
  EXPECT_TRUE(none.actions({hitOf(SearchRecordKind::customer, "c1")}).empty());
  const auto look = none.look(hitOf(SearchRecordKind::customer, "c1"));
  ASSERT_TRUE(look);
  ASSERT_EQ(look->buttons.size(), 1u);
  EXPECT_EQ(look->buttons[0].label, QStringLiteral("Statement"));
}

TEST_F(ViewsFixture, CustomerLookRowsAppearWhenTheyApply) {
  customer.creditLimit = 1000;
  customer.defaultDiscountPercent = 2.5;
  customer.paymentTermsDays = 30;
  customer.tin = "";
  customer.vrn = "40-1";
  orders = {order("old", 10, 0, "", "2026-01-02"), order("new", 10, 0, "", "2026-05-20"),
            order("draft", 10, 0, "", "2026-05-30")};
  orders[1].number = "SO-9";
  orders[2].status = "draft";
  PaletteViews v = views();
  const auto look = v.look(hitOf(SearchRecordKind::customer, "c1"));
  ASSERT_TRUE(look);
  EXPECT_EQ(look->subtitle, QStringLiteral("Customer since February 2025"));
  std::vector<std::pair<QString, QString>> rows;
  for (const auto& row : look->rows) rows.emplace_back(row.label, row.value);
  EXPECT_EQ(rows, (std::vector<std::pair<QString, QString>>{{"Balance", "TZS 250"},
                                                             {"Credit limit", "TZS 1000"},
                                                             {"Last order", "SO-9 · 20 May"},
                                                             {"Terms", "Net 30"},
                                                             {"Default discount", "2.5%"},
                                                             {"VRN", "40-1"}}));
  EXPECT_EQ(look->buttons.size(), 3u);
  look->buttons[0].action->run();
  EXPECT_EQ(ran, QStringList{"sale c1"});

  const auto orderLook = v.look(hitOf(SearchRecordKind::salesOrder, "new"));
  ASSERT_TRUE(orderLook);
  EXPECT_EQ(orderLook->rows[2].value, QStringLiteral("TZS 10"));
  ASSERT_TRUE(orderLook->buttons[0].hit);
  EXPECT_EQ(orderLook->buttons[0].hit->id, QStringLiteral("new"));
}

}  // namespace
}  // namespace tovra::app::features
