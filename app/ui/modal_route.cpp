#include "app/ui/modal_route.h"

#include <coroutine>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/l10n/localizations.h"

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
  auto* texts = new QVBoxLayout;
  auto* titleLabel = new QLabel(title);
  titleLabel->setObjectName("tovra.dialog.title");
  QFont font = titleLabel->font();
  font.setPointSizeF(font.pointSizeF() * 1.3);
  font.setWeight(QFont::DemiBold);
  titleLabel->setFont(font);
  texts->addWidget(titleLabel);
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
  {
    if (frame_ != nullptr) {
      // Dialogs are centred; sheets (objectName "tovra.sheet") stand at the right edge.
      const QSize hint = frame_->sizeHint().expandedTo(frame_->minimumSize());
      const bool sheet = frame_->objectName() == QLatin1String("tovra.sheet");
      const int width = std::min(std::max(hint.width(), sheet ? 640 : 480), std::max(0, this->width() - 56));
      if (sheet) {
        const bool fit = frame_->property("fitContent").toBool();
        const int height = fit ? std::min(hint.height(), this->height() - 16) : this->height() - 16;
        frame_->setGeometry(this->width() - width - 8, 8, width, std::max(0, height));
      } else {
        const int height = std::min(hint.height(), std::max(200, this->height() - 32));
        frame_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
      }
    }
  }
}

void TovraModalRoute::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(15, 43, 71, 90));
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
  hide();
  emit closed(result);
  close();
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

QCoro::Task<QVariant> showModalRoute(QWidget* context, QWidget* frame, TovraModalDismiss dismiss) {
  auto* route = new TovraModalRoute(TovraModalRoute::hostFor(context), frame, dismiss);
  route->relayout();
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
  co_return co_await showModalRoute(context, frame, TovraModalDismiss::guardUnsaved);
}

}  // namespace tovra::app::ui
