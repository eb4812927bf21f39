#pragma once
// The frameless main window: our own caption strip and caption buttons, the
// window controls behind them, and the fit of the window to the primary
// display's work area.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "app/shell/providers_core.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/window_controls.h"

class QPainter;

namespace tovra::app::shell {

struct WindowFit {
  QRect bounds;
  QSize minimum;
  friend bool operator==(const WindowFit&, const WindowFit&) = default;
};

// 1280 by 800 (never larger than the work area) centred on it, offsets
// floored; minimum 960 by 640, never larger than the work area.
WindowFit fitWindowToWorkArea(const QRect& workArea);

enum class Glyph { minimize, maximize, restore, close };

// Paints one caption glyph in an s by s area at the painter's origin: 1-pixel
// outline strokes, anti-aliased for close only.
void paintGlyph(QPainter& painter, Glyph glyph, const QColor& stroke, qreal s);

// The controls over a Qt top-level window.
class WindowManagerControls : public ui::TovraWindowControls {
  Q_OBJECT
 public:
  explicit WindowManagerControls(QWidget* window);
  void minimize() override;
  void toggleMaximize() override;
  void close() override;
  void startDrag() override;
  void showSystemMenu() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
};

// Prepares the main window: unless TOVRA_NATIVE_TITLE_BAR is exactly "1",
// hides the native title bar and answers the controls (owned by the window);
// then fits the window to the primary display. Never fails: problems are
// printed as debug lines and leave the native frame.
ui::TovraWindowControls* initFramelessWindow(QWidget* window);

// Applies fitWindowToWorkArea for the primary screen; without a screen only
// the 960 by 640 minimum is set.
void fitToPrimaryDisplay(QWidget* window);

// The caption buttons: minimise, maximise or restore down, close (object
// names "window.minimize", "window.maximize", "window.close"), named for
// accessibility in the catalogue's language.
class TovraWindowCaptionButtons : public QWidget {
  Q_OBJECT
 public:
  TovraWindowCaptionButtons(ui::TovraWindowControls* controls, const ui::TovraLocalizations& catalogue,
                            QWidget* parent = nullptr);
};

// The frame around the app: a caption strip that drags the window (double
// click toggles maximised, right click opens the system menu), the caption
// buttons at its right, and the content below.
class TovraWindowFrame : public QWidget {
  Q_OBJECT
 public:
  TovraWindowFrame(ui::TovraWindowControls* controls, QWidget* content, bool dark,
                   const ui::TovraLocalizations& catalogue, QWidget* parent = nullptr);
  ui::TovraWindowControls* controls() const { return controls_; }
  // The controls of the nearest frame around a widget, or nullptr.
  static ui::TovraWindowControls* controlsOf(const QWidget* widget);

 private:
  ui::TovraWindowControls* controls_;
};

// The window controls, or nullptr when the app keeps the native title bar.
extern Provider<ui::TovraWindowControls*> windowControlsProvider;

}  // namespace tovra::app::shell
