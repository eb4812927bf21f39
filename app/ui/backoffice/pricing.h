#pragma once
// The cells of the document line editor and the price-list screens: the line
// grid's header, the price cell with its price-source caption, the unit
// cell, the price-break chip, the price ladder and the unit option. They
// draw what their owners computed (prices come formatted); they only decide
// how each state is drawn and what is tappable. All share height 46, corner
// radius 13, a `sunken` fill (`surface` on a raised panel), a 2-pixel ink
// border while edited and a 1.5 hairline border when read-only.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace tovra::app::ui {

struct TovraCompactTokens;

enum class TovraPriceCellTone { plain, quantityBreak, byHand, readOnly };

// How a cell is filled and bordered; none: no fill, no border.
struct TovraCellLook {
  std::optional<QColor> fill;
  std::optional<QColor> border;
  double borderWidth = 0;
  QColor caption;  // the price cell's caption; the unit cell's name
  friend bool operator==(const TovraCellLook&, const TovraCellLook&) = default;
};
TovraCellLook priceCellLook(TovraPriceCellTone tone, bool editing, bool raised, const TovraCompactTokens& tokens);
TovraCellLook unitCellLook(bool readOnly, bool focused, bool raised, const TovraCompactTokens& tokens);

struct TovraEditorLineLabels {
  QString product, quantity, price, lineTotal, soldBy;
};

// One 22-high row of upper-cased column labels over the line grid.
class TovraEditorLineHeader : public QWidget {
  Q_OBJECT

 public:
  explicit TovraEditorLineHeader(TovraEditorLineLabels labels, QWidget* parent = nullptr);
  // Column rectangles (product, quantity, unit, price, line total) in a width.
  static std::vector<QRectF> columns(double width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TovraEditorLineLabels labels_;
};

struct TovraPriceCellSpec {
  QString caption;
  QString struck;  // the price a hand-typed one replaced
  QString value;
  TovraPriceCellTone tone = TovraPriceCellTone::plain;
  bool editing = false;
  bool raised = false;
  std::function<void()> onTap;
  QWidget* editor = nullptr;  // taken over; replaces the value while editing
};

class TovraPriceCell : public QWidget {
  Q_OBJECT

 public:
  explicit TovraPriceCell(TovraPriceCellSpec spec, QWidget* parent = nullptr);
  bool tappable() const { return bool(spec_.onTap); }
  QSize sizeHint() const override { return {142, 46}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TovraPriceCellSpec spec_;
};

struct TovraUnitCellSpec {
  QString name;
  QString detail;
  bool readOnly = false;
  bool focused = false;
  bool raised = false;
  std::function<void()> onTap;
};

class TovraUnitCell : public QWidget {
  Q_OBJECT

 public:
  explicit TovraUnitCell(TovraUnitCellSpec spec, QWidget* parent = nullptr);
  bool tappable() const { return !spec_.readOnly && bool(spec_.onTap); }
  bool showsChevron() const { return !spec_.readOnly; }
  QSize sizeHint() const override { return {146, 46}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TovraUnitCellSpec spec_;
};

struct TovraBreakChipSpec {
  bool add = false;
  QString quantity;
  QString price;
  std::function<void()> onRemove;
  std::function<void()> onTap;
  bool raised = false;
};

class TovraBreakChip : public QWidget {
  Q_OBJECT

 public:
  explicit TovraBreakChip(TovraBreakChipSpec spec, QWidget* parent = nullptr);
  // Left and right padding: 10 and 10, the right 7 when the cross shows.
  std::pair<double, double> padding() const { return {10, spec_.onRemove ? 7 : 10}; }
  QRectF removeRect() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QFont font(bool strong) const;
  TovraBreakChipSpec spec_;
};

struct TovraLadderStep {
  QString price;
  QString range;
  bool current = false;
};

// Equal tiles, 6 apart; only the current step is inverted.
class TovraPriceLadder : public QWidget {
  Q_OBJECT

 public:
  explicit TovraPriceLadder(std::vector<TovraLadderStep> steps, QWidget* parent = nullptr);
  // The tile's fill, caption and price colours.
  struct TileLook {
    QColor fill, caption, price;
    friend bool operator==(const TileLook&, const TileLook&) = default;
  };
  static TileLook tileLook(bool current, const TovraCompactTokens& tokens);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TovraLadderStep> steps_;
};

struct TovraUnitOptionSpec {
  QString name;
  QString contents;
  QString price;
  QString note;
  bool selected = false;
  std::function<void()> onTap;
  bool large = false;
};

class TovraUnitOption : public QWidget {
  Q_OBJECT

 public:
  explicit TovraUnitOption(TovraUnitOptionSpec spec, QWidget* parent = nullptr);
  // The ink border shows only on a large, selected option.
  bool bordered() const { return spec_.large && spec_.selected; }
  bool filled() const { return spec_.large || spec_.selected; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TovraUnitOptionSpec spec_;
};

}  // namespace tovra::app::ui
