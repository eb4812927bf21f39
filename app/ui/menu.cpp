#include "app/ui/menu.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/ui/app_menu_state.h"
#include "app/ui/modal_route.h"
#include "app/ui/motion.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

QFont menuPxFont(const QWidget* w, double designPx, int weight) { return tovraType(w).px(designPx).withWeight(weight).font; }

class ChoiceRow : public QAbstractButton {
 public:
  ChoiceRow(QWidget* parent, TovraMenuChoice choice, bool touch)
      : QAbstractButton(parent), choice_(std::move(choice)), touch_(touch) {
    setObjectName(menuChoiceKey(choice_));
    setAccessibleName(choice_.label);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(touch ? 56 : 48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {200, touch_ ? 56 : 48}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TovraCompactTokens& t = compactTokens(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (choice_.selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(tovraSecondaryFill(this));
      p.drawRoundedRect(r, 16, 16);
    }
    const QColor ink = choice_.destructive ? t.danger : t.ink;
    double x = 8;
    const QString glyph = choice_.selected ? QStringLiteral("\u2713") : choice_.icon.left(1).toUpper();
    if (!glyph.isEmpty()) {
      const double side = touch_ ? 40 : 32;
      const QRectF tile(x, (r.height() - side) / 2, side, side);
      p.setPen(Qt::NoPen);
      p.setBrush(choice_.destructive ? t.dangerWash : choice_.selected ? t.surface : tovraSecondaryFill(this));
      p.drawRoundedRect(tile, touch_ ? 12 : 10, touch_ ? 12 : 10);
      p.setPen(ink);
      p.setFont(menuPxFont(this, 16, 600));
      p.drawText(tile, Qt::AlignCenter, glyph);
      x = tile.right() + 12;
    }
    const QRectF text(x, 6, r.width() - x - 8, r.height() - 12);
    p.setPen(ink);
    p.setFont(menuPxFont(this, touch_ ? 14.5 : 13.5, 600));
    const auto elided = [&](const QString& s, double w) {
      return p.fontMetrics().elidedText(s, Qt::ElideRight, static_cast<int>(w));
    };
    if (!choice_.detail) {
      p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, elided(choice_.label, text.width()));
      return;
    }
    p.drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
               elided(choice_.label, text.width()));
    p.setFont(menuPxFont(this, 11.5, 400));
    p.setPen(t.inkFaint);
    p.drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               elided(*choice_.detail, text.width()));
  }

 private:
  TovraMenuChoice choice_;
  bool touch_;
};

// The card's surface with its two shadows.
class CardSurface : public QWidget {
 public:
  using QWidget::QWidget;
  static constexpr int kShadow = 16;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow / 2.0, -kShadow, -kShadow * 1.5);
    p.setPen(Qt::NoPen);
    for (int i = 5; i >= 1; --i) {
      p.setBrush(QColor(0x0F, 0x2B, 0x47, 8));
      const double g = i * 3.0;
      p.drawRoundedRect(card.adjusted(-g, -g + 6, g, g + 8), 22 + g, 22 + g);
    }
    p.setBrush(compactTokens(this).surface);
    p.drawRoundedRect(card, 22, 22);
  }
};

// The caption heading the card: 10 px side padding, 8 above, 4 below.
class CaptionLine : public QWidget {
 public:
  CaptionLine(QWidget* parent, QString text, QFont font, QColor color)
      : QWidget(parent), text_(std::move(text)), color_(std::move(color)) {
    setFont(font);
    setFixedHeight(QFontMetrics(font).height() + 12);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(color_);
    p.drawText(QRectF(10, 8, width() - 20, height() - 12), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }

 private:
  QString text_;
  QColor color_;
};

}  // namespace

QString menuChoiceKey(const TovraMenuChoice& choice) {
  return choice.key.isEmpty() ? QStringLiteral("tovra.menu.") + choice.value.toString() : choice.key;
}

QWidget* buildTovraMenuCard(QWidget* parent, const std::optional<QString>& caption,
                            const std::vector<TovraMenuChoice>& choices, bool touch,
                            std::function<void(const QVariant&)> onChosen) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const TovraCompactTokens& t = compactTokens(parent);
  if (caption && !caption->isEmpty() && !touch) {
    QFont f = menuPxFont(parent, 10.5, 600);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.735);
    auto* head = new CaptionLine(box, caption->toUpper(), f, t.inkFaint);
    head->setObjectName(QStringLiteral("tovra.menu.caption"));
    column->addWidget(head);
  }
  for (const TovraMenuChoice& choice : choices) {
    if (choice.dividerBefore) {
      column->addSpacing(6);
      auto* line = new QWidget(box);
      line->setFixedHeight(1);
      line->setContentsMargins(8, 0, 8, 0);
      line->setAttribute(Qt::WA_StyledBackground, true);
      line->setStyleSheet(QStringLiteral("background: %1; margin: 0 8px;").arg(t.hairline.name(QColor::HexArgb)));
      column->addWidget(line);
      column->addSpacing(6);
    }
    auto* row = new ChoiceRow(box, choice, touch);
    const QVariant value = choice.value;
    QObject::connect(row, &QAbstractButton::clicked, box, [onChosen, value] {
      if (onChosen) onChosen(value);
    });
    column->addWidget(row);
  }
  return box;
}

