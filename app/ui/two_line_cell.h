#pragma once
// SellTwoLines: the two-line cell of the sales-side lists (invoices, quotes,
// shipments, customer payments): a title (or a ready-made first line) with
// an optional icon, and under it an optional note whose tone says whether it
// needs attention.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

#include "app/ui/theme.h"

class QLabel;

namespace tovra::app::ui {

enum class SellLineTone { quiet, waiting };

struct SellNoteStyle {
  QColor color;
  QFont::Weight weight = QFont::Normal;
  double pointSize = 0;
  bool operator==(const SellNoteStyle&) const = default;
};

// The note's colour and weight for a tone on a token set: quiet notes are
// faint; waiting notes are semi-bold amber, darker on a light theme. The size
// is 1.5 below the interface size.
SellNoteStyle sellNoteStyle(SellLineTone tone, const TovraCompactTokens& tokens, double interfaceSize = 13);

class SellTwoLines : public QWidget {
  Q_OBJECT

 public:
  // `firstLine`, when given, replaces the icon and the title (the cell takes
  // ownership).
  SellTwoLines(const QString& title, const QString& note = {}, SellLineTone tone = SellLineTone::quiet,
               std::optional<QString> icon = std::nullopt, QWidget* firstLine = nullptr, QWidget* parent = nullptr);

  QLabel* noteLabel() const { return note_; }  // null when the note is empty

 private:
  QLabel* note_ = nullptr;
};

}  // namespace tovra::app::ui
