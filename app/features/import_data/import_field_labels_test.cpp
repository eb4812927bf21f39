#include "app/features/import_data/import_field_labels.h"

#include <gtest/gtest.h>

namespace tovra::app::features::import_data {
namespace {

TEST(ImportFieldLabels, KnownUnknownAndCase) {
  const struct {
    const char16_t* input;
    const char16_t* english;
    const char16_t* swahili;
  } cases[] = {
      // Exact; English catalogues keep the text.
      {u"Customer name.", u"Customer name.", u"Jina la mteja."},
      {u"customers created", u"customers created", u"wateja walioundwa"},
      {u"draft, open, fulfilled, or cancelled.", u"draft, open, fulfilled, or cancelled.",
       u"Tumia draft, open, fulfilled, au cancelled."},
      {u"SKU", u"SKU", u"SKU"},
  };
  const ui::TovraLocalizationsEn en;
  const ui::TovraLocalizationsSw sw;
  for (const auto& c : cases) {
    const QString input = QString::fromUtf16(c.input);
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(importFieldLabel(en, input), QString::fromUtf16(c.english));
    EXPECT_EQ(importFieldLabel(sw, input), QString::fromUtf16(c.swahili));
  }
}

}  // namespace
}  // namespace tovra::app::features::import_data
