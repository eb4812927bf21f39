#include "app/shell/welcome_header.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

TEST(WelcomeHeaderModel, ByCase) {
  const auto english = ui::l10n(nullptr);
  struct Case {
    std::optional<QString> user;
    QString company;
    bool pos;
    WelcomeHeaderModel expected;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("  Asha    Juma "), "Duka la Mama", true,
       {"Welcome to Tovra, Asha", "Duka la Mama · six steps and you are ready to sell", true}},
      {std::nullopt, "", false, {"Welcome to Tovra", "Dashboard · six steps and you are ready to sell", false}},
      {QStringLiteral("   "), "Duka", false, {"Welcome to Tovra", "Duka · six steps and you are ready to sell", false}},
  };
  for (const Case& c : cases) {
    const WelcomeHeaderModel m = welcomeHeaderModel(c.user, c.company, c.pos, *english);
    EXPECT_EQ(m.title.toStdString(), c.expected.title.toStdString());
    EXPECT_EQ(m.subtitle.toStdString(), c.expected.subtitle.toStdString());
    EXPECT_EQ(m.posChip, c.expected.posChip);
  }
}

TEST(WelcomeHeader, SkipDismissesTheGuideThenOpensHome) {
  QStringList calls;
  WelcomeHeader header({[&] { calls << "dismiss"; }, [&] { calls << "home"; }, [&] { calls << "pos"; }});
  header.setModel({"Welcome to Tovra", "x", false});
  header.show();
  EXPECT_FALSE(header.findChild<QWidget*>("gettingStarted.pos")->isVisible());  // may not open the till
  QTest::mouseClick(header.findChild<QWidget*>("gettingStarted.skip"), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"dismiss", "home"}));
}

}  // namespace
}  // namespace tovra::app::shell
