#pragma once
// The quick look of back-office lists: a medium side sheet with a record's
// key facts in labelled sections, a row of shortcut actions at the top and
// an optional footnote. It never edits; an action acts at once or leaves the
// quick look (leaveTovraQuickLook) to open a full page.
#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/ui/backoffice/small_parts.h"

namespace tovra::app::ui {

// The actions (in one sideways-scrolling row, 8 apart, then 16 of space)
// above the sections (16 apart). The body takes the views over.
class TovraQuickLookBody : public QWidget {
  Q_OBJECT

 public:
  TovraQuickLookBody(std::vector<QWidget*> sections, std::vector<QWidget*> actions, QWidget* parent = nullptr);
};

// A header (title, optional trailing note) over fields; when divided, every
// field but the last has a hairline along its bottom.
class TovraDetailSection : public QWidget {
  Q_OBJECT

 public:
  TovraDetailSection(const QString& title, const QString& note, std::vector<QWidget*> fields, bool divided = true,
                     QWidget* parent = nullptr);
  // How many fields carry a rule.
  int rules() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  QString note_;
  std::vector<QWidget*> fields_;
  bool divided_;
};

// A label on the left and a value (or a custom view) right-aligned; an empty
// value reads "–".
class TovraDetailField : public QWidget {
  Q_OBJECT

 public:
  TovraDetailField(const QString& label, const QString& value, QWidget* custom = nullptr,
                   TovraTone tone = TovraTone::plain, bool strong = false, QWidget* parent = nullptr);
  QString shownValue() const;
  QColor valueColor() const;
  QFont valueFont() const;
  void setRuled(bool ruled);
  bool ruled() const { return ruled_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 34}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFont labelFont() const;
  QString label_;
  QString value_;
  QWidget* custom_;
  TovraTone tone_;
  bool strong_;
  bool ruled_ = false;
};

// A 40-high chip with a label and optional icon, drawn selected when primary.
class TovraDetailAction : public QWidget {
  Q_OBJECT

 public:
  TovraDetailAction(const QString& label, const QString& icon, std::function<void()> onTap, bool primary = false,
                    QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString label_;
  QString icon_;
  std::function<void()> onTap_;
  bool primary_;
};

struct TovraQuickLookSpec {
  QString title;
  QString subtitle;
  QWidget* leading = nullptr;
  std::vector<QWidget*> sections;
  QWidget* tag = nullptr;
  QString footnote;
  std::vector<QWidget*> actions;
};

// Shows the quick look as a medium form sheet; completes when it closes.
QCoro::Task<QVariant> showTovraQuickLook(QWidget* context, TovraQuickLookSpec spec);
// Closes the quick look that holds `context` and runs `then` once it has
// gone, on the next turn of the event loop.
void leaveTovraQuickLook(QWidget* context, std::function<void()> then);

}  // namespace tovra::app::ui
