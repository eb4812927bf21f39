#pragma once
// TovraFitFigure: a one-line figure that shows its full form when it fits,
// else its short form, scales whichever it shows down to 75 % before it gives
// up, and below that lays it out at the floor width (eliding it) and clips.
// Whenever the full text is not shown whole ("cut"), the full text is the
// view's tooltip and accessible name.
#include <QString>
#include <QWidget>
#include <optional>

#include "app/ui/typography.h"

namespace tovra::app::ui {

// How a figure of natural width `fullWidth` (and, when it has one, a short
// form of `shortWidth`) is shown in `maxWidth`. The short form is taken only
// when the full one does not fit even before scaling, and never when it has
// no width.
struct FitChoice {
  bool showShort = false;
  // The shown form reached the scale floor: laid out at `layoutWidth` and clipped.
  bool floored = false;
  double scale = 1;
  // The width the shown form is laid out at (before scaling).
  double layoutWidth = 0;
  bool cut() const { return showShort || floored; }
  friend bool operator==(const FitChoice&, const FitChoice&) = default;
};

inline constexpr double kFitScaleFloor = 0.75;

FitChoice chooseFit(double fullWidth, std::optional<double> shortWidth, double maxWidth);

class TovraFitFigure : public QWidget {
  Q_OBJECT
 public:
  explicit TovraFitFigure(QWidget* parent = nullptr);

  // The full text and its short form (none: the full form only).
  void setTexts(const QString& full, std::optional<QString> shortForm);
  // The full text with tovraShortFigure of it as the short form.
  void setFigure(const QString& text);
  void setTextStyle(const TovraTextStyle& style);
  // The text colour; none: the palette's window text.
  void setColor(std::optional<QColor> color);
  // Start, centre or end, as the layout direction resolves it.
  void setAlignment(Qt::Alignment alignment);

  const QString& text() const { return full_; }
  bool isCut() const { return choice_.cut(); }
  const FitChoice& choice() const { return choice_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void cutChanged(bool cut);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refit();
  double widthOf(const QString& text) const;
  double lineHeight() const;

  QString full_;
  std::optional<QString> short_;
  TovraTextStyle style_;
  std::optional<QColor> color_;
  Qt::Alignment alignment_ = Qt::AlignLeading | Qt::AlignVCenter;
  FitChoice choice_;
};

}  // namespace tovra::app::ui
