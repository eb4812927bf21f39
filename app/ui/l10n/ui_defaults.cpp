#include "app/ui/l10n/ui_defaults.h"

#include "app/ui/l10n/label_map.h"

namespace tovra::app::ui {

QString uiDefault(const TovraLocalizations& catalogue, const QString& text) {
  static const LabelMap kMap = {
      {u"Nothing in this window.", u"Nothing in this window.", u"Hakuna kitu katika kipindi hiki."},
      {u"Nothing to show.", u"Nothing to show.", u"Hakuna cha kuonyesha."},
      {u"Nothing outstanding.", u"Nothing outstanding.", u"Hakuna kinachodaiwa."},
      {u"Pick a date", u"Pick a date", u"Chagua tarehe"},
      {u"Pick a date range", u"Pick a date range", u"Chagua kipindi cha tarehe"},
      {u"Weight labels and loyalty cards too", u"Weight labels and loyalty cards too",
       u"Lebo za uzito na kadi za uaminifu pia"},
      {u"Scan barcode", u"Scan barcode", u"Changanua msimbo pau"},
      {u"Add", u"Add", u"Ongeza"},
  };
  return kMap.translate(catalogue, text, text);
}

}  // namespace tovra::app::ui
