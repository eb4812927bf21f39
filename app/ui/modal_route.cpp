#include "app/ui/modal_route.h"

#include <coroutine>
#include <QEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/l10n/localizations.h"
#include "app/ui/motion.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {

// The frame of a dialog or sheet: header (title, description, close button),
// body and optional footer.
QFrame* makeFrame(QWidget* body, const QString& title, const TovraFormFrameOptions& options, bool closable,
                  const QString& objectName) {
  auto* frame = new QFrame;
  frame->setObjectName(objectName);
  frame->setAutoFillBackground(true);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(0, 0, 0, 0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(24, 22, 16, 6);
  if (options.leading != nullptr) {
    header->addWidget(options.leading, 0, Qt::AlignTop);
    header->addSpacing(12);
  }
  auto* texts = new QVBoxLayout;
  auto* titleLabel = new QLabel(title);
  titleLabel->setObjectName("tovra.dialog.title");
  QFont font = titleLabel->font();
  font.setPointSizeF(font.pointSizeF() * 1.3);
  font.setWeight(QFont::DemiBold);
  titleLabel->setFont(font);
  if (options.titleTag != nullptr) {
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(options.titleTag, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
  } else {
    texts->addWidget(titleLabel);
  }
  if (!options.description.isEmpty()) {
    auto* description = new QLabel(options.description);
    description->setObjectName("tovra.dialog.description");
    description->setWordWrap(true);
    texts->addWidget(description);
  }
  header->addLayout(texts, 1);
  if (closable) {
    auto* close = new QPushButton(QStringLiteral("\u00D7"));
    close->setObjectName("tovra.dialog.close");
    close->setFixedSize(44, 44);
    close->setAccessibleName(l10n(frame)->modalClose());
    QObject::connect(close, &QPushButton::clicked, frame, [frame] {
      if (TovraModalRoute* route = TovraModalRoute::of(frame)) route->backGesture();
    });
    header->addWidget(close, 0, Qt::AlignTop);
  }
  column->addLayout(header);

  QWidget* content = body;
  if (options.scrollable) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    content = scroll;
  }
  auto* bodyBox = new QVBoxLayout;
  if (options.padded) bodyBox->setContentsMargins(24, 12, 24, 10);
  else bodyBox->setContentsMargins(0, 0, 0, 0);
  bodyBox->addWidget(content);
  column->addLayout(bodyBox, 1);
  if (options.footer != nullptr) {
    auto* footerBox = new QVBoxLayout;
    footerBox->setContentsMargins(24, 6, 24, 16);
    footerBox->addWidget(options.footer);
    column->addLayout(footerBox);
  }
  return frame;
}

}  // namespace

TovraModalRoute::TovraModalRoute(QWidget* window, QWidget* frame, TovraModalDismiss dismiss)
    : QWidget(window), dismiss_(dismiss), frame_(frame) {
  setObjectName("tovra.modal.outside");
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  frame->setParent(this);
  frame->setAttribute(Qt::WA_NoMousePropagation);
  frame->installEventFilter(this);
  if (window != nullptr) {
    window->installEventFilter(this);
    setGeometry(window->rect());
  }
  // Layers stack: a later one is raised above every earlier one.
  raise();
  show();
  frame->show();
  setFocus();
}

bool TovraModalRoute::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
    if (watched == parentWidget()) setGeometry(parentWidget()->rect());
    relayout();
  }
  return QWidget::eventFilter(watched, event);
}

