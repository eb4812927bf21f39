#pragma once
// The status bar along the bottom of the back office (desktop width): leading
// items, one middle item and trailing items, neighbours parted by a faint
// "·". Each item is a child widget named by its key (e.g. "status.sync"); an
// item with a tap handler is a button, one with only a hint why it cannot be
// used (`info`) is drawn faint and disabled, with the hint as its tooltip.
// The trailing items never take more than half the bar. The middle item is
// cut to the whole words that fit its width.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace tovra::app::ui {

struct TovraStatusItem {
  QString key;
  QString label;
  std::optional<QColor> color;
  QString icon;
  int iconSize = 14;
  std::function<void()> onTap;
  QString info;
  QString tooltip;
};

struct TovraStatusBarModel {
  std::vector<TovraStatusItem> leading;
  std::optional<TovraStatusItem> middle;
  std::vector<TovraStatusItem> trailing;
  int horizontalPadding = 20;  // on the left; the right keeps 20
};

// The text when it fits `width` in that font; else its first words (at least
// one, split at single spaces) that fit with "…" after them, without a
// dangling separator (white space and . , ; : · — – - at their end); else
// the text unchanged, for the label's own ellipsis to cut.
QString wholeWordsThatFit(const QString& text, const QFont& font, double width);

class TovraStatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 30;
  explicit TovraStatusBar(QWidget* parent = nullptr);
  void setModel(TovraStatusBarModel model);
  const TovraStatusBarModel& model() const { return model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TovraStatusBarModel model_;
  QHBoxLayout* row_ = nullptr;
  std::vector<QWidget*> items_;
  QWidget* trailing_ = nullptr;
};

}  // namespace tovra::app::ui
