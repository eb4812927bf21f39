#pragma once
// Figures that change in place while the user looks at them.
//
// TovraTickerText shows a text with one number in it; when the number
// changes and the rest of the text keeps its shape it counts from the old
// number to the new one (200 ms, 300 ms inside a count-up scope). Any other
// change cuts to the new text. TovraRollingFigure shows a short figure and
// rolls the old text out and the new one in over 120 ms, upward when the
// number grows. Both draw digits with tabular figures, so the text's width
// holds while it counts, and both show each new text at once under reduced
// motion. GUI thread only.
#include <QString>
#include <QWidget>
#include <optional>

#include "app/ui/typography.h"

class QVariantAnimation;

namespace tovra::app::ui {

// The parsed form of a text with one number in it: the first run of a digit,
// further digits and commas, and optionally a point with digits. A sign is
// not part of the number: it stays in the prefix.
struct TickerFigure {
  QString prefix;
  double value = 0;
  int decimals = 0;
  bool grouped = false;  // written with "," thousands separators
  QString suffix;

  // None when the text holds no number.
  static std::optional<TickerFigure> parse(const QString& text);
  // The text with `value` (its absolute value) written in this figure's shape.
  QString format(double value) const;
  bool sameShape(const TickerFigure& other) const;
};

// The style with a face whose plain digits are of equal width (the tabular
// face of the theme when the style's own face has none), same size, weight
// and line box.
TovraTextStyle withTabularFigures(const TovraTextStyle& style);

// The scope under which figures count up from 0 when they first appear
// (dashboards set it on their content).
struct TovraCountUpScope {
  static void set(QWidget* scope, bool countUp = true);
  // The flag of the nearest marked scope; false when there is none.
  static bool of(const QObject* context);
};

class TovraTickerText : public QWidget {
  Q_OBJECT
 public:
  explicit TovraTickerText(QWidget* parent = nullptr);

  // The owner's text. A change starts a count or cuts (see above).
  void setText(const QString& text);
  const QString& text() const { return text_; }
  // The count-up flag; none: the enclosing count-up scope decides.
  void setCountUp(std::optional<bool> countUp) { countUp_ = countUp; }
  void setTextStyle(const TovraTextStyle& style);
  void setAlignment(Qt::Alignment alignment);

  // What is on screen: the count's current text while one runs, else text().
  QString shownText() const { return shown_.value_or(text_); }
  bool counting() const;
  int countDuration() const;

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void start(const TickerFigure& from, const TickerFigure& to, int ms);
  void cut();
  void frame();
  QVariantAnimation* run_;
  QString text_;
  std::optional<bool> countUp_;
  TovraTextStyle style_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  std::optional<TickerFigure> from_, to_;
  std::optional<QString> shown_;
  bool placed_ = false;
};

class TovraRollingFigure : public QWidget {
  Q_OBJECT
 public:
  explicit TovraRollingFigure(QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setTextStyle(const TovraTextStyle& style);

  // A roll is under way (the previous text still shows).
  bool rolling() const { return previous_.has_value(); }
  // The direction of the last roll: true when the number grew (or either
  // text is not a number).
  bool rollsUp() const { return up_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariantAnimation* roll_;
  QString text_;
  std::optional<QString> previous_;
  bool up_ = true;
  TovraTextStyle style_;
};

}  // namespace tovra::app::ui
