#include "app/features/suppliers/supplier_detail_views.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tovra::app::features {
namespace {

std::shared_ptr<const ui::TovraLocalizations> catalogue(const char* language) {
  return ui::lookupTovraLocalizations({QString::fromLatin1(language), {}, {}});
}

QString plainNumber(const QString& phone) { return QStringLiteral("255") + dialDigits(phone).right(9); }

TEST(SupplierViews, ContactTargetsAreCheckedAndEncoded) {
  struct Case {
    const char* phone;
    const char* email;
    const char* tel;      // "" when disabled
    const char* mailto;   // "" when no target (opening fails, the address is copied)
    bool mailEnabled;
  };
  const Case cases[] = {
      {"+255 (712) 345-678", " juma@duka.co.tz ", "tel:+255712345678", "mailto:juma@duka.co.tz", true},
      {"call me", "   ", "", "", false},
      {"   ", "", "", "", false},
      {"0712", "a@b.tz?bcc=all@x.tz", "tel:0712", "", true},
      {"0712", "a@b.tz\nBcc: x@y", "tel:0712", "", true},
      {"0712", "not-an-address", "tel:0712", "", true},
      {"0712", "mama%20ntilie@duka.tz", "tel:0712", "mailto:mama%2520ntilie@duka.tz", true},
  };
  for (const Case& c : cases) {
    const auto actions = contactActions(*catalogue("en"), QString::fromUtf8(c.phone), QString::fromUtf8(c.email),
                                        plainNumber);
    const ContactActionView& call = actions[0];
    const ContactActionView& chat = actions[1];
    const ContactActionView& mail = actions[2];
    EXPECT_EQ(call.name, QStringLiteral("call"));
    EXPECT_EQ(call.enabled, *c.tel != '\0') << c.phone;
    EXPECT_EQ(chat.enabled, call.enabled);
    EXPECT_EQ(call.target ? call.target->toString() : QString(), QString::fromUtf8(c.tel)) << c.phone;
    EXPECT_EQ(call.copyValue, QString::fromUtf8(c.phone));
    EXPECT_EQ(mail.enabled, c.mailEnabled) << c.email;
    EXPECT_EQ(mail.target ? mail.target->toString(QUrl::FullyEncoded) : QString(), QString::fromUtf8(c.mailto))
        << c.email;
    EXPECT_EQ(mail.copyValue, QString::fromUtf8(c.email).trimmed());
  }
  const auto chat = contactActions(*catalogue("en"), "0712 345 678", "", plainNumber)[1];
  EXPECT_EQ(chat.target->toString(), QStringLiteral("https://wa.me/255712345678"));
  EXPECT_EQ(contactActions(*catalogue("sw"), "1", "", plainNumber)[0].label, QStringLiteral("Piga simu"));
}

TEST(SupplierViews, TextsOfTheOverview) {
  const auto en = catalogue("en");
  const auto sw = catalogue("sw");
  EXPECT_EQ(supplierTermsText(*en, std::nullopt), QStringLiteral("Due on the expected delivery day"));
  EXPECT_EQ(supplierTermsText(*en, 0), QStringLiteral("Due on receipt"));
  EXPECT_EQ(supplierTermsText(*en, 30), QStringLiteral("Net 30 after delivery"));
  EXPECT_EQ(supplierTermsText(*sw, 30), QStringLiteral("Siku 30 baada ya kupokea"));
  EXPECT_EQ(seeAllText(*en, 0), QStringLiteral("See all 0"));
  EXPECT_EQ(seeAllText(*sw, 4), QStringLiteral("Ona zote 4"));
  EXPECT_EQ(seeAllText(*en, std::nullopt), QStringLiteral("See all"));
  EXPECT_EQ(kvValueText(QString()), QStringLiteral("\u2013"));
  EXPECT_EQ(kvValueText(QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_TRUE(overviewStacked(839));
  EXPECT_FALSE(overviewStacked(840));
  SupplierTabCounts counts;
  EXPECT_EQ(supplierTabCount(counts, SupplierPageTab::orders), 0);
  EXPECT_FALSE(supplierTabCount(counts, SupplierPageTab::activity));
}

TEST(SupplierViews, AFailedOpenCopiesTheValueAndADisabledActionDoesNothing) {
  QStringList opened;
  bool succeed = false;
  SupplierContactTrio trio(QStringLiteral("(0712) 345"), QStringLiteral(" a@b.tz "), nullptr,
                           [&](const QUrl& url) {
                             opened << url.toString();
                             return succeed;
                           },
                           plainNumber);
  QStringList copied;
  QObject::connect(&trio, &SupplierContactTrio::copied, [&](const QString& value, const QString& message) {
    copied << value;
    EXPECT_EQ(message, QStringLiteral("Copied. Paste it into WhatsApp or SMS."));
  });
  auto* email = trio.findChild<QPushButton*>(QStringLiteral("supplier.contact.email"));
  ASSERT_NE(email, nullptr);
  QTest::mouseClick(email, Qt::LeftButton);
  EXPECT_EQ(opened, QStringList{"mailto:a@b.tz"});
  EXPECT_EQ(copied, QStringList{"a@b.tz"});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a@b.tz"));
  succeed = true;
  trio.activate(QStringLiteral("call"));
  EXPECT_EQ(opened.last(), QStringLiteral("tel:0712345"));
  EXPECT_EQ(copied.size(), 1);

  SupplierContactTrio empty(QStringLiteral("none"), QStringLiteral(" "), nullptr, [&](const QUrl& url) {
    opened << url.toString();
    return true;
  });
  for (const char* name : {"call", "whatsApp", "email"}) {
    auto* button = empty.findChild<QPushButton*>(QStringLiteral("supplier.contact.") + name);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << name;
    empty.activate(QString::fromLatin1(name));
  }
  EXPECT_EQ(opened.size(), 2);
}

TEST(SupplierViews, TabsReportEveryTapAndTheOverviewStacksBelow840) {
  std::vector<SupplierPageTab> tapped;
  SupplierTabCounts counts;
  counts.payments = 3;
  SupplierTabs tabs(counts, SupplierPageTab::overview, [&](SupplierPageTab tab) { tapped.push_back(tab); });
  auto* payments = tabs.findChild<QPushButton*>(QStringLiteral("supplier.tab.payments"));
  auto* overview = tabs.findChild<QPushButton*>(QStringLiteral("supplier.tab.overview"));
  ASSERT_NE(payments, nullptr);
  EXPECT_EQ(payments->text(), QStringLiteral("Payments  3"));
  EXPECT_EQ(tabs.findChild<QPushButton*>(QStringLiteral("supplier.tab.orders"))->text(), QStringLiteral("Orders  0"));
  EXPECT_EQ(overview->text(), QStringLiteral("Overview"));
  EXPECT_TRUE(overview->isChecked());
  payments->click();
  overview->click();
  EXPECT_EQ(tapped, (std::vector<SupplierPageTab>{SupplierPageTab::payments, SupplierPageTab::overview}));
  EXPECT_FALSE(payments->isChecked());  // the screen decides the current tab

  SupplierOverview view({"Juma", "", "", "", std::nullopt}, counts, nullptr, nullptr, nullptr, nullptr, nullptr,
                        [&](SupplierPageTab tab) { tapped.push_back(tab); });
  view.show();
  view.resize(840, 600);
  EXPECT_FALSE(view.stacked());
  view.resize(839, 600);
  EXPECT_TRUE(view.stacked());
  EXPECT_EQ(view.objectName(), QStringLiteral("supplier.overview.stacked"));
}

}  // namespace
}  // namespace tovra::app::features
