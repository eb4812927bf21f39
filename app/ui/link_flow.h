#pragma once
// Quiet text links in centred lines, separated by dots: a separator that
// would start or end a line is dropped (neither drawn nor hit). Items at even
// positions (0, 2, 4, ...) are links; the item at 2k-1 separates link 2k-2
// from link 2k.
#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <vector>

namespace tovra::app::ui {

struct LinkFlowArrangement {
  std::vector<QPointF> offsets;  // per item; items not placed stay at the origin
  std::vector<bool> placed;
  QSizeF size;
};

// Lines are filled link by link; a link whose separator and own width would
// pass `maxWidth` starts a new line alone. Lines are centred in the flow's
// width (the widest line, at most maxWidth) and stack without spacing; each
// item is centred vertically in its line.
LinkFlowArrangement arrangeLinkFlow(const std::vector<QSizeF>& sizes, double maxWidth);

class TovraLinkFlow : public QLayout {
 public:
  explicit TovraLinkFlow(QWidget* parent = nullptr);
  ~TovraLinkFlow() override;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

  // Whether the item at `index` was placed by the last layout.
  bool isPlaced(int index) const;

 private:
  std::vector<QSizeF> hints() const;
  QList<QLayoutItem*> items_;
  std::vector<bool> placed_;
};

// The calm screens' row of links: "·" separators between the links, in the
// px 15 style coloured inkFaint with 1 pixel of space on each side.
TovraLinkFlow* tovraCalmLinkRow(QWidget* parent, const QList<QWidget*>& links);

}  // namespace tovra::app::ui
