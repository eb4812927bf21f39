#include "app/shell/window_frame.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/shell/device_prefs.h"
#include "app/ui/theme.h"

namespace tovra::app::shell {

WindowFit fitWindowToWorkArea(const QRect& area) {
  const int w = std::min(1280, area.width());
  const int h = std::min(800, area.height());
  // Integer division floors here: the differences are never negative.
  return {QRect(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h),
          QSize(std::min(960, area.width()), std::min(640, area.height()))};
}

WindowFit placeWindow(const std::optional<WindowPlacement>& saved, const std::vector<QRect>& workAreas,
                      const QRect& primaryArea) {
  if (saved && !saved->bounds.isEmpty()) {
    const QRect caption(saved->bounds.topLeft(), QSize(saved->bounds.width(), 32));
    for (const QRect& area : workAreas) {
      if (area.isEmpty()) continue;
      const QRect shown = caption.intersected(area);
      if (shown.width() < 100 || shown.height() < caption.height()) continue;
      const QSize minimum = fitWindowToWorkArea(area).minimum;
      const int w = std::clamp(saved->bounds.width(), minimum.width(), area.width());
      const int h = std::clamp(saved->bounds.height(), minimum.height(), area.height());
      const int x = std::clamp(saved->bounds.x(), area.left(), area.left() + area.width() - w);
      const int y = std::clamp(saved->bounds.y(), area.top(), area.top() + area.height() - h);
      return {QRect(x, y, w, h), minimum};
    }
  }
  return fitWindowToWorkArea(primaryArea);
}

namespace {
constexpr auto kBoundsKey = "window/bounds";
constexpr auto kMaximizedKey = "window/maximized";
}  // namespace

std::optional<WindowPlacement> loadWindowPlacement(const QString& file) {
  if (!QFileInfo::exists(file)) return std::nullopt;
  QSettings settings(file, QSettings::IniFormat);
  const QRect bounds = settings.value(kBoundsKey).toRect();
  if (!bounds.isValid() || bounds.isEmpty()) return std::nullopt;
  return WindowPlacement{bounds, settings.value(kMaximizedKey).toBool()};
}

bool saveWindowPlacement(const QString& file, const WindowPlacement& placement) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(kBoundsKey, placement.bounds);
  settings.setValue(kMaximizedKey, placement.maximized);
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    qDebug().noquote() << "Window placement not saved:" << file;
    return false;
  }
  return true;
}

QString defaultWindowPlacementPath() {
  return QFileInfo(defaultDevicePrefsPath()).absoluteDir().filePath("window.ini");
}

Qt::Edges resizeEdgesAt(const QSize& size, const QPoint& pos, int border) {
  Qt::Edges edges;
  if (pos.x() < 0 || pos.y() < 0 || pos.x() >= size.width() || pos.y() >= size.height()) return edges;
  if (pos.x() < border) edges |= Qt::LeftEdge;
  if (pos.x() >= size.width() - border) edges |= Qt::RightEdge;
  if (pos.y() < border) edges |= Qt::TopEdge;
  if (pos.y() >= size.height() - border) edges |= Qt::BottomEdge;
  return edges;
}

QRect resizedBounds(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum) {
  // QRect's right() and bottom() are the last pixel: a width w from left l
  // ends at l + w - 1.
  QRect r = start;
  if (edges & Qt::LeftEdge) r.setLeft(std::min(start.left() + delta.x(), start.right() + 1 - minimum.width()));
  if (edges & Qt::RightEdge) r.setRight(std::max(start.right() + delta.x(), start.left() + minimum.width() - 1));
  if (edges & Qt::TopEdge) r.setTop(std::min(start.top() + delta.y(), start.bottom() + 1 - minimum.height()));
  if (edges & Qt::BottomEdge)
    r.setBottom(std::max(start.bottom() + delta.y(), start.top() + minimum.height() - 1));
  return r;
}

void paintGlyph(QPainter& p, Glyph glyph, const QColor& stroke, qreal s) {
  p.save();
  QPen pen(stroke);
  pen.setWidthF(1.0);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, glyph == Glyph::close);
  switch (glyph) {
    case Glyph::minimize:
      p.drawLine(QPointF(0, s / 2 + 0.5), QPointF(s, s / 2 + 0.5));
      break;
    case Glyph::maximize:
      p.drawRect(QRectF(QPointF(0.5, 0.5), QPointF(s - 0.5, s - 0.5)));
      break;
    case Glyph::restore: {
      p.drawRect(QRectF(QPointF(0.5, 2.5), QPointF(s - 2.5, s - 0.5)));
      QPainterPath back;
      back.moveTo(2.5, 2.5);
      back.lineTo(2.5, 0.5);
      back.lineTo(s - 0.5, 0.5);
      back.lineTo(s - 0.5, s - 2.5);
      back.lineTo(s - 2.5, s - 2.5);
      p.drawPath(back);
      break;
    }
    case Glyph::close:
      p.drawLine(QPointF(0, 0), QPointF(s, s));
      p.drawLine(QPointF(s, 0), QPointF(0, s));
      break;
  }
  p.restore();
}

