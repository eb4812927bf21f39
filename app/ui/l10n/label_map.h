#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>

namespace tovra::app::ui {

class TovraLocalizations;

// One row of a label map: the English text as compared, the English text to
// show and the Swahili text to show.
struct LabelRow {
  const char16_t* key;
  const char16_t* english;
  const char16_t* swahili;
};

// A fixed table of captions written in English where they are used, with
// their Swahili forms. Keys are unique; a key that is not in the table is
// not translated. Built once, read from the UI thread.
class LabelMap {
 public:
  LabelMap(std::initializer_list<LabelRow> rows);

  // The row for exactly this key, or null.
  const LabelRow* find(const QString& key) const;
  // The row's Swahili text for the Swahili catalogue, its English text for
  // any other; the fallback when the key is unknown.
  QString translate(const TovraLocalizations& catalogue, const QString& key, const QString& fallback) const;
  qsizetype size() const { return index_.size(); }

 private:
  QHash<QString, LabelRow> index_;
};

// True when the catalogue's locale name begins with "en": the maps that keep
// English captions as their callers wrote them stop there.
bool isEnglishLocale(const TovraLocalizations& catalogue);

}  // namespace tovra::app::ui