void TovraModalRoute::relayout() {
  if (frame_ == nullptr) return;
  if (look_ != TovraModalLook::standard) {
    const QRect rest = restingGeometry();
    QRect at = rest;
    double opacity = 1;
    if (look_ == TovraModalLook::compactSheet) {
      const double offset = leaving_ ? QEasingCurve(QEasingCurve::InCubic).valueForProgress(1 - progress_)
                                     : 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress_);
      at.translate(0, int(std::round(offset * rest.height())));
    } else if (look_ == TovraModalLook::compactCard) {
      const TovraModalMotion::Card card = TovraModalMotion::card(progress_, !leaving_);
      const QSizeF size = QSizeF(rest.size()) * card.scale;
      at = QRectF(QRectF(rest).center() - QPointF(size.width() / 2, size.height() / 2), size).toRect();
      opacity = card.opacity;
    } else {
      opacity = progress_;  // the calm page fades with the layer
    }
    frame_->setGeometry(at);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(frame_->graphicsEffect());
    if (opacity < 1 && effect == nullptr) {
      effect = new QGraphicsOpacityEffect(frame_);
      frame_->setGraphicsEffect(effect);
    }
    if (effect != nullptr) effect->setOpacity(opacity);
    update();
    return;
  }
  {
    {
      // Dialogs are centred; sheets (objectName "tovra.sheet") stand at the right edge.
      const QSize hint = frame_->sizeHint().expandedTo(frame_->minimumSize());
      const bool sheet = frame_->objectName() == QLatin1String("tovra.sheet");
      const int least = !sheet ? 480 : frame_->property("sheetWidth").isValid() ? frame_->property("sheetWidth").toInt()
                                                                                 : 640;
      const int width = std::min(std::max(hint.width(), least), std::max(0, this->width() - 56));
      if (sheet) {
        const bool fit = frame_->property("fitContent").toBool();
        const int height = fit ? std::min(hint.height(), this->height() - 16) : this->height() - 16;
        frame_->setGeometry(this->width() - width - 8, 8, width, std::max(0, height));
      } else {
        const int height = std::min(hint.height(), std::max(200, this->height() - 32));
        frame_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
      }
      // A frame first shown at its size hint may keep that layout after the
      // layer has sized it (its resize can be swallowed while it is pending):
      // lay it out for the size it now has.
      if (QLayout* layout = frame_->layout(); layout != nullptr && layout->geometry() != frame_->rect()) {
        layout->setGeometry(frame_->rect());
      }
    }
  }
}

QRect TovraModalRoute::restingGeometry() const {
  const QSize hint = frame_->sizeHint().expandedTo(frame_->minimumSize());
  switch (look_) {
    case TovraModalLook::compactSheet: {
      const int w = std::min(width(), 640);
      const int h = std::min(hint.height(), std::max(0, height() - 24));
      return {(width() - w) / 2, height() - h, w, h};
    }
    case TovraModalLook::compactCard: {
      const QSizeF limits = compactModalLimits(QSizeF(size()), 0);
      const int w = std::min(std::max(hint.width(), 320), int(limits.width()));
      const int h = std::min(hint.height(), int(limits.height()));
      return {(width() - w) / 2, (height() - h) / 2, w, h};
    }
    case TovraModalLook::calm:
    case TovraModalLook::standard:
      break;
  }
  return rect();
}

QSizeF compactModalLimits(const QSizeF& window, double keyboardInset) {
  const double height = std::clamp(window.height() - keyboardInset - 48, 240.0, 640.0);
  return {std::min(980.0, window.width()), height};
}