// --- controls -----------------------------------------------------------------

WindowManagerControls::WindowManagerControls(QWidget* window)
    : ui::TovraWindowControls(window), window_(window) {
  window->installEventFilter(this);
  setMaximized(window->isMaximized());
  setFocused(!window->isVisible() || window->isActiveWindow());
}

void WindowManagerControls::minimize() {
  if (window_) window_->showMinimized();
}

void WindowManagerControls::toggleMaximize() {
  if (!window_) return;
  if (window_->isMaximized())
    window_->showNormal();
  else
    window_->showMaximized();
}

void WindowManagerControls::close() {
  if (window_) window_->close();
}

void WindowManagerControls::startDrag() {
  if (window_ && window_->windowHandle()) window_->windowHandle()->startSystemMove();
}

void WindowManagerControls::showSystemMenu() {
  if (!window_) return;
  // Desktops do not offer their window menu to a frameless window: ours holds
  // the same actions.
  const auto catalogue = ui::l10n(window_);
  QMenu menu(window_);
  menu.setObjectName("window.systemMenu");
  menu.addAction(catalogue->windowRestore(), [this] { window_->showNormal(); })
      ->setEnabled(window_->isMaximized());
  menu.addAction(catalogue->windowMinimize(), [this] { minimize(); });
  menu.addAction(catalogue->windowMaximize(), [this] { window_->showMaximized(); })
      ->setEnabled(!window_->isMaximized());
  menu.addSeparator();
  menu.addAction(catalogue->windowClose(), [this] { close(); });
  menu.exec(QCursor::pos());
}

bool WindowManagerControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::WindowStateChange:
        // Asked again, not taken from the event: a window restored from
        // minimised can come back maximised.
        setMaximized(window_->isMaximized());
        break;
      case QEvent::ActivationChange:
        setFocused(window_->isActiveWindow());
        break;
      default:
        break;
    }
  }
  return false;
}

