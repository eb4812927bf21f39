#include "app/features/printing/print_labels.h"

#include <gtest/gtest.h>

namespace tovra::app::features::printing {
namespace {

TEST(PrintLabels, KnownUnknownAndCase) {
  const struct {
    const char16_t* input;
    const char16_t* english;
    const char16_t* swahili;
  } cases[] = {
      // Case-sensitive, translated for every catalogue.
      {u"QTY", u"QTY", u"IDADI"},
      {u"qty", u"qty", u"qty"},
      {u"NOTES", u"NOTES", u"MAELEZO"},
      {u"DESCRIPTION", u"DESCRIPTION", u"MAELEZO"},
      {u"Sub-total", u"Sub-total", u"Jumla ndogo"},
      {u"open", u"open", u"wazi"},
      {u"Open", u"Open", u"Wazi"},
      {u"fulfilled", u"fulfilled", u"imetimizwa"},
      {u"Fulfilled", u"Fulfilled", u"Imekamilishwa"},
      {u"1\u201330 days late", u"1\u201330 days late", u"imechelewa siku 1\u201330"},
      {u"1-30 days late", u"1-30 days late", u"1-30 days late"},
  };
  const ui::TovraLocalizationsEn en;
  const ui::TovraLocalizationsSw sw;
  for (const auto& c : cases) {
    const QString input = QString::fromUtf16(c.input);
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(printLabel(en, input), QString::fromUtf16(c.english));
    EXPECT_EQ(printLabel(sw, input), QString::fromUtf16(c.swahili));
  }
  const auto translate = printLabelFunction(std::make_shared<ui::TovraLocalizationsSw>());
  EXPECT_EQ(translate(QStringLiteral("Account statement")), QStringLiteral("Taarifa ya akaunti"));
}

}  // namespace
}  // namespace tovra::app::features::printing
