#include "app/shell/l10n/navigation_labels.h"

#include <gtest/gtest.h>

#include "app/shell/page_registry.h"

namespace tovra::app::shell {
namespace {

TEST(NavigationLabels, EnglishKeepsTheNameAsWritten) {
  const ui::TovraLocalizationsEn en;
  EXPECT_EQ(navigationLabel(en, QStringLiteral("Sales Orders")), QStringLiteral("Sales Orders"));
  EXPECT_EQ(navigationLabel(en, QStringLiteral("sales orders")), QStringLiteral("sales orders"));
  EXPECT_EQ(navigationLabel(en, QStringLiteral("General")), QStringLiteral("General"));
}

TEST(NavigationLabels, SwahiliLooksUpInLowerCase) {
  const ui::TovraLocalizationsSw sw;
  const std::pair<const char16_t*, const char16_t*> rows[] = {
      {u"Sales Orders", u"Maagizo ya mauzo"},
      {u"sales orders", u"Maagizo ya mauzo"},
      {u"SALES ORDERS", u"Maagizo ya mauzo"},
      {u"General", u"Mwanzo"},
      {u"Home", u"Mwanzo"},
      {u"Money", u"Fedha"},
      {u"Financial", u"Fedha"},
      {u"Till report", u"Ripoti ya zamu"},
      {u"CLOUD", u"WINGU"},
      {u"Documents", u"NYARAKA"},
      {u"Data", u"Data"},
      {u"Tovra", u"Tovra"},
      {u"Settings\u2026", u"Mipangilio\u2026"},
      {u"Settings...", u"Settings..."},
      {u"How are sales?", u"Mauzo yanaendaje?"},
      {u"Sync and LAN hosting", u"Usawazishaji na seva ya LAN"},
      {u" Sales Orders", u" Sales Orders"},
      {u"My Own Page", u"My Own Page"},
      {u"What each kind of customer pays", u"What each kind of customer pays"},
      {u"Orders from your online shop", u"Orders from your online shop"},
  };
  for (const auto& [name, shown] : rows) {
    SCOPED_TRACE(QString::fromUtf16(name).toStdString());
    EXPECT_EQ(navigationLabel(sw, QString::fromUtf16(name)), QString::fromUtf16(shown));
  }
  EXPECT_TRUE(navigationLabel(sw, QStringLiteral("About Tovra")).contains(QStringLiteral("Tovra")));
  EXPECT_NE(navigationLabel(sw, QStringLiteral("About Tovra")), QStringLiteral("About Tovra"));
}

TEST(NavigationLabels, PageTitles) {
  const ui::TovraLocalizationsSw sw;
  TovraPage stranger{
      QStringLiteral("not-a-page"), QStringLiteral("/app/x"), QStringLiteral("Sales Orders"), {}};
  EXPECT_EQ(localizedLabel(stranger, sw), QStringLiteral("Sales Orders"));
  // Every registered page has a Swahili title ("Data" and "Tovra" read the
  // same in both languages).
  for (const TovraPage& page : tovraPages()) {
    SCOPED_TRACE(page.pageId.toStdString());
    if (page.title == u"Data" || page.title == u"Tovra") continue;
    EXPECT_NE(localizedLabel(page, sw), page.title) << page.title.toStdString();
  }
}

}  // namespace
}  // namespace tovra::app::shell
