#pragma once
// The frameless main window: our own caption strip and caption buttons, the
// window controls behind them, and the fit of the window to the primary
// display's work area.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>
#include <vector>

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

// Where the window stood when it was last moved or resized: its normal
// (not maximised) bounds and whether it was maximised.
struct WindowPlacement {
  QRect bounds;
  bool maximized = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Where the window goes at start. The saved bounds are kept when their top
// edge (the caption, 32 high) shows at least 100 pixels wide on one of the
// work areas; the window is then shrunk to that area when larger and moved
// inside it, never below the minimum of fitWindowToWorkArea. Anything else
// (nothing saved, an empty rectangle, a display that is gone) falls back to
// the fit on the primary work area.
WindowFit placeWindow(const std::optional<WindowPlacement>& saved, const std::vector<QRect>& workAreas,
                      const QRect& primaryArea);

// The placement kept in an INI file (keys window/bounds, window/maximized);
// none when the file holds no usable bounds.
std::optional<WindowPlacement> loadWindowPlacement(const QString& file);
// False (with a debug line) when the file could not be written.
bool saveWindowPlacement(const QString& file, const WindowPlacement& placement);
// Sets the window's minimum size and bounds (and maximised state) from the
// file by placeWindow over the given work areas.
void restoreWindowPlacement(QWidget* window, const QString& file, const std::vector<QRect>& workAreas,
                            const QRect& primaryArea);
// window.ini beside the device preferences.
QString defaultWindowPlacementPath();

// The edges of a w by h window that a pointer at `pos` (window coordinates)
// grabs: within `border` pixels of a side; corners grab both sides.
Qt::Edges resizeEdgesAt(const QSize& size, const QPoint& pos, int border);
// The bounds after dragging the grabbed edges by `delta`, never smaller than
// `minimum` (the opposite edges stay put).
QRect resizedBounds(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum);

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
// hides the native title bar, lets the pointer resize the window from its
// edges and answers the controls (owned by the window). Then places the
// window: with a placement file, where it last stood (placeWindow), and from
// then on every move and resize is written back to that file; without one,
// fitted to the primary display. Never fails: problems are printed as debug
// lines and leave the native frame.
ui::TovraWindowControls* initFramelessWindow(QWidget* window, const QString& placementFile = {});

// Lets the pointer resize a frameless window from a 6-pixel border along its
// edges (not while maximised or full screen): the cursor shows the resize
// shape there and a press starts the desktop's own resize, or, where the
// desktop offers none, resizes the window as the pointer moves. Owned by the
// window.
void enableEdgeResize(QWidget* window);

// Writes the window's placement to the file whenever it is moved, resized,
// maximised or restored (the bounds written are the normal ones), at most
// every 250 ms and once more when the window closes.
void keepWindowPlacement(QWidget* window, const QString& file);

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
// buttons at its right, and the content below; while a caption area is
// shown (ui::TovraWindowCaptionArea) the strip gives way to it.
class TovraWindowFrame : public QWidget {
  Q_OBJECT
 public:
  TovraWindowFrame(ui::TovraWindowControls* controls, QWidget* content, bool dark,
                   const ui::TovraLocalizations& catalogue, QWidget* parent = nullptr);
  ui::TovraWindowControls* controls() const { return controls_; }
  ui::TovraCaptionRegistry* captionRegistry() const { return registry_; }
  // The controls of the nearest frame around a widget, or nullptr.
  static ui::TovraWindowControls* controlsOf(const QWidget* widget);
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Without a caption area: the strip 32 high on top, the content below it.
  // With one: the content from the top edge, no strip, and the buttons as
  // high as the area shown last.
  void layOut();

  ui::TovraWindowControls* controls_;
  ui::TovraCaptionRegistry* registry_;
  QWidget* content_ = nullptr;
  QWidget* strip_ = nullptr;
  QWidget* captions_ = nullptr;
};

// The window controls, or nullptr when the app keeps the native title bar.
extern Provider<ui::TovraWindowControls*> windowControlsProvider;

}  // namespace tovra::app::shell
