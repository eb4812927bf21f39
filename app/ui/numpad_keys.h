#pragma once
// The digit keys of the compact numeric keypad and the update step of the
// gap-below view.
//
// NumpadDigitKeys lays out "1" to "9" in three rows; a tap hands the key's
// digit as a one-character text to the keypad's digit handler, which decides
// what it does to the value being typed. The zero key and the editing keys
// belong to the keypad's bottom row.
//
// TovraGapBelow lays its child out with a fixed gap below it; rebuilding it
// with an unchanged gap costs no layout.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace tovra::app::ui {

// The digit rows, top to bottom.
const std::array<std::array<QString, 3>, 3>& numpadDigitRows();

class NumpadDigitKeys : public QWidget {
  Q_OBJECT

 public:
  using DigitHandler = std::function<void(const QString& digit)>;
  explicit NumpadDigitKeys(DigitHandler onDigit, QWidget* parent = nullptr);

 private:
  DigitHandler onDigit_;
};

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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  GapBelowLayout layout_;
  QWidget* child_;
};

}  // namespace tovra::app::ui
