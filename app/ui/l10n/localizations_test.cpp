#include "app/ui/l10n/localizations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QRegularExpression>
#include <functional>
#include <set>

namespace tovra::app::ui {
namespace {

QJsonObject readCatalogue(const char* name) {
  QFile file(QStringLiteral(TOVRA_TEST_SOURCE_DIR "/app/ui/l10n/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  QJsonParseError error{};
  const auto doc = QJsonDocument::fromJson(file.readAll(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << name << ": " << error.errorString().toStdString();
  return doc.object();
}

std::set<QString> placeholders(const QString& text) {
  static const QRegularExpression kArg(QStringLiteral(R"(\{(\d+))"));
  std::set<QString> out;
  for (auto it = kArg.globalMatch(text); it.hasNext();) out.insert(it.next().captured(1));
  return out;
}

// Both catalogues carry every key with every argument, and the English one
// declares the shape of each message.
TEST(Catalogues, BothLanguagesHaveEveryKeyAndArgument) {
  const QJsonObject en = readCatalogue("catalogue_en.json");
  const QJsonObject sw = readCatalogue("catalogue_sw.json");
  EXPECT_EQ(en.value(QStringLiteral("@@locale")).toString(), QStringLiteral("en"));
  EXPECT_EQ(sw.value(QStringLiteral("@@locale")).toString(), QStringLiteral("sw"));
  int constants = 0;
  int messages = 0;
  for (auto it = en.begin(); it != en.end(); ++it) {
    const QString key = it.key();
    if (key.startsWith(u'@')) continue;
    SCOPED_TRACE(key.toStdString());
    ASSERT_TRUE(sw.contains(key));
    const QString swText = sw.value(key).toString();
    EXPECT_FALSE(swText.trimmed().isEmpty());
    const auto meta = en.value(u'@' + key);
    std::set<QString> declared;
    if (meta.isObject()) {
      ++messages;
      const auto args = meta.toObject().value(QStringLiteral("args")).toArray();
      for (int i = 1; i <= args.size(); ++i) declared.insert(QString::number(i));
    } else {
      ++constants;
    }
    EXPECT_EQ(placeholders(it.value().toString()), declared);
    EXPECT_EQ(placeholders(swText), declared);
  }
  for (auto it = sw.begin(); it != sw.end(); ++it) {
    if (!it.key().startsWith(u'@')) {
      EXPECT_TRUE(en.contains(it.key())) << it.key().toStdString();
    }
  }
  // The generated catalogue has exactly the keys of the catalogue files.
  EXPECT_EQ(constants + messages, kTovraLocalizationKeyCount);
}

struct Case {
  const char* name;
  std::function<QString(const TovraLocalizations&)> call;
  const char16_t* english;
  const char16_t* swahili;
};

// Plural and select forms, argument printing and the Swahili forms that
// differ from a word-for-word rendering.
TEST(Catalogues, MessagesPickTheirForms) {
  using L = TovraLocalizations;
  const Case cases[] = {
      {"lines 0 has no zero form", [](const L& c) { return c.sellDocLines(0); }, u"0 lines", u"mistari 0"},
      {"lines 1", [](const L& c) { return c.sellDocLines(1); }, u"1 line", u"mstari 1"},
      {"lines 2", [](const L& c) { return c.sellDocLines(2); }, u"2 lines", u"mistari 2"},
      {"lines negative", [](const L& c) { return c.sellDocLines(-1); }, u"-1 lines", u"mistari -1"},
      {"products and bins 0 0", [](const L& c) { return c.stkProductsBins(0, 0); },
       u"0 products \u00b7 no bins", u"bidhaa 0 \u00b7 hakuna makabati"},
      {"products and bins 1 1", [](const L& c) { return c.stkProductsBins(1, 1); }, u"1 product \u00b7 1 bin",
       u"bidhaa 1 \u00b7 kabati 1"},
      {"bins summary", [](const L& c) { return c.stkBinsSummary(3, 1, QStringLiteral("TSh 5,000")); },
       u"3 bins \u00b7 1 product \u00b7 TSh 5,000", u"makabati 3 \u00b7 bidhaa 1 \u00b7 TSh 5,000"},
      {"modifier groups 0 0", [](const L& c) { return c.settingsValueModifierGroups(0, 0); },
       u"None yet \u00b7 0 options", u"Bado hakuna \u00b7 machaguo 0"},
      {"modifier groups 1 2", [](const L& c) { return c.settingsValueModifierGroups(1, 2); },
       u"1 group \u00b7 2 options", u"Kundi 1 \u00b7 machaguo 2"},
      {"running low 1", [](const L& c) { return c.buyRunningLowHint(1, QStringLiteral("Bakhresa")); },
       u"One more product you buy from Bakhresa is below the reorder point. Tap to add the suggested "
       u"quantity.",
       nullptr},
      {"running low 3", [](const L& c) { return c.buyRunningLowHint(3, QStringLiteral("Bakhresa")); },
       u"3 more products you buy from Bakhresa are below the reorder point. Tap to add the suggested "
       u"quantity.",
       nullptr},
      {"split sales 1", [](const L& c) { return c.reportTillTenderNoteSplit(2, 3, 1); },
       u"2 sales \u00b7 3 payments, one sale was split",
       u"mauzo 2 \u00b7 malipo 3, uuzaji mmoja ulilipwa kwa njia mbili"},
      {"split sales 4", [](const L& c) { return c.reportTillTenderNoteSplit(1, 1, 4); },
       u"1 sale \u00b7 1 payment, 4 sales were split",
       u"uuzaji 1 \u00b7 malipo 1, mauzo 4 yalilipwa kwa njia zaidi ya moja"},
      {"credit footnote 1.0",
       [](const L& c) { return c.supCreditFootnote(QStringLiteral("1 kg"), QStringLiteral("Duka"), 1.0); },
       u"Takes 1 kg unit out of Duka now.", nullptr},
      {"credit footnote 1.5",
       [](const L& c) { return c.supCreditFootnote(QStringLiteral("1.5 kg"), QStringLiteral("Duka"), 1.5); },
       u"Takes 1.5 kg units out of Duka now.", nullptr},
      {"see all has no plural", [](const L& c) { return c.sellDocSeeAll(1); }, u"See all 1", nullptr},
      {"in days has no plural", [](const L& c) { return c.sellDocInDays(1); }, u"in 1 days", nullptr},
      {"number count 1", [](const L& c) { return c.stkShowCategories(1); }, u"Show 1 category",
       u"Onyesha aina 1"},
      {"number count 2.5", [](const L& c) { return c.stkShowCategories(2.5); }, u"Show 2.5 categories",
       nullptr},
      {"welcome 3 steps",
       [](const L& c) { return c.setupWelcomeSubtitle(QStringLiteral("Duka"), QStringLiteral("3")); },
       u"Duka \u00b7 three steps and you are ready to sell", u"Duka \u00b7 hatua tatu na uko tayari kuuza"},
      {"welcome 7 steps",
       [](const L& c) { return c.setupWelcomeSubtitle(QStringLiteral("Duka"), QStringLiteral("7")); },
       u"Duka \u00b7 7 steps and you are ready to sell", u"Duka \u00b7 hatua 7 na uko tayari kuuza"},
      {"colour known", [](const L& c) { return c.tillCategoryColourNamed(QStringLiteral("olive")); },
       u"Olive", u"Kijani-zeituni"},
      {"colour unknown", [](const L& c) { return c.tillCategoryColourNamed(QStringLiteral("Olive")); },
       u"Colour", u"Rangi"},
      {"table known", [](const L& c) { return c.syncTableName(QStringLiteral("pos_shifts")); },
       u"Till shifts", u"Zamu za kaunta"},
      {"table unknown", [](const L& c) { return c.syncTableName(QStringLiteral("widgets")); }, u"widgets",
       u"widgets"},
      {"label pages",
       [](const L& c) {
         return c.labelPageOfValues(QStringLiteral("3"), QStringLiteral("s"), QStringLiteral("1"), QString(),
                                    QStringLiteral("roll stock"));
       },
       u"3 labels \u00b7 1 page of roll stock", u"Lebo 3 \u00b7 ukurasa 1 kati ya roll stock"},
      {"products left off",
       [](const L& c) {
         return c.messageProductNoLongerOnFileLeftOff(QStringLiteral("2"), QStringLiteral("s"),
                                                      QStringLiteral("were"));
       },
       u"2 products no longer on file were left off.",
       u"Bidhaa 2 ambazo hazipo tena kwenye faili zimeachwa."},
      {"empty error text",
       [](const L& c) { return c.failureCouldNotWrite(QStringLiteral("/tmp/a"), QString()); },
       u"could not write /tmp/a: ", nullptr},
      {"import field joined by a stop",
       [](const L& c) {
         return c.failureUnknownImportField(QStringLiteral("products"), QStringLiteral("sku"));
       },
       u"unknown import field: products.sku", nullptr},
      {"results 1", [](const L& c) { return c.paletteResultCount(1); }, u"1 result", u"tokeo 1"},
      {"results 3", [](const L& c) { return c.paletteResultCount(3); }, u"3 results", u"matokeo 3"},
      {"Monday", [](const L& c) { return c.paletteWeekday(1); }, u"Mon", u"Jtt"},
      {"Sunday", [](const L& c) { return c.paletteWeekday(7); }, u"Sun", u"Jpl"},
      {"till full", [](const L& c) { return c.tillFull(); },
       u"This till already has 8 people signed in. Ask someone to log out first.", nullptr},
  };
  const TovraLocalizationsEn en;
  const TovraLocalizationsSw sw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(en), QString::fromUtf16(c.english));
    if (c.swahili != nullptr) {
      EXPECT_EQ(c.call(sw), QString::fromUtf16(c.swahili));
    }
  }
  // The Swahili catalogue names the same limit of 8 people.
  EXPECT_TRUE(sw.tillFull().contains(u'8'));
  // Assemblies read as products in Swahili.
  EXPECT_EQ(sw.asmShowResults(4), sw.buyShowProducts(4));
}

TEST(Catalogues, SharedTextsAgree) {
  const TovraLocalizationsEn en;
  const TovraLocalizationsSw sw;
  for (const TovraLocalizations* c :
       {static_cast<const TovraLocalizations*>(&en), static_cast<const TovraLocalizations*>(&sw)}) {
    EXPECT_EQ(c->authTooManyTries(), c->failureThisLocalAccountIsTemporarilyLocked());
    EXPECT_EQ(c->sellDocFulfilled(), c->statusDisplayFulfilled());
    EXPECT_EQ(c->sellDocPaid(), c->statusDisplayPaid());
    EXPECT_TRUE(c->failureSyncDocumentResolutionRequiredReopenTheDocumentEditForm().startsWith(
        QStringLiteral("SYNC_DOCUMENT_RESOLUTION_REQUIRED: ")));
  }
  EXPECT_EQ(sw.failureBusinessSettingsAreUnavailable(), sw.failureBusinessSettingsUnavailable());
  EXPECT_NE(en.failureBusinessSettingsAreUnavailable(), en.failureBusinessSettingsUnavailable());
  EXPECT_EQ(en.outputCheckingthesignedstablechannel(),
            QString::fromUtf16(u"Checking the signed stable channel\u2026"));
}

TEST(Catalogues, ValuesPrintInTheirDefaultForm) {
  EXPECT_EQ(TovraValue(42).text(), QStringLiteral("42"));
  EXPECT_EQ(TovraValue(-7LL).text(), QStringLiteral("-7"));
  EXPECT_EQ(TovraValue(3.0).text(), QStringLiteral("3"));
  EXPECT_EQ(TovraValue(0.1).text(), QStringLiteral("0.1"));
  EXPECT_EQ(TovraValue("Kariakoo").text(), QStringLiteral("Kariakoo"));
  const TovraLocalizationsEn en;
  EXPECT_EQ(en.productsMatch(3, 12), QStringLiteral("3 of 12 products match"));
  EXPECT_EQ(en.costingUnitOf(QStringLiteral("2.5 kg"), QStringLiteral("sugar")),
            QStringLiteral("2.5 kg of sugar"));
}

TEST(Catalogues, LookupByLanguageOnly) {
  const auto en = lookupTovraLocalizations({QStringLiteral("en"), {}, QStringLiteral("US")});
  EXPECT_EQ(en->localeName(), QStringLiteral("en"));
  EXPECT_FALSE(isSwahili(*en));
  const auto sw = lookupTovraLocalizations({QStringLiteral("sw"), {}, QStringLiteral("KE")});
  EXPECT_EQ(sw->localeName(), QStringLiteral("sw"));
  EXPECT_TRUE(isSwahili(*sw));
  EXPECT_TRUE(isSupportedLocale({QStringLiteral("SW"), {}, {}}));
  EXPECT_FALSE(isSupportedLocale({QStringLiteral("fr"), {}, {}}));
  try {
    lookupTovraLocalizations({QStringLiteral("fr"), {}, QStringLiteral("FR")});
    FAIL() << "French has no catalogue";
  } catch (const UnsupportedLocaleError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral(
        "TovraLocalizations.delegate failed to load unsupported locale \"fr_FR\". This is likely an "
        "issue with the localizations generation tool.")));
  }
}

TEST(Catalogues, InstalledCatalogueIsFoundFromBelow) {
  QObject root;
  QObject child(&root);
  QObject outside;
  EXPECT_EQ(l10n(&child)->localeName(), QStringLiteral("en"));
  EXPECT_EQ(l10n(nullptr)->localeName(), QStringLiteral("en"));
  installLocalizations(&root, std::make_shared<TovraLocalizationsSw>());
  EXPECT_TRUE(isSwahili(*l10n(&child)));
  EXPECT_FALSE(isSwahili(*l10n(&outside)));
  EXPECT_TRUE(root.findChildren<QObject*>().size() == 2);  // the child and one holder
  installLocalizations(&root, std::make_shared<TovraLocalizationsEn>());
  EXPECT_FALSE(isSwahili(*l10n(&child)));
  EXPECT_EQ(root.findChildren<QObject*>().size(), 2);
  installLocalizations(&root, nullptr);
  EXPECT_EQ(root.findChildren<QObject*>().size(), 1);
}

}  // namespace
}  // namespace tovra::app::ui