void TovraModalRoute::present(TovraModalLook look) {
  look_ = look;
  if (look == TovraModalLook::standard) return;
  if (look == TovraModalLook::calm && parentWidget() != nullptr) {
    // A still, blurred copy of the window behind the calm page: scaled down
    // and up again with smoothing, which blurs by about six pixels.
    hide();
    const QPixmap shot = parentWidget()->grab();
    show();
    setFocus();
    if (!shot.isNull()) {
      const QSize small = shot.size() / 6;
      backdrop_ = shot.scaled(small.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  progress_ = 0;
  relayout();
  animateTo(1, [] {});
}

void TovraModalRoute::animateTo(double to, std::function<void()> done) {
  if (motion_ != nullptr) motion_->stop();
  auto* motion = new QVariantAnimation(this);
  motion_ = motion;
  motion->setStartValue(progress_);
  motion->setEndValue(to);
  using std::chrono::milliseconds;
  milliseconds duration = TovraModalMotion::duration();
  if (look_ == TovraModalLook::compactSheet) duration = TovraMotion::of(milliseconds(leaving_ ? 150 : 300));
  motion->setDuration(int(duration.count()));
  connect(motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toDouble();
    relayout();
  });
  connect(motion, &QAbstractAnimation::finished, this, [this, to, done = std::move(done)] {
    progress_ = to;
    relayout();
    done();
  });
  TovraMotion::start(motion, QAbstractAnimation::DeleteWhenStopped);
}

void TovraModalRoute::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  switch (look_) {
    case TovraModalLook::standard:
      painter.fillRect(rect(), QColor(15, 43, 71, 90));
      return;
    case TovraModalLook::calm: {
      painter.setOpacity(progress_);
      if (!backdrop_.isNull()) painter.drawPixmap(rect(), backdrop_);
      const bool dark = compactTokens(this).isDark();
      painter.fillRect(rect(), dark ? QColor::fromRgba(0x66000000) : QColor::fromRgba(0x2E0F2B47));
      return;
    }
    case TovraModalLook::compactSheet:
    case TovraModalLook::compactCard:
      painter.setOpacity(std::min(1.0, progress_));
      painter.fillRect(rect(), compactTokens(this).scrim());
      return;
  }
}

void TovraModalRoute::mousePressEvent(QMouseEvent* event) {
  event->accept();
  outsideTap();
}

void TovraModalRoute::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    event->accept();
    backGesture();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TovraModalRoute::pop(const QVariant& result) {
  if (done_) return;
  done_ = true;
  if (look_ == TovraModalLook::standard || TovraMotion::reduced()) {
    hide();
    emit closed(result);
    close();
    return;
  }
  // The result is answered at once; the layer then leaves with its motion
  // and takes no more input meanwhile.
  leaving_ = true;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  emit closed(result);
  QPointer<TovraModalRoute> self(this);
  animateTo(0, [self] {
    if (self == nullptr) return;
    self->hide();
    self->close();
  });
}

void TovraModalRoute::outsideTap() {
  if (dismiss_ == TovraModalDismiss::explicitOnly || dismiss_ == TovraModalDismiss::never) return;
  backGesture();
}

void TovraModalRoute::backGesture() {
  if (done_ || busy_ || holding_ || dismiss_ == TovraModalDismiss::never) return;
  if (dismiss_ == TovraModalDismiss::closable || !dirty_) {
    pop();
    return;
  }
  askBeforeLeaving();
}

QCoro::Task<> TovraModalRoute::askBeforeLeaving() {
  holding_ = true;
  QPointer<TovraModalRoute> self(this);
  const auto catalogue = l10n(this);
  const bool leave = co_await showTovraConfirmDialog(
      this, catalogue->modalDiscard(), catalogue->modalDiscardBody(), catalogue->modalDiscardTitle(),
      catalogue->modalKeepEditing(), QStringLiteral("tovra.modal.discard"), false);
  if (self == nullptr) co_return;  // the layer went while the question was open
  holding_ = false;
  if (leave) pop();
}

TovraModalRoute* TovraModalRoute::of(const QWidget* widget) {
  for (QObject* node = widget != nullptr ? widget->parent() : nullptr; node != nullptr; node = node->parent()) {
    if (auto* route = qobject_cast<TovraModalRoute*>(node)) return route;
  }
  return nullptr;
}

QWidget* TovraModalRoute::hostFor(QWidget* context) {
  if (context == nullptr) return nullptr;
  return context->window();
}

namespace {

// Resumes the waiting coroutine as the layer closes, in the same call: a
// queued resumption would be lost when the layer is deleted first.
class ClosedAwaiter {
 public:
  explicit ClosedAwaiter(TovraModalRoute* route) : route_(route) {}
  bool await_ready() const noexcept { return route_ == nullptr; }
  void await_suspend(std::coroutine_handle<> waiting) {
    connection_ = QObject::connect(
        route_, &TovraModalRoute::closed, route_,
        [this, waiting](const QVariant& result) {
          QObject::disconnect(connection_);
          result_ = result;
          waiting.resume();
        },
        Qt::DirectConnection);
  }
  QVariant await_resume() const { return result_; }

 private:
  QPointer<TovraModalRoute> route_;
  QMetaObject::Connection connection_;
  QVariant result_;
};

}  // namespace

TovraModalRoute::~TovraModalRoute() {
  // A layer removed without a result still answers its caller.
  if (!done_) {
    done_ = true;
    emit closed(QVariant());
  }
}

QCoro::Task<QVariant> showModalRoute(QWidget* context, QWidget* frame, TovraModalDismiss dismiss,
                                     TovraModalLook look) {
  auto* route = new TovraModalRoute(TovraModalRoute::hostFor(context), frame, dismiss);
  route->relayout();
  route->present(look);
  co_return co_await ClosedAwaiter(route);
}

QCoro::Task<bool> showTovraConfirmDialog(QWidget* context, QString confirmLabel, QString message, QString title,
                                         QString cancelLabel, QString confirmKey, bool destructive) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(message);
  text->setObjectName("tovra.dialog.message");
  text->setWordWrap(true);
  column->addWidget(text);
  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  auto* cancel = new QPushButton(cancelLabel);
  cancel->setObjectName("tovra.dialog.cancel");
  auto* confirm = new QPushButton(confirmLabel);
  confirm->setObjectName(confirmKey.isEmpty() ? QStringLiteral("tovra.dialog.confirm") : confirmKey);
  confirm->setProperty("destructive", destructive);
  confirm->setDefault(true);
  footer->addWidget(cancel);
  footer->addWidget(confirm);
  column->addLayout(footer);

  TovraFormFrameOptions options;
  options.scrollable = false;
  QFrame* frame = makeFrame(body, title, options, true, QStringLiteral("tovra.dialog"));
  frame->setMaximumWidth(384);
  QObject::connect(cancel, &QPushButton::clicked, frame, [frame] {
    if (TovraModalRoute* route = TovraModalRoute::of(frame)) route->pop();
  });
  QObject::connect(confirm, &QPushButton::clicked, frame, [frame] {
    if (TovraModalRoute* route = TovraModalRoute::of(frame)) route->pop(true);
  });
  const QVariant result = co_await showModalRoute(context, frame, TovraModalDismiss::guardUnsaved);
  co_return result.isValid() && result.toBool();
}

