#include "app/ui/l10n/status_labels.h"

#include <gtest/gtest.h>

#include "app/ui/l10n/localizations.h"
#include "app/ui/l10n/ui_defaults.h"

namespace tovra::app::ui {
namespace {

struct Row {
  const char16_t* input;
  const char16_t* english;
  const char16_t* swahili;
};

TEST(StatusLabels, NormalisedLookupAndPassThrough) {
  const Row rows[] = {
      {u"pending_payment", u"Pending Payment", u"Inasubiri malipo"},
      {u"  Partially-Paid ", u"Partially Paid", u"Imelipwa kiasi"},
      {u"partially__--paid", u"Partially Paid", u"Imelipwa kiasi"},
      {u"CANCELED", u"Canceled", u"Imeghairiwa"},
      {u"cancelled", u"Cancelled", u"Imeghairiwa"},
      {u"complete", u"Complete", u"Imekamilika"},
      {u"completed", u"Completed", u"Imekamilika"},
      {u"never_connected", u"Never connected", u"Haijawahi kuunganishwa"},
      {u"not-assigned", u"Not Assigned", u"Haijapangiwa"},
      // Unknown: returned exactly as passed, not in the normalised form.
      {u"on_hold", u"on_hold", u"on_hold"},
      {u"_paid", u"_paid", u"_paid"},
      {u" Weird ", u" Weird ", u" Weird "},
  };
  const TovraLocalizationsEn en;
  const TovraLocalizationsSw sw;
  for (const Row& row : rows) {
    const QString input = QString::fromUtf16(row.input);
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(statusLabel(en, input), QString::fromUtf16(row.english));
    EXPECT_EQ(statusLabel(sw, input), QString::fromUtf16(row.swahili));
  }
}

TEST(UiDefaults, ExactAndCaseSensitive) {
  const TovraLocalizationsEn en;
  const TovraLocalizationsSw sw;
  EXPECT_EQ(uiDefault(sw, QStringLiteral("Add")), QStringLiteral("Ongeza"));
  EXPECT_EQ(uiDefault(sw, QStringLiteral("add")), QStringLiteral("add"));
  EXPECT_EQ(uiDefault(sw, QStringLiteral("Pick a date")), QStringLiteral("Chagua tarehe"));
  EXPECT_EQ(uiDefault(sw, QStringLiteral("Scan barcode")), QStringLiteral("Changanua msimbo pau"));
  EXPECT_EQ(uiDefault(en, QStringLiteral("Scan barcode")), QStringLiteral("Scan barcode"));
}

}  // namespace
}  // namespace tovra::app::ui
