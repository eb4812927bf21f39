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
      // Printed captions: case-sensitive, translated for every catalogue.
      {"print", &printLabel, u"QTY", u"QTY", u"IDADI"},
      {"print", &printLabel, u"qty", u"qty", u"qty"},
      {"print", &printLabel, u"NOTES", u"NOTES", u"MAELEZO"},
      {"print", &printLabel, u"DESCRIPTION", u"DESCRIPTION", u"MAELEZO"},
      {"print", &printLabel, u"Sub-total", u"Sub-total", u"Jumla ndogo"},
      {"print", &printLabel, u"open", u"open", u"wazi"},
      {"print", &printLabel, u"Open", u"Open", u"Wazi"},
      {"print", &printLabel, u"fulfilled", u"fulfilled", u"imetimizwa"},
      {"print", &printLabel, u"Fulfilled", u"Fulfilled", u"Imekamilishwa"},
      {"print", &printLabel, u"1\u201330 days late", u"1\u201330 days late", u"imechelewa siku 1\u201330"},
      {"print", &printLabel, u"1-30 days late", u"1-30 days late", u"1-30 days late"},
      // Settings: English short-cut; unknown names kept.
      {"settings", &settingsLabel, u"Sales & POS", u"Sales & POS", u"Mauzo na POS"},
      {"settings", &settingsLabel, u"Checking\u2026", u"Checking\u2026", u"Inakagua\u2026"},
      {"settings", &settingsLabel, u"My section", u"My section", u"My section"},
      // Cloud and import captions: exact.
      {"cloud", &cloudLabel, u"Stock value", u"Stock value", u"Thamani ya stoku"},
      {"cloud", &cloudLabel, u"stock value", u"stock value", u"stock value"},
      {"cloud", &cloudLabel, u"Stock value ", u"Stock value ", u"Stock value "},
      {"cloud", &cloudLabel, u"Record type", u"Record type", u"Rekodi"},
      {"cloud", &cloudLabel, u"SKU", u"SKU", u"SKU"},
      {"cloud", &cloudLabel, u"loyaltyTier", u"loyaltyTier", u"loyaltyTier"},
      {"import", &importFieldLabel, u"Customer name.", u"Customer name.", u"Jina la mteja."},
      {"import", &importFieldLabel, u"customers created", u"customers created", u"wateja walioundwa"},
      {"import", &importFieldLabel, u"draft, open, fulfilled, or cancelled.",
       u"draft, open, fulfilled, or cancelled.", u"Tumia draft, open, fulfilled, au cancelled."},
      {"import", &importFieldLabel, u"SKU", u"SKU", u"SKU"},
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
  const auto translate = printLabelFunction(std::make_shared<ui::TovraLocalizationsSw>());
  EXPECT_EQ(translate(QStringLiteral("Account statement")), QStringLiteral("Taarifa ya akaunti"));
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
