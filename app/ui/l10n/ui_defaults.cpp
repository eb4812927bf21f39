#include "app/ui/l10n/ui_defaults.h"

#include "app/ui/l10n/label_map.h"

namespace tovra::app::ui {

QString uiDefault(const TovraLocalizations& catalogue, const QString& text) {
  using L = TovraLocalizations;
  static const LabelMap kMap = {
      {u"Nothing in this window.", &L::uiDefaultNothingInThisWindow},
      {u"Nothing to show.", &L::uiDefaultNothingToShow},
      {u"Nothing outstanding.", &L::uiDefaultNothingOutstanding},
      {u"Pick a date", &L::uiDefaultPickADate},
      {u"Pick a date range", &L::uiDefaultPickADateRange},
      {u"Weight labels and loyalty cards too", &L::uiDefaultWeightLabelsAndLoyaltyCardsToo},
      {u"Scan barcode", &L::uiDefaultScanBarcode},
      {u"Add", &L::uiDefaultAdd},
  };
  return kMap.translate(catalogue, text, text);
}

}  // namespace tovra::app::ui