namespace {

constexpr int kResizeBorder = 6;

Qt::CursorShape cursorFor(Qt::Edges edges) {
  const bool h = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool v = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (h && v) {
    const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  return h ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// Watches the native window (it sees every pointer event before the widgets
// do), so a border press never reaches the view under it.
class EdgeResizer : public QObject {
 public:
  explicit EdgeResizer(QWidget* window) : QObject(window), window_(window) {
    window->winId();  // the native window must exist to be watched
    window->windowHandle()->installEventFilter(this);
  }
  ~EdgeResizer() override { setShape({}); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (grab_) {
          window_->setGeometry(resizedBounds(grab_->start, grab_->edges,
                                             e->globalPosition().toPoint() - grab_->pressAt,
                                             window_->minimumSize()));
          return true;
        }
        setShape(e->buttons() == Qt::NoButton ? edgesAt(e->position().toPoint()) : Qt::Edges{});
        return false;
      }
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(e->position().toPoint());
        if (e->button() != Qt::LeftButton || !edges) return false;
        if (!window_->windowHandle()->startSystemResize(edges))
          grab_ = Grab{edges, window_->geometry(), e->globalPosition().toPoint()};
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (grab_) {
          grab_.reset();
          return true;
        }
        return false;
      case QEvent::Leave:
        if (!grab_) setShape({});
        return false;
      default:
        return false;
    }
  }

 private:
  struct Grab {
    Qt::Edges edges;
    QRect start;
    QPoint pressAt;
  };
  Qt::Edges edgesAt(const QPoint& pos) const {
    if (window_->isMaximized() || window_->isFullScreen() || window_->minimumSize() == window_->maximumSize())
      return {};
    return resizeEdgesAt(window_->size(), pos, kResizeBorder);
  }
  void setShape(Qt::Edges edges) {
    if (edges == shown_) return;
    if (shown_) QGuiApplication::restoreOverrideCursor();
    if (edges) QGuiApplication::setOverrideCursor(cursorFor(edges));
    shown_ = edges;
  }

  QWidget* window_;
  std::optional<Grab> grab_;
  Qt::Edges shown_;
};

class PlacementKeeper : public QObject {
 public:
  PlacementKeeper(QWidget* window, QString file) : QObject(window), window_(window), file_(std::move(file)) {
    timer_.setSingleShot(true);
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
    window->installEventFilter(this);
  }
  ~PlacementKeeper() override { flush(); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        if (window_->isVisible()) note();
        break;
      case QEvent::Close:
      case QEvent::Hide:
        if (window_->isVisible()) note();
        flush();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void note() {
    const Qt::WindowStates state = window_->windowState();
    // A minimised window keeps the placement it had before.
    if (state & Qt::WindowMinimized) return;
    const QRect normal = window_->normalGeometry();
    pending_ = WindowPlacement{normal.isValid() ? normal : window_->geometry(),
                               static_cast<bool>(state & Qt::WindowMaximized)};
    timer_.start();
  }
  void flush() {
    timer_.stop();
    if (!pending_) return;
    saveWindowPlacement(file_, *pending_);
    pending_.reset();
  }

  QWidget* window_;
  QString file_;
  QTimer timer_;
  std::optional<WindowPlacement> pending_;
};

}  // namespace

void enableEdgeResize(QWidget* window) { new EdgeResizer(window); }

void keepWindowPlacement(QWidget* window, const QString& file) { new PlacementKeeper(window, file); }

void restoreWindowPlacement(QWidget* window, const QString& file, const std::vector<QRect>& workAreas,
                            const QRect& primaryArea) {
  const std::optional<WindowPlacement> saved = loadWindowPlacement(file);
  const WindowFit fit = placeWindow(saved, workAreas, primaryArea);
  window->setMinimumSize(fit.minimum);
  window->setGeometry(fit.bounds);
  if (saved && saved->maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

namespace {

// Places the window where it last stood; false when no screen is known.
bool restorePlacement(QWidget* window, const QString& file) {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return false;
  std::vector<QRect> areas;
  for (QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(screen->availableGeometry().isEmpty() ? screen->geometry() : screen->availableGeometry());
  }
  QRect primaryArea = primary->availableGeometry();
  if (primaryArea.isEmpty()) primaryArea = primary->geometry();
  restoreWindowPlacement(window, file, areas, primaryArea);
  return true;
}

}  // namespace

void fitToPrimaryDisplay(QWidget* window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    qDebug().noquote() << "Display size unavailable: no primary screen";
    window->setMinimumSize(960, 640);
    return;
  }
  QRect area = screen->availableGeometry();
  if (area.isEmpty()) area = screen->geometry();
  const WindowFit fit = fitWindowToWorkArea(area);
  window->setMinimumSize(fit.minimum);
  window->setGeometry(fit.bounds);
}

ui::TovraWindowControls* initFramelessWindow(QWidget* window, const QString& placementFile) {
  ui::TovraWindowControls* controls = nullptr;
  const char* native = std::getenv("TOVRA_NATIVE_TITLE_BAR");
  if (native == nullptr || std::strcmp(native, "1") != 0) {
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    controls = new WindowManagerControls(window);
    enableEdgeResize(window);
  }
  if (placementFile.isEmpty() || !restorePlacement(window, placementFile)) fitToPrimaryDisplay(window);
  if (!placementFile.isEmpty()) keepWindowPlacement(window, placementFile);
  return controls;
}

// --- caption buttons and frame --------------------------------------------------

namespace {

constexpr int kCaptionHeight = 32;
constexpr int kCaptionButtonsWidth = 3 * 46;

class CaptionButton : public QWidget {
 public:
  CaptionButton(Glyph glyph, bool destructive, std::function<void()> action, QWidget* parent)
      : QWidget(parent), glyph_(glyph), destructive_(destructive), action_(std::move(action)) {
    setFixedWidth(46);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
  }
  void setGlyph(Glyph glyph) {
    glyph_ = glyph;
    update();
  }
  void setWindowFocused(bool focused) {
    focused_ = focused;
    update();
  }
  bool pressed() const { return pressed_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor ink = palette().color(QPalette::WindowText);
    QColor stroke = focused_ ? ink : ui::withAlpha(ink, 0.45);
    const bool hovered = underMouse();
    if (destructive_ && (hovered || pressed_)) {
      // The desktop's own close red, the same in both themes.
      p.fillRect(rect(), pressed_ ? QColor(0xB7, 0x27, 0x1A) : QColor(0xC4, 0x2B, 0x1C));
      stroke = Qt::white;
    } else if (pressed_) {
      p.fillRect(rect(), ui::withAlpha(ink, 0.1));
    } else if (hovered) {
      p.fillRect(rect(), ui::withAlpha(ink, 0.06));
    }
    p.translate((width() - 10) / 2, (height() - 10) / 2);
    paintGlyph(p, glyph_, stroke, 10);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) setPressed(true);
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Dragged off the button: the press no longer counts.
    if (pressed_ && !rect().contains(e->position().toPoint())) setPressed(false);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool tapped = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    setPressed(false);
    if (tapped && action_) action_();
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { setPressed(false); }

 private:
  void setPressed(bool pressed) {
    pressed_ = pressed;
    update();
  }
  Glyph glyph_;
  bool destructive_;
  bool focused_ = true;
  bool pressed_ = false;
  std::function<void()> action_;
};

class CaptionStrip : public QWidget {
 public:
  explicit CaptionStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("window.strip");
    setAutoFillBackground(true);
    ui::installWindowDragGestures(this);
  }
};

}  // namespace

TovraWindowCaptionButtons::TovraWindowCaptionButtons(ui::TovraWindowControls* controls,
                                                     const ui::TovraLocalizations& catalogue, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* minimize = new CaptionButton(
      Glyph::minimize, false, [controls] { controls->minimize(); }, this);
  auto* maximize = new CaptionButton(
      Glyph::maximize, false, [controls] { controls->toggleMaximize(); }, this);
  auto* close = new CaptionButton(
      Glyph::close, true, [controls] { controls->close(); }, this);
  minimize->setObjectName("window.minimize");
  maximize->setObjectName("window.maximize");
  close->setObjectName("window.close");
  minimize->setAccessibleName(catalogue.windowMinimize());
  close->setAccessibleName(catalogue.windowClose());
  const auto applyMaximized = [maximize, restoreDown = catalogue.windowRestoreDown(),
                               maximizeName = catalogue.windowMaximize()](bool maximized) {
    maximize->setGlyph(maximized ? Glyph::restore : Glyph::maximize);
    maximize->setAccessibleName(maximized ? restoreDown : maximizeName);
  };
  applyMaximized(controls->maximized());
  connect(controls, &ui::TovraWindowControls::maximizedChanged, this, applyMaximized);
  connect(controls, &ui::TovraWindowControls::focusedChanged, this, [=](bool focused) {
    for (auto* b : {minimize, maximize, close}) b->setWindowFocused(focused);
  });
  row->addWidget(minimize);
  row->addWidget(maximize);
  row->addWidget(close);
}

TovraWindowFrame::TovraWindowFrame(ui::TovraWindowControls* controls, QWidget* content, bool dark,
                                   const ui::TovraLocalizations& catalogue, QWidget* parent)
    : QWidget(parent), controls_(controls), registry_(new ui::TovraCaptionRegistry(controls, this)) {
  setObjectName("window.frame");
  const ui::TovraCompactTokens& tokens = ui::TovraCompactTokens::of(dark);
  QPalette captionPalette = palette();
  captionPalette.setColor(QPalette::Window, tokens.canvas);
  captionPalette.setColor(QPalette::WindowText, tokens.ink);
  content_ = content;
  content->setParent(this);
  strip_ = new CaptionStrip(this);
  strip_->setPalette(captionPalette);
  auto* stripRow = new QHBoxLayout(strip_);
  stripRow->setContentsMargins(12, 0, 0, 0);
  auto* title = new QLabel("Tovra", strip_);
  title->setObjectName("window.title");
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  stripRow->addWidget(title);
  stripRow->addStretch(1);
  captions_ = new TovraWindowCaptionButtons(controls, catalogue, this);
  captions_->setPalette(captionPalette);
  // Painted last, over the content and the bar it sits in.
  captions_->raise();
  connect(registry_, &ui::TovraCaptionRegistry::changed, this, &TovraWindowFrame::layOut);
  content->show();
  layOut();
}

void TovraWindowFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOut();
}

