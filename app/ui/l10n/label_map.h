#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::ui {

// One row of a label map: the text as compared, and the catalogue text shown
// for it.
struct LabelRow {
  const char16_t* key;
  CatalogueText text;
};

// A fixed table from English texts, as their callers write or receive them,
// to their texts in the catalogue. Keys are unique; a key that is not in the
// table is not translated. Built once, read from the UI thread.
class LabelMap {
 public:
  LabelMap(std::initializer_list<LabelRow> rows);

  // The row for exactly this key, or null.
  const LabelRow* find(const QString& key) const;
  // The row's text in the catalogue's language; the fallback when the key is
  // unknown.
  QString translate(const TovraLocalizations& catalogue, const QString& key, const QString& fallback) const;
  qsizetype size() const { return index_.size(); }

 private:
  QHash<QString, LabelRow> index_;
};

// True when the catalogue's locale name begins with "en": the maps that keep
// English captions as their callers wrote them stop there.
bool isEnglishLocale(const TovraLocalizations& catalogue);

}  // namespace tovra::app::ui
