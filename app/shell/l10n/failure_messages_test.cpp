#include "app/shell/l10n/failure_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tovra::app::shell {
namespace {

struct Case {
  const char16_t* input;
  const char16_t* english;
  const char16_t* swahili;  // null: not checked
};

TEST(FailureMessages, MapsKnownTextsAndShapes) {
  const Case cases[] = {
      // Exact entries, behind the prefixes that are stripped in order.
      {u"Customer is required.", u"Customer is required.", u"Mteja anahitajika."},
      {u"Exception: Customer is required.", u"Customer is required.", u"Mteja anahitajika."},
      {u"Bad state: Customer is required.", u"Customer is required.", u"Mteja anahitajika."},
      {u"Exception: Bad state: Customer is required.", u"Customer is required.", u"Mteja anahitajika."},
      {u"BridgeException: Customer is required.", u"Customer is required.", u"Mteja anahitajika."},
      // Wrong order of prefixes, other case, a trailing blank: not known.
      {u"Bad state: Exception: Customer is required.", u"Bad state: Exception: Customer is required.",
       u"Bad state: Exception: Customer is required."},
      {u"customer is required.", u"customer is required.", u"customer is required."},
      {u"Customer is required. ", u"Customer is required. ", u"Customer is required. "},
      {u"Exception: Something odd", u"Exception: Something odd", u"Exception: Something odd"},
      // A bridge error's own text form keeps its parentheses.
      {u"BridgeException(Customer is required.)", u"BridgeException(Customer is required.)", nullptr},
      // Telling entries: the key's text replaces the input.
      {u"This local account is temporarily locked.",
       u"Too many wrong tries. Wait 15 minutes, then try again.",
       u"Umejaribu vibaya mara nyingi mno. Subiri dakika 15, kisha ujaribu tena."},
      {u"Account or credential is invalid.", u"Wrong username, password or PIN. Try again.", nullptr},
      {u"This recovery approval has run out. Start again to approve it once more.",
       u"This recovery approval has run out or was already used. Start again to approve it once more.",
       nullptr},
      {u"This till already has 8 people signed in. Ask someone to log out first.",
       u"This till already has 8 people signed in. Ask someone to log out first.",
       u"Kaunta hii tayari ina watu 8 walioingia. Mwombe mtu mmoja atoke kwanza."},
      {u"Checking the signed stable channel\u2026", u"Checking the signed stable channel\u2026",
       u"Inakagua chaneli thabiti iliyosainiwa\u2026"},
      {u"Checking the signed stable channel...", u"Checking the signed stable channel...", nullptr},
      {u"SYNC_DOCUMENT_RESOLUTION_REQUIRED: reopen the document edit form",
       u"SYNC_DOCUMENT_RESOLUTION_REQUIRED: reopen the document edit form",
       u"SYNC_DOCUMENT_RESOLUTION_REQUIRED: fungua tena fomu ya kuhariri hati"},
      {u"POLICY_VERSION_CONFLICT", u"POLICY_VERSION_CONFLICT", u"POLICY_VERSION_CONFLICT"},
      // PIN length: the exact entry for 4, the rule for other digits, nothing for words.
      {u"PIN must be exactly 4 digits.", u"PIN must be exactly 4 digits.",
       u"PIN lazima iwe na tarakimu 4 kamili."},
      {u"PIN must be exactly 6 digits.", u"PIN must be exactly 6 digits.",
       u"PIN lazima iwe na tarakimu 6 kamili."},
      {u"PIN must be exactly six digits.", u"PIN must be exactly six digits.",
       u"PIN must be exactly six digits."},
      {u"Password must be at least 10 characters.", u"Password must be at least 10 characters.",
       u"Nenosiri lazima liwe na angalau herufi 10."},
      // Prefix rules map their rest; the prefix alone gives an empty rest.
      {u"Owner recovery failed: Wrong username or password.",
       u"Owner recovery failed: Wrong username or password.",
       u"Kurejesha ufikiaji wa mmiliki kumeshindwa: Jina la mtumiaji au nenosiri si sahihi."},
      {u"Owner recovery failed: ", u"Owner recovery failed: ",
       u"Kurejesha ufikiaji wa mmiliki kumeshindwa: "},
      {u"Could not reach Tovra Cloud: Exception: Sync interrupted for reconnect.",
       u"Could not reach Tovra Cloud: Sync interrupted for reconnect.",
       u"Imeshindwa kufikia Tovra Cloud: Usawazishaji umekatizwa ili kuunganisha upya."},
      // Shapes: order decides between overlapping ones.
      {u"could not read the backup folder: disk gone", u"could not read the backup folder: disk gone",
       u"imeshindwa kusoma folda ya nakala rudufu: disk gone"},
      {u"could not read the backup folder /b: denied", u"could not read the backup folder /b: denied",
       u"imeshindwa kusoma folda ya nakala rudufu /b: denied"},
      {u"could not read the backup /b/x.xkz: denied", u"could not read the backup /b/x.xkz: denied",
       u"imeshindwa kusoma nakala rudufu /b/x.xkz: denied"},
      {u"could not read /d/a.json for the backup: denied", u"could not read /d/a.json for the backup: denied",
       u"imeshindwa kusoma /d/a.json kwa ajili ya nakala rudufu: denied"},
      {u"could not read /d/a.json: denied", u"could not read /d/a.json: denied",
       u"imeshindwa kusoma /d/a.json: denied"},
      // A drive colon stays in the path; the inner text is mapped by its own rule.
      {u"could not write the backup to C:\\b\\x.xkz: Tovra Cloud did not answer within 30 seconds.",
       u"could not write the backup to C:\\b\\x.xkz: Tovra Cloud did not answer within 30 seconds.",
       u"imeshindwa kuandika nakala rudufu kwenye C:\\b\\x.xkz: Tovra Cloud haikujibu ndani ya sekunde 30."},
      {u"could not write /a: b: c", u"could not write /a: b: c", u"imeshindwa kuandika /a: b: c"},
      {u"unknown import field: products.sku.extra", u"unknown import field: products.sku.extra",
       u"sehemu ya uingizaji isiyojulikana: products.sku.extra"},
      {u"transaction t1 is not the one open on workspace w2",
       u"transaction t1 is not the one open on workspace w2",
       u"muamala t1 si ule ulio wazi kwenye eneo la kazi w2"},
      {u"workspace w1 is not open", u"workspace w1 is not open", u"eneo la kazi w1 halijafunguliwa"},
      // Rule 18 wins over rule 20 and maps its second part by rule 20.
      {u"a.json is not valid JSON: b is not a file", u"a.json is not valid JSON: b is not a file",
       u"a.json si JSON sahihi: b si faili"},
      {u"a.json is not valid JSON: Exception: odd", u"a.json is not valid JSON: Exception: odd",
       u"a.json si JSON sahihi: Exception: odd"},
      // A trailing line break belongs to the last part.
      {u"x.xkz is not a file\n", u"x.xkz is not a file\n", u"x.xkz is not a file\n"},
      {u"could not delete /a: gone\n", u"could not delete /a: gone\n", u"imeshindwa kufuta /a: gone\n"},
  };
  const ui::TovraLocalizationsEn en;
  const ui::TovraLocalizationsSw sw;
  for (const Case& c : cases) {
    const QString input = QString::fromUtf16(c.input);
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(failureMessage(en, input), QString::fromUtf16(c.english));
    if (c.swahili != nullptr) {
      EXPECT_EQ(failureMessage(sw, input), QString::fromUtf16(c.swahili));
    }
  }
}

TEST(FailureMessages, ErrorsOfEveryKind) {
  const ui::TovraLocalizationsSw sw;
  EXPECT_EQ(failureMessage(sw, std::optional<QString>()), QString());
  EXPECT_EQ(failureMessage(sw, std::exception_ptr()), QString());
  EXPECT_EQ(failureMessage(sw, std::runtime_error("Nothing to refund.")),
            QStringLiteral("Hakuna cha kurejesha."));
  EXPECT_EQ(failureMessage(sw, std::make_exception_ptr(std::runtime_error("Unlocked."))),
            QStringLiteral("Imefunguliwa."));
  EXPECT_EQ(failureMessage(sw, "Signed in."), QStringLiteral("Umeingia."));
  const auto shown = failureMessageFunction(std::make_shared<ui::TovraLocalizationsSw>());
  EXPECT_EQ(shown(QStringLiteral("Stop hosting")), QStringLiteral("Acha kuhudumia"));
}

}  // namespace
}  // namespace tovra::app::shell
