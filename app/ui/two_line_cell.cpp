#include "app/ui/two_line_cell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tovra::app::ui {

SellNoteStyle sellNoteStyle(SellLineTone tone, const TovraCompactTokens& tokens, double interfaceSize) {
  const double size = interfaceSize - 1.5;
  if (tone == SellLineTone::quiet) return {tokens.inkFaint, QFont::Normal, size};
  const bool light = relativeLuminance(tokens.canvas) >= 0.2;
  return {light ? QColor(0x8F, 0x62, 0x09) : QColor(0xED, 0xBB, 0x62), QFont::DemiBold, size};
}

SellTwoLines::SellTwoLines(const QString& title, const QString& note, SellLineTone tone, std::optional<QString> icon,
                           QWidget* firstLine, QWidget* parent)
    : QWidget(parent) {
  const TovraCompactTokens& tokens = compactTokens(parent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (firstLine != nullptr) {
    firstLine->setParent(this);
    column->addWidget(firstLine);
  } else {
    auto* line = new QHBoxLayout();
    line->setSpacing(7);
    if (icon) {
      auto* glyph = new QLabel(*icon, this);
      glyph->setObjectName(QStringLiteral("sellTwoLines.icon"));
      glyph->setFixedWidth(15);
      QPalette palette = glyph->palette();
      palette.setColor(QPalette::WindowText, tokens.inkSoft);
      glyph->setPalette(palette);
      line->addWidget(glyph);
    }
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("sellTwoLines.title"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setMinimumWidth(0);
    QFont font = titleLabel->font();
    font.setWeight(QFont::Medium);
    titleLabel->setFont(font);
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, tokens.ink);
    titleLabel->setPalette(palette);
    line->addWidget(titleLabel, 1);
    column->addLayout(line);
  }
  if (!note.isEmpty()) {
    const SellNoteStyle style = sellNoteStyle(tone, tokens);
    note_ = new QLabel(note, this);
    note_->setObjectName(QStringLiteral("sellTwoLines.note"));
    note_->setTextFormat(Qt::PlainText);
    note_->setMinimumWidth(0);
    QFont font = note_->font();
    font.setPointSizeF(style.pointSize);
    font.setWeight(style.weight);
    note_->setFont(font);
    QPalette palette = note_->palette();
    palette.setColor(QPalette::WindowText, style.color);
    note_->setPalette(palette);
    column->addWidget(note_);
  }
}

}  // namespace tovra::app::ui