QCoro::Task<QVariant> showTovraFormDialog(QWidget* context, QWidget* content, QString title,
                                          TovraFormFrameOptions options, TovraModalDismiss dismiss) {
  QFrame* frame =
      makeFrame(content, title, options, dismiss != TovraModalDismiss::never, QStringLiteral("tovra.formDialog"));
  co_return co_await showModalRoute(context, frame, dismiss);
}

QCoro::Task<QVariant> showTovraFormSheet(QWidget* context, QWidget* content, QString title,
                                         TovraFormFrameOptions options) {
  QFrame* frame = makeFrame(content, title, options, true, QStringLiteral("tovra.sheet"));
  frame->setProperty("fitContent", options.fitContent);
  frame->setProperty("sheetWidth", options.size == TovraSheetSize::md       ? 520
                                   : options.size == TovraSheetSize::picker ? 440
                                                                            : 640);
  co_return co_await showModalRoute(context, frame, TovraModalDismiss::guardUnsaved);
}

namespace {

// The calm look's page: it covers the layer and places its content centred
// with 16 around it in a window at least 600 wide, else along the bottom edge.
class CalmPage : public QWidget {
 public:
  explicit CalmPage(QWidget* content) : content_(content) {
    setObjectName(QStringLiteral("calm.scrim"));
    content->setParent(this);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // The page stands where the scrim is: a press on it is a tap outside.
    event->accept();
    if (TovraModalRoute* route = TovraModalRoute::of(this)) route->outsideTap();
  }

