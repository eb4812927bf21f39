#include "app/ui/l10n/label_map.h"

#include <stdexcept>

namespace tovra::app::ui {

LabelMap::LabelMap(std::initializer_list<LabelRow> rows) {
  index_.reserve(static_cast<qsizetype>(rows.size()));
  for (const LabelRow& row : rows) {
    const QString key = QString::fromUtf16(row.key);
    if (index_.contains(key)) throw std::logic_error("label map with a repeated key: " + key.toStdString());
    index_.insert(key, row);
  }
}

const LabelRow* LabelMap::find(const QString& key) const {
  const auto it = index_.constFind(key);
  return it == index_.cend() ? nullptr : &it.value();
}

QString LabelMap::translate(const TovraLocalizations& catalogue, const QString& key,
                            const QString& fallback) const {
  const LabelRow* row = find(key);
  if (row == nullptr) return fallback;
  return (catalogue.*(row->text))();
}

bool isEnglishLocale(const TovraLocalizations& catalogue) {
  return catalogue.localeName().startsWith(QLatin1String("en"));
}

}  // namespace tovra::app::ui
