#pragma once
// Views of the wholesale price lists screen: the row of one price list, the
// row of one product pack compared across the lists, and the card of
// numbered rules that says which price a document line receives. The screen
// computes every text; the views arrange and style it and report taps.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/l10n/localizations.h"
#include "app/ui/theme.h"

namespace tovra::app::features {

// ---- View-model functions

enum class FigureStyle { emphasised, quieter };
enum class ListRowColumn { customers, products, sold };
// How a figure of a list row is drawn: a customers count of "0", any products
// count and a sold amount of "—" are quieter.
FigureStyle listRowFigureStyle(ListRowColumn column, const QString& text);

// The note under a list's price for a pack: the last step of its ladder.
QString quantityBreakNote(const ui::TovraLocalizations& l10n, const QString& lowestPrice, const QString& quantity);
// The width of a list's cell in the comparison: wider for a draft list.
int compareCellWidth(bool draftList);

struct PriceRule {
  QString title;
  QString description;
  bool operator==(const PriceRule&) const = default;
};
// The four rules of "Which price goes on a line", in order.
std::vector<PriceRule> priceLineRules(const ui::TovraLocalizations& l10n);

struct RuleNumberColors {
  QColor circle;
  QColor digit;
  bool operator==(const RuleNumberColors&) const = default;
};
// The circle and digit colours of the rule at `index` (0-based): the first
// stands out, the others are quiet.
RuleNumberColors ruleNumberColors(const ui::TovraCompactTokens& tokens, int index, const QColor& cardColor);

// ---- Views

struct StateTagView {
  QString text;
  QString tone;
};

struct PriceListRowData {
  QString monogram;
  QString name;
  QString note;
  QString pricing;
  QString pricingDetail;
  QString customers;
  QString products;
  QString sold;  // "—" when nothing was sold
  StateTagView status;
  bool archived = false;
  std::function<void()> onTap;
};

class PriceListRow : public QWidget {
  Q_OBJECT

 public:
  explicit PriceListRow(PriceListRowData data, QWidget* parent = nullptr);
  bool opens() const { return static_cast<bool>(data_.onTap); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  PriceListRowData data_;
};

struct CompareCell {
  QString price;
  std::optional<QString> note;
  int width = 112;
};

class PriceCompareRow : public QWidget {
  Q_OBJECT

 public:
  PriceCompareRow(const QString& monogram, const QString& product, const QString& pack, const QString& cost,
                  const QString& standardPrice, const std::vector<CompareCell>& cells, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class PriceRulesCard : public QWidget {
  Q_OBJECT

 public:
  explicit PriceRulesCard(const std::vector<PriceRule>& rules, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tovra::app::features
