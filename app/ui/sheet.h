#pragma once
// Sheets: a panel over a scrim, inside the window (a child of the context's
// top-level widget, never a separate window). A header with title, optional
// subtitle and a close button; the body views; an optional footer note. The
// sheet carries its key as objectName and deletes itself once closed.

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tovra::app::ui {

struct TovraSheetSpec {
  QString title;
  QString key;
  QString subtitle;
  QString icon;
  QString footerNote;
};

class TovraSheet : public QWidget {
  Q_OBJECT

 public:
  TovraSheet(QWidget* window, const TovraSheetSpec& spec);
  // The body's layout: callers add their views here.
  QVBoxLayout* body() const { return body_; }
  void setSubtitle(const QString& text);
  void setFooterNote(const QString& text);

 public slots:
  void dismiss();

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QWidget* card_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  bool closing_ = false;
};

// Opens a sheet over the context's window; answers it (already shown).
TovraSheet* showTovraSheet(QWidget* context, const TovraSheetSpec& spec);

}  // namespace tovra::app::ui
