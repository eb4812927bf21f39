#include "app/features/price_lists/price_list_views.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tovra::app::features {

namespace {

const QString kEmDash = QStringLiteral("\u2014");

QLabel* text(QWidget* parent, const QString& value, const QString& name, bool strong = false, bool small = false) {
  auto* label = new QLabel(value, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  if (strong) font.setWeight(QFont::DemiBold);
  if (small) font.setPointSizeF(font.pointSizeF() - 1.5);
  label->setFont(font);
  return label;
}

QLabel* figure(QWidget* parent, const QString& value, const QString& name, int width, FigureStyle style,
               bool archived) {
  QLabel* label = text(parent, value, name, style == FigureStyle::emphasised);
  label->setFixedWidth(width);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setProperty("quieter", style == FigureStyle::quieter);
  // Figures are drawn in the label's own font and keep its digit widths:
  // they line up at their right edge, not digit by digit.
  const auto& tokens = ui::compactTokens(parent);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, style == FigureStyle::quieter || archived ? tokens.inkSoft : tokens.ink);
  label->setPalette(palette);
  return label;
}

QWidget* monogramTile(QWidget* parent, const QString& monogram, int side) {
  auto* tile = new QLabel(monogram, parent);
  tile->setObjectName(QStringLiteral("monogram"));
  tile->setFixedSize(side, side);
  tile->setAlignment(Qt::AlignCenter);
  return tile;
}

void drawTopRule(QWidget* widget) {
  QPainter painter(widget);
  painter.setPen(ui::compactTokens(widget).hairline);
  painter.drawLine(0, 0, widget->width(), 0);
}

}  // namespace

FigureStyle listRowFigureStyle(ListRowColumn column, const QString& value) {
  switch (column) {
    case ListRowColumn::customers: return value == QLatin1String("0") ? FigureStyle::quieter : FigureStyle::emphasised;
    case ListRowColumn::products: return FigureStyle::quieter;
    case ListRowColumn::sold: return value == kEmDash ? FigureStyle::quieter : FigureStyle::emphasised;
  }
  return FigureStyle::emphasised;
}

QString quantityBreakNote(const ui::TovraLocalizations& l10n, const QString& lowestPrice, const QString& quantity) {
  return l10n.priceListBreakNote(lowestPrice, quantity);
}

int compareCellWidth(bool draftList) { return draftList ? 150 : 112; }

std::vector<PriceRule> priceLineRules(const ui::TovraLocalizations& l10n) {
  return {
      {l10n.priceRuleTypedOnLine(), l10n.priceRuleTypedOnLineDetail()},
      {l10n.priceRuleQuantityBreak(), l10n.priceRuleQuantityBreakDetail()},
      {l10n.priceRulePriceList(), l10n.priceRulePriceListDetail()},
      {l10n.priceRuleStandardPrice(), l10n.priceRuleStandardPriceDetail()},
  };
}

RuleNumberColors ruleNumberColors(const ui::TovraCompactTokens& tokens, int index, const QColor& cardColor) {
  if (index != 0) return {tokens.sunken, tokens.inkSoft};
  if (ui::relativeLuminance(tokens.canvas) >= 0.2) return {tokens.ink, cardColor};
  return {QColor(Qt::white), tokens.canvas};
}

// ---- Price list row

PriceListRow::PriceListRow(PriceListRowData data, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
  setMinimumHeight(54);
  const auto& tokens = ui::compactTokens(parent);
  const QColor primary = data_.archived ? tokens.inkSoft : tokens.ink;
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->addWidget(monogramTile(this, data_.monogram, 46));
  row->addSpacing(16);

  const auto column = [&](const QString& top, const QString& bottom, const QString& name, bool strong, bool elide) {
    auto* box = new QWidget(this);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    QLabel* first = text(box, top, name, strong);
    QPalette palette = first->palette();
    palette.setColor(QPalette::WindowText, primary);
    first->setPalette(palette);
    lines->addWidget(first);
    QLabel* second = text(box, bottom, name + QStringLiteral(".detail"), false, true);
    QPalette faint = second->palette();
    faint.setColor(QPalette::WindowText, tokens.inkFaint);
    second->setPalette(faint);
    if (elide) second->setMinimumWidth(0);
    lines->addWidget(second);
    return box;
  };
  row->addWidget(column(data_.name, data_.note, QStringLiteral("priceList.name"), true, false), 115);
  row->addWidget(column(data_.pricing, data_.pricingDetail, QStringLiteral("priceList.pricing"), false, true), 140);
  row->addWidget(figure(this, data_.customers, QStringLiteral("priceList.customers"), 78,
                        listRowFigureStyle(ListRowColumn::customers, data_.customers), data_.archived));
  row->addWidget(figure(this, data_.products, QStringLiteral("priceList.products"), 80,
                        listRowFigureStyle(ListRowColumn::products, data_.products), data_.archived));
  row->addWidget(figure(this, data_.sold, QStringLiteral("priceList.sold"), 124,
                        listRowFigureStyle(ListRowColumn::sold, data_.sold), data_.archived));
  row->addSpacing(16);
  auto* status = new QLabel(data_.status.text, this);
  status->setObjectName(QStringLiteral("priceList.status"));
  status->setProperty("tone", data_.status.tone);
  status->setFixedWidth(78);
  status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(status);
  auto* opens = new QLabel(data_.onTap ? QStringLiteral("›") : QString(), this);
  opens->setObjectName(QStringLiteral("priceList.opens"));
  opens->setFixedWidth(18);
  row->addWidget(opens);
  if (data_.onTap) setCursor(Qt::PointingHandCursor);
}

