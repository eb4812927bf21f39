#pragma once
// The small shared components of the back-office pages: the status tag and
// the status badge of documents, the state dot, the switch track with the
// bare toggle and the filled switch row, the updating scope of dashboards,
// the sparkline, the line-chart legend, and the signed-quantity text of
// stock changes. All are drawn from the compact tokens and the typography
// steps; none keeps state except the switch knob's animation.
#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace tovra::app::ui {

class TovraLocalizations;

// The tone of a value line: plain ink, good, or bad (danger).
enum class TovraTone { plain, good, bad };
// The tone of a record state shown as a tag.
enum class StateTone { up, pending, down, muted };
enum class TovraStateDot { good, bad, check, none, todo };

// The tone of a status text, compared trimmed and lower-cased: "paid",
// "open", "overdue" ...; every other status, the empty one too, is muted.
StateTone statusTone(const QString& status);
// The display label before localisation: runs of "_" and "-" become one
// blank, the first character of every word is upper-cased ("partially_paid"
// -> "Partially Paid"); an empty result is "Unknown".
QString statusBadgeLabel(const QString& status);
// The localised word of a status: the catalogue's text of a known status,
// else the label itself.
QString statusBadgeText(const TovraLocalizations& catalogue, const QString& status);

// "− " and the formatter's text of the absolute value when negative, "+ "
// and its text when positive, its text of 0 (no sign) for zero.
QString tovraSigned(double value, const std::function<QString(double)>& format);

// A pill-shaped tag: tone `up` is goodWash with good text, `pending` the
// wait wash, `down` the danger wash, `muted` the neutral wash; waiting
// overrides the tone.
class StateTag : public QWidget {
  Q_OBJECT

 public:
  StateTag(const QString& text, StateTone tone, bool dense = false, bool waiting = false, QWidget* parent = nullptr);
  QString text() const { return text_; }
  StateTone tone() const { return tone_; }
  // The tag's fill and text colour for a token set.
  static std::pair<QColor, QColor> colors(StateTone tone, bool waiting, const struct TovraCompactTokens& tokens);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font() const;
  QString text_;
  StateTone tone_;
  bool dense_;
  bool waiting_;
};

// The status of a record as a tag of its localised label and tone.
class TovraStatusBadge : public StateTag {
  Q_OBJECT

 public:
  TovraStatusBadge(const TovraLocalizations& catalogue, const QString& status, QWidget* parent = nullptr);
};

class TovraDot : public QWidget {
  Q_OBJECT

 public:
  TovraDot(TovraStateDot state, double diameter, QWidget* parent = nullptr);
  TovraStateDot state() const { return state_; }
  // The fill of a dot; none for `todo`, which is a ring.
  static std::optional<QColor> fillOf(TovraStateDot state, const struct TovraCompactTokens& tokens);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TovraStateDot state_;
};

// The track of switches: a 46 × 28 pill with a 20-pixel knob that slides
// over 150 ms (a cut under reduced motion) when the value changes.
class TovraSwitchTrack : public QWidget {
  Q_OBJECT

 public:
  explicit TovraSwitchTrack(QWidget* parent = nullptr);
  void setValue(bool on);
  // Shows the value at once, without a slide (the first value of a switch).
  void jumpTo(bool on);
  void setTrackEnabled(bool enabled);
  bool value() const { return on_; }
  // 0 at the left (off) .. 1 at the right (on).
  double knob() const { return knob_; }
  static constexpr double disabledOpacity = 0.4;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool on_ = false;
  bool enabled_ = true;
  double knob_ = 0;
  QVariantAnimation motion_;
};

// The bare switch: enabled when it has an on-changed callback; a tap
// reports the opposite value and leaves showing the new one to its owner.
class TovraToggle : public QWidget {
  Q_OBJECT

 public:
  TovraToggle(bool value, std::function<void(bool)> onChanged = {}, const QString& semanticLabel = {},
              QWidget* parent = nullptr);
  void setValue(bool value);
  bool value() const { return track_->value(); }
  bool active() const { return bool(onChanged_); }
  TovraSwitchTrack* track() const { return track_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TovraSwitchTrack* track_;
  std::function<void(bool)> onChanged_;
};

// A filled panel with a label, an optional description and the switch
// track; a tap anywhere reports the opposite value when enabled.
class TovraFilledSwitch : public QWidget {
  Q_OBJECT

 public:
  TovraFilledSwitch(const QString& label, const QString& description, bool value,
                    std::function<void(bool)> onChanged = {}, const QString& key = {}, QWidget* parent = nullptr);
  void setValue(bool value);
  bool value() const { return track_->value(); }
  bool active() const { return bool(onChanged_); }
  TovraSwitchTrack* track() const { return track_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString label_;
  QString description_;
  TovraSwitchTrack* track_;
  std::function<void(bool)> onChanged_;
};

// The flag that a dashboard's figures are being refreshed, for the charts
// and figures below `scope`. Setting the same flag again notifies nobody.
struct TovraUpdatingScope {
  static void set(QWidget* scope, bool updating);
  // The flag of the nearest scope; false outside any.
  static bool of(const QObject* context);
};

// Whether page statistics are shown below `scope` (the user may hide
// them); true outside any scope.
struct TovraPageStatsScope {
  static void set(QWidget* scope, bool visible);
  static bool visibleOf(const QObject* context);
};

// The statistics strip of a page: its child while page statistics are
// shown, else nothing (the wrapper takes no room).
class TovraPageStats : public QWidget {
  Q_OBJECT

 public:
  explicit TovraPageStats(QWidget* child, QWidget* parent = nullptr);
  // Shows or hides the child by the nearest scope; the owner calls it when
  // the scope changes.
  void refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* child_;
};

// One line of a stock change: the item, its quantity before and after, and
// the signed change (as a rule made with tovraSigned) in a tone.
struct TovraChangeRow {
  QString label;
  QString before;
  QString after;
  QString change;
  TovraTone tone = TovraTone::plain;
};

// A smoothed line through the values (oldest first) with the area under it
// filled; one value or none draws nothing.
class TovraSparkline : public QWidget {
  Q_OBJECT

 public:
  TovraSparkline(std::vector<double> values, const QColor& color, double height, QWidget* parent = nullptr);
  bool drawsLine() const { return values_.size() > 1; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<double> values_;
  QColor color_;
};

struct TovraLegendSeries {
  QString label;
  QColor color;
  bool dashed = false;
};

// The series of a line chart as pills in a wrapping row, 6 apart.
class TovraLineLegend : public QWidget {
  Q_OBJECT

 public:
  TovraLineLegend(std::vector<TovraLegendSeries> series, bool compact = false, QWidget* parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Each chip's rectangle when laid out in `width`.
  std::vector<QRectF> layoutChips(double width) const;
  QFont font() const;
  std::vector<TovraLegendSeries> series_;
  bool compact_;
};

// A shaded value range behind a chart's lines, measured from the chart's
// lower bound.
struct TovraChartBand {
  double start = 0;
  double end = 0;
  QString name;
};

}  // namespace tovra::app::ui