 private:
  void place() {
    if (content_ == nullptr) return;
    const QSize hint = content_->sizeHint().expandedTo(content_->minimumSize());
    QRect at;
    if (width() >= 600) {
      const QRect room = rect().adjusted(16, 16, -16, -16);
      const QSize size = hint.boundedTo(room.size());
      at = QRect(room.center().x() - size.width() / 2 + 1, room.center().y() - size.height() / 2 + 1, size.width(),
                 size.height());
    } else {
      const int w = std::min(hint.width(), width());
      const int h = std::min(hint.height(), height());
      at = QRect((width() - w) / 2, height() - h, w, h);
    }
    if (auto* sheet = qobject_cast<TovraCalmSheet*>(content_.data())) {
      const double scale = TovraModalMotion::card(sheet->arrival(), true).scale;
      const QSizeF size = QSizeF(at.size()) * scale;
      at = QRectF(QRectF(at).center() - QPointF(size.width() / 2, size.height() / 2), size).toRect();
    }
    content_->setGeometry(at);
  }

  QPointer<QWidget> content_;
};

// The compact frames: the modal's centred card (the content on a surface
// rounded by 28) and the bottom sheet (rounded top corners and a grip).
class CompactFrame : public QWidget {
 public:
  CompactFrame(QWidget* content, bool sheet) : sheet_(sheet) {
    setObjectName(sheet ? QStringLiteral("tovra.compactSheet") : QStringLiteral("tovra.compactModal"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, sheet ? 22 : 20, 20, 20);
    column->addWidget(content);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const TovraCompactTokens& t = compactTokens(this);
    p.setBrush(t.surface);
    // A sheet's lower corners stand below the window's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, sheet_ ? 28 : 0), 28, 28);
    if (sheet_) {
      p.setBrush(t.hairline);
      p.drawRoundedRect(QRectF(width() / 2.0 - 18, 8, 36, 4), 2, 2);
    }
  }

 private:
  bool sheet_;
};

}  // namespace

TovraCalmSheet::TovraCalmSheet(QWidget* parent) : QWidget(parent), body_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("calm.sheet"));
  body_->setContentsMargins(24, 24, 24, 24);
  body_->setSpacing(12);
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(0);
  setGraphicsEffect(effect);
  // Arrives once, from the moment it is made, and never replays.
  auto* arrive = new QVariantAnimation(this);
  arrive->setStartValue(0.0);
  arrive->setEndValue(1.0);
  arrive->setDuration(int(TovraModalMotion::duration().count()));
  connect(arrive, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant& v) {
    arrival_ = v.toDouble();
    effect->setOpacity(TovraModalMotion::card(arrival_, true).opacity);
    if (parentWidget() != nullptr) QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
  });
  connect(arrive, &QAbstractAnimation::finished, this, [this, effect] {
    arrival_ = 1;
    effect->setOpacity(1);
    if (parentWidget() != nullptr) QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
  });
  TovraMotion::start(arrive, QAbstractAnimation::DeleteWhenStopped);
}

QSize TovraCalmSheet::sizeHint() const {
  const QSize inner = QWidget::sizeHint();
  return {std::min(440, std::max(360, inner.width())), inner.height()};
}

void TovraCalmSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(compactTokens(this).surface);
  p.drawRoundedRect(QRectF(rect()), 28, 28);
}

QCoro::Task<QVariant> showTovraCalmSheet(QWidget* context, QWidget* content, bool barrierDismissible) {
  co_return co_await showModalRoute(context, new CalmPage(content),
                                    barrierDismissible ? TovraModalDismiss::closable : TovraModalDismiss::explicitOnly,
                                    TovraModalLook::calm);
}

QCoro::Task<QVariant> showCompactSheet(QWidget* context, QWidget* content) {
  co_return co_await showModalRoute(context, new CompactFrame(content, true), TovraModalDismiss::closable,
                                    TovraModalLook::compactSheet);
}

QCoro::Task<QVariant> showCompactModal(QWidget* context, QWidget* content) {
  co_return co_await showModalRoute(context, new CompactFrame(content, false), TovraModalDismiss::closable,
                                    TovraModalLook::compactCard);
}

}  // namespace tovra::app::ui
