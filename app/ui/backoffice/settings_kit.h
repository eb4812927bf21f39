#pragma once
// The settings screens' small kit: hub tiles that sum up one settings area
// in a few value rows, the setup strip with its done steps and to-do pills,
// setting rows, section headings, the pill-shaped find field, the progress
// bar and the ink tag. Stateless views drawn from the compact tokens; every
// text size is a `px` size.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/ui/backoffice/small_parts.h"

class QLineEdit;

namespace tovra::app::ui {

struct TovraCompactTokens;

// The rule between hub rows and above setting rows: ink at 0.08 on a light
// canvas, white at 0.07 on a dark one.
QColor settingsHairline(const TovraCompactTokens& tokens);
// The width of a progress fill: the value clamped to 0..1 times the width.
double progressFillWidth(double value, double width);
// An ink tag's pill and text: ink and surface on a light canvas, white and
// canvas on a dark one.
std::pair<QColor, QColor> inkTagColors(const TovraCompactTokens& tokens);

class TovraInkTag : public QWidget {
  Q_OBJECT

 public:
  explicit TovraInkTag(const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

class TovraProgressBar : public QWidget {
  Q_OBJECT

 public:
  TovraProgressBar(double value, double height, std::optional<QColor> color = std::nullopt,
                   QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_;
  std::optional<QColor> color_;
};

struct TovraHubRow {
  QString label;
  QString value;
  TovraStateDot dot = TovraStateDot::none;
  QString tag;  // empty: a chevron instead
  std::function<void()> onTap;
  QString key;
};

struct TovraHubTileSpec {
  QString icon;
  QString title;
  QString subtitle;
  std::vector<TovraHubRow> rows;
  QString footnoteLead;
  QString footnote;
  std::function<void()> onTap;
  QString key;
};

// A surface card (radius 24): the head (icon well, title, subtitle,
// chevron), the rows with hairlines between them, and the footnote at the
// bottom when it is not empty. Views below it stand on a surface.
class TovraHubTile : public QWidget {
  Q_OBJECT

 public:
  explicit TovraHubTile(TovraHubTileSpec spec, QWidget* parent = nullptr);
  bool showsFootnote() const { return !spec_.footnote.isEmpty(); }
  QSize sizeHint() const override;
  // The rectangle of row `index` (for taps and tests).
  QRectF rowRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TovraHubTileSpec spec_;
};

struct TovraTodoPillSpec {
  QString label;
  QString detail;
  bool strong = false;
  std::function<void()> onTap;
  bool expand = false;
};

class TovraTodoPill : public QWidget {
  Q_OBJECT

 public:
  explicit TovraTodoPill(TovraTodoPillSpec spec, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TovraTodoPillSpec spec_;
};

class TovraDoneStep : public QWidget {
  Q_OBJECT

 public:
  explicit TovraDoneStep(const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// A 72-high surface card: title, count and progress on the left, then the
// done steps (clipped at the right) and the next-step views.
class TovraSetupStrip : public QWidget {
  Q_OBJECT

 public:
  TovraSetupStrip(const QString& title, const QString& count, double progress, const QStringList& doneSteps,
                  std::vector<QWidget*> nextSteps, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  QString count_;
};

struct TovraSettingRowSpec {
  QString title;
  QString subtitle;
  QWidget* trailing = nullptr;
  QString icon;
  bool showTag = false;
  QString tag;
  std::function<void()> onTap;
  bool divider = false;
};

class TovraSettingRow : public QWidget {
  Q_OBJECT

 public:
  explicit TovraSettingRow(TovraSettingRowSpec spec, QWidget* parent = nullptr);
  // The tag shows only when asked for and given.
  bool showsTag() const { return spec_.showTag && !spec_.tag.isEmpty(); }
  bool tappable() const { return bool(spec_.onTap); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TovraSettingRowSpec spec_;
};

class TovraSectionHeading : public QWidget {
  Q_OBJECT

 public:
  TovraSectionHeading(const QString& title, const QString& note = {}, const QString& aside = {},
                      QWidget* trailing = nullptr, QWidget* parent = nullptr);
};

struct TovraFindFieldSpec {
  QString hint;
  std::function<void(const QString&)> onChanged;
  std::function<void(const QString&)> onSubmitted;
  QString badge;
  QString fieldKey;
  QString clearKey;
  QString clearLabel;
  double height = 44;
};

// The pill-shaped find field. Whether the clear button or the badge shows
// is decided when the text changes through the field or the clear button.
class TovraFindField : public QWidget {
  Q_OBJECT

 public:
  explicit TovraFindField(TovraFindFieldSpec spec, QWidget* parent = nullptr);
  QLineEdit* editor() const { return editor_; }
  bool showsClear() const;
  bool showsBadge() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void place();
  TovraFindFieldSpec spec_;
  QLineEdit* editor_;
  QWidget* clear_;
};

}  // namespace tovra::app::ui
