#pragma once
// TovraGapBelow puts a fixed gap under its child, but only while the child
// has height: a header that collapses to nothing (hidden, or a height of 0)
// takes its gap with it. Pages put one under their page header (gaps of 12
// and 14). Rebuilding it with an unchanged gap costs no layout.
#include <QWidget>
#include <optional>

namespace tovra::app::ui {

// The height a child of `childHeight` takes with its gap: the height plus the
// gap when the height is above 0, else 0.
double gapBelowHeight(double childHeight, double gap);
// The most height the child may take inside `maxHeight`: that less the gap,
// never below 0. An unbounded maximum (none) stays unbounded.
std::optional<double> gapBelowChildMax(std::optional<double> maxHeight, double gap);

// The layout object of TovraGapBelow: keeps the gap and asks for a new layout
// only when it changes.
class GapBelowLayout {
 public:
  explicit GapBelowLayout(double gap) : gap_(gap) {}
  double gap() const { return gap_; }
  // True when the gap changed (a new layout was asked for).
  bool setGap(double gap);
  int layoutRequests() const { return layoutRequests_; }

 private:
  double gap_;
  int layoutRequests_ = 0;
};

class TovraGapBelow : public QWidget {
  Q_OBJECT

 public:
  TovraGapBelow(double gap, QWidget* child, QWidget* parent = nullptr);
  // A rebuild with a new configuration: the gap goes to the layout object.
  void updateGap(double gap);
  const GapBelowLayout& layoutObject() const { return layout_; }
  QWidget* child() const { return child_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize withGap(QSize child) const;
  void place();
  GapBelowLayout layout_;
  QWidget* child_;
};

}  // namespace tovra::app::ui
