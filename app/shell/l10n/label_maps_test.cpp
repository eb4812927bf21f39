#include "app/shell/l10n/label_maps.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

using Map = QString (*)(const ui::TovraLocalizations&, const QString&);

struct Case {
  const char* map;
  Map translate;
  const char16_t* input;
  const char16_t* english;
  const char16_t* swahili;
};

TEST(LabelMaps, KnownUnknownAndCase) {
  const Case cases[] = {
      // Settings: English short-cut; unknown names kept.
      {"settings", &settingsLabel, u"Sales & POS", u"Sales & POS", u"Mauzo na POS"},
      {"settings", &settingsLabel, u"Checking\u2026", u"Checking\u2026", u"Inakagua\u2026"},
      {"settings", &settingsLabel, u"My section", u"My section", u"My section"},
      // Cloud captions: exact.
      {"cloud", &cloudLabel, u"Stock value", u"Stock value", u"Thamani ya stoku"},
      {"cloud", &cloudLabel, u"stock value", u"stock value", u"stock value"},
      {"cloud", &cloudLabel, u"Stock value ", u"Stock value ", u"Stock value "},
      {"cloud", &cloudLabel, u"Record type", u"Record type", u"Rekodi"},
      {"cloud", &cloudLabel, u"SKU", u"SKU", u"SKU"},
      {"cloud", &cloudLabel, u"loyaltyTier", u"loyaltyTier", u"loyaltyTier"},
      // Access: lower-cased, not trimmed.
      {"access", &accessLabel, u"Point Of Sale", u"Point Of Sale", u"Kaunta ya mauzo"},
      {"access", &accessLabel, u" point of sale", u" point of sale", u" point of sale"},
      {"access", &accessLabel, u"Manager", u"Manager", u"Msimamizi"},
      {"access", &accessLabel, u"Sell on credit", u"Sell on credit", u"Uza kwa mkopo"},
      {"access", &accessLabel, u"review POS approvals", u"review POS approvals", u"Pitia idhini za POS"},
  };
  const ui::TovraLocalizationsEn en;
  const ui::TovraLocalizationsSw sw;
  for (const Case& c : cases) {
    const QString input = QString::fromUtf16(c.input);
    SCOPED_TRACE(std::string(c.map) + ": " + input.toStdString());
    EXPECT_EQ(c.translate(en, input), QString::fromUtf16(c.english));
    EXPECT_EQ(c.translate(sw, input), QString::fromUtf16(c.swahili));
  }
}

TEST(LabelMaps, RoleNames) {
  const ui::TovraLocalizationsEn en;
  const ui::TovraLocalizationsSw sw;
  const RoleLabelSource builtInOwner{QStringLiteral("Owner"), true};
  const RoleLabelSource builtInManager{QStringLiteral("Manager"), true};
  const RoleLabelSource customManager{QStringLiteral("Manager"), false};
  EXPECT_EQ(localizedLabelFor(QStringLiteral("owner"), builtInOwner, sw), QStringLiteral("Mmiliki"));
  EXPECT_EQ(localizedLabelFor(QStringLiteral("owner"), builtInOwner, en), QStringLiteral("Owner"));
  EXPECT_EQ(localizedLabelFor(QStringLiteral("manager"), builtInManager, sw), QStringLiteral("Msimamizi"));
  EXPECT_EQ(localizedLabelFor(QStringLiteral("role-17"), customManager, sw), QStringLiteral("Manager"));
  EXPECT_EQ(localizedLabelFor(QStringLiteral("role-gone"), std::nullopt, sw), QStringLiteral("role-gone"));
}

}  // namespace
}  // namespace tovra::app::shell