TovraMenuLayer::TovraMenuLayer(QWidget* window, QRectF anchor, const std::optional<QString>& caption,
                               const std::vector<TovraMenuChoice>& choices, bool alignRight, double width)
    : QWidget(window), anchor_(anchor), alignRight_(alignRight) {
  setObjectName(QStringLiteral("tovra.menu.route"));
  setGeometry(window->rect());
  setFocusPolicy(Qt::StrongFocus);
  auto* surface = new CardSurface(this);
  surface->setObjectName(QStringLiteral("tovra.menu"));
  TovraOnSurface::set(surface, true);
  auto* l = new QVBoxLayout(surface);
  const int s = CardSurface::kShadow;
  l->setContentsMargins(s + 8, s / 2 + 8, s + 8, s * 3 / 2 + 8);
  auto* scroll = new QScrollArea(surface);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  QPointer<TovraMenuLayer> self(this);
  QWidget* card = buildTovraMenuCard(scroll, caption, choices, false, [self](const QVariant& v) {
    if (self) self->finish(v);
  });
  scroll->setWidget(card);
  card->setAutoFillBackground(false);
  l->addWidget(scroll);
  card->layout()->activate();
  const int contentHeight = card->sizeHint().height() + 4;
  const int maxHeight = window->height() - 32;
  // Scrolls only when the choices do not fit.
  if (contentHeight + 16 <= maxHeight) scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  surface->resize(static_cast<int>(width) + 2 * s, std::min(contentHeight + 16, maxHeight) + 2 * s);
  card_ = surface;
  place();
  show();
  raise();
  setFocus();
  // Fades in over 120 ms; a cut under reduced motion.
  auto* effect = new QGraphicsOpacityEffect(this);
  setGraphicsEffect(effect);
  auto* anim = new QVariantAnimation(this);
  anim->setStartValue(0.0);
  anim->setEndValue(1.0);
  anim->setDuration(120);
  anim->setEasingCurve(QEasingCurve::OutCubic);
  connect(anim, &QVariantAnimation::valueChanged, effect, [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
  TovraMotion::start(anim, QAbstractAnimation::DeleteWhenStopped);
}

void TovraMenuLayer::place() {
  const int s = CardSurface::kShadow;
  const QSizeF cardSize(card_->width() - 2 * s, card_->height() - 2 * s);
  const QPointF at = popupMenuPosition(size(), cardSize, anchor_, alignRight_);
  card_->move(static_cast<int>(at.x()) - s, static_cast<int>(at.y()) - s / 2);
}

void TovraMenuLayer::finish(std::optional<QVariant> value) {
  if (done_) return;
  done_ = true;
  hide();
  deleteLater();
  emit closed(std::move(value));
}

void TovraMenuLayer::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!card_->geometry().contains(event->position().toPoint())) finish(std::nullopt);
}

void TovraMenuLayer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    finish(std::nullopt);
    return;
  }
  QWidget::keyPressEvent(event);
}

QCoro::Task<std::optional<QVariant>> showTovraMenu(QWidget* context, QRectF anchor, std::optional<QString> caption,
                                                  std::vector<TovraMenuChoice> choices, bool alignRight,
                                                  double width) {
  QWidget* host = TovraModalRoute::hostFor(context);
  if (isCompactWidth(host->width())) {
    // A side sheet, closable by the user, titled with the caption.
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("tovra.sheet"));
    frame->setProperty("fitContent", true);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    auto* title = new QWidget(frame);
    title->setObjectName(QStringLiteral("tovra.menu.title"));
    title->setAccessibleName(caption.value_or(QString()));
    column->addWidget(title);
    QPointer<QWidget> guard(frame);
    column->addWidget(buildTovraMenuCard(frame, caption, choices, true, [guard](const QVariant& v) {
      if (!guard) return;
      if (TovraModalRoute* route = TovraModalRoute::of(guard)) route->pop(v);
    }));
    const QVariant result = co_await showModalRoute(context, frame, TovraModalDismiss::closable);
    if (!result.isValid()) co_return std::nullopt;
    co_return result;
  }
  auto* layer = new TovraMenuLayer(host, anchor, caption, choices, alignRight, width);
  co_return co_await qCoro(layer, &TovraMenuLayer::closed);
}

}  // namespace tovra::app::ui
