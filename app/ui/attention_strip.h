#pragma once
// The band that tells how many things wait in a few lists and opens a list
// from its count. It picks one of three layouts by the width it is given:
// below 720 px a scrolling row of chips; a single wide band with a heading
// when every item's pill fits beside it; otherwise a card whose wells flow
// into rows of up to three. Keys: the layout "tovra.attention.wide",
// ".wrapped" or ".narrow"; each well or chip "tovra.attention.<label>".

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace tovra::app::ui {

enum class TovraAttentionLayout { narrow, wide, wrapped };

// What the strip's layout rules need of the items: each item's pill need
// (its label and count widths plus 61).
double attentionPillNeed(double labelWidth, double countWidth);
// The width the wide band needs: 212, the pill needs, 8 between items.
double attentionWideNeed(const std::vector<double>& pillNeeds);
// Narrow below 720; wide when the width covers the wide need (or is not a
// number); else wrapped.
TovraAttentionLayout attentionLayoutFor(double width, double wideNeed);
// Columns of the wrapped card: 3, 2 or 1, the most for which the largest
// pill need still fits a share of the width.
int attentionColumns(double width, double largestPillNeed);
// The items cut, in order, into rows of `columns` (the last may be shorter).
std::vector<int> attentionRowSizes(int items, int columns);

struct TovraAttentionItem {
  QString label;
  int count = 0;
  std::function<void()> onTap;  // none: not a button
  bool urgent = false;
};

class TovraAttentionStrip : public QWidget {
 public:
  explicit TovraAttentionStrip(QWidget* parent = nullptr);
  void setModel(std::vector<TovraAttentionItem> items, QString title, QString subtitle);
  TovraAttentionLayout layoutShown() const { return shown_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();

  std::vector<TovraAttentionItem> items_;
  QString title_, subtitle_;
  TovraAttentionLayout shown_ = TovraAttentionLayout::wide;
  int columns_ = 0;
  bool built_ = false;
  QWidget* body_ = nullptr;
};

}  // namespace tovra::app::ui