QSize TovraWindowFrame::sizeHint() const {
  return content_ ? content_->sizeHint() + QSize(0, kCaptionHeight) : QWidget::sizeHint();
}

void TovraWindowFrame::layOut() {
  const int w = width();
  const int h = height();
  const std::optional<int> bar = registry_->barHeight();
  if (bar) {
    content_->setGeometry(0, 0, w, h);
    strip_->setGeometry(0, 0, 0, 0);
    strip_->hide();
    captions_->setGeometry(w - kCaptionButtonsWidth, 0, kCaptionButtonsWidth, *bar);
  } else {
    content_->setGeometry(0, kCaptionHeight, w, std::max(0, h - kCaptionHeight));
    strip_->setGeometry(0, 0, w, kCaptionHeight);
    strip_->show();
    captions_->setGeometry(w - kCaptionButtonsWidth, 0, kCaptionButtonsWidth, kCaptionHeight);
  }
  captions_->raise();
}

ui::TovraWindowControls* TovraWindowFrame::controlsOf(const QWidget* widget) { return ui::windowControlsOf(widget); }

Provider<ui::TovraWindowControls*> windowControlsProvider("windowControlsProvider",
                                                          [](Ref&) -> ui::TovraWindowControls* {
                                                            return nullptr;
                                                          });

}  // namespace tovra::app::shell