void PriceListRow::mouseReleaseEvent(QMouseEvent* event) {
  if (data_.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    data_.onTap();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void PriceListRow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  drawTopRule(this);
}

// ---- Pack comparison row

PriceCompareRow::PriceCompareRow(const QString& monogram, const QString& product, const QString& pack,
                                 const QString& cost, const QString& standardPrice,
                                 const std::vector<CompareCell>& cells, QWidget* parent)
    : QWidget(parent) {
  setMinimumHeight(46);
  const auto& tokens = ui::compactTokens(parent);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->addWidget(monogramTile(this, monogram, 34));
  row->addSpacing(12);
  auto* names = new QVBoxLayout();
  names->setSpacing(0);
  names->addWidget(text(this, product, QStringLiteral("compare.product"), true));
  QLabel* packLabel = text(this, pack, QStringLiteral("compare.pack"), false, true);
  QPalette faint = packLabel->palette();
  faint.setColor(QPalette::WindowText, tokens.inkFaint);
  packLabel->setPalette(faint);
  names->addWidget(packLabel);
  row->addLayout(names, 1);
  QLabel* costLabel = figure(this, cost, QStringLiteral("compare.cost"), 84, FigureStyle::quieter, false);
  row->addWidget(costLabel);
  row->addWidget(figure(this, standardPrice, QStringLiteral("compare.standard"), 96, FigureStyle::emphasised, false));
  int index = 0;
  for (const CompareCell& cell : cells) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("compare.cell.") + QString::number(index++));
    box->setFixedWidth(cell.width);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    QLabel* price = figure(box, cell.price, QStringLiteral("compare.price"), cell.width, FigureStyle::emphasised, false);
    lines->addWidget(price);
    if (cell.note) {
      QLabel* note = text(box, *cell.note, QStringLiteral("compare.note"), false, true);
      note->setAlignment(Qt::AlignRight);
      QPalette notePalette = note->palette();
      notePalette.setColor(QPalette::WindowText, tokens.inkFaint);
      note->setPalette(notePalette);
      lines->addWidget(note);
    }
    row->addWidget(box);
  }
}

void PriceCompareRow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  drawTopRule(this);
}

// ---- Rules card

namespace {

class RuleNumber : public QWidget {
 public:
  RuleNumber(int number, RuleNumberColors colors, QWidget* parent)
      : QWidget(parent), number_(number), colors_(colors) {
    setFixedSize(24, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors_.circle);
    painter.drawEllipse(rect());
    painter.setPen(colors_.digit);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
  }

 private:
  int number_;
  RuleNumberColors colors_;
};

}  // namespace

PriceRulesCard::PriceRulesCard(const std::vector<PriceRule>& rules, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("priceRules"));
  const auto& tokens = ui::compactTokens(parent);
  auto* column = new QVBoxLayout(this);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (i > 0) {
      auto* rule = new QFrame(this);
      rule->setObjectName(QStringLiteral("priceRules.divider"));
      rule->setFrameShape(QFrame::HLine);
      column->addWidget(rule);
    }
    auto* row = new QHBoxLayout();
    auto* number = new RuleNumber(static_cast<int>(i) + 1, ruleNumberColors(tokens, static_cast<int>(i), tokens.surface), this);
    number->setObjectName(QStringLiteral("priceRules.number.") + QString::number(i + 1));
    row->addWidget(number, 0, Qt::AlignTop);
    row->addSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->addWidget(text(this, rules[i].title, QStringLiteral("priceRules.title"), true));
    QLabel* description = text(this, rules[i].description, QStringLiteral("priceRules.description"), false, true);
    description->setWordWrap(true);
    QPalette palette = description->palette();
    palette.setColor(QPalette::WindowText, tokens.inkSoft);
    description->setPalette(palette);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    column->addLayout(row);
  }
}

void PriceRulesCard::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto& tokens = ui::compactTokens(this);
  painter.setPen(tokens.hairline);
  painter.setBrush(tokens.surface);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
  QWidget::paintEvent(event);
}

}  // namespace tovra::app::features
