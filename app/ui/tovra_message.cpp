#include "app/ui/tovra_message.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

#include "app/ui/backoffice/paint_kit.h"
#include "app/ui/motion.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

constexpr double kToastWidth = 360;
constexpr double kNarrowWindow = 392;
constexpr auto kEnter = std::chrono::milliseconds(200);
constexpr auto kLeave = std::chrono::milliseconds(150);

QFont textFont(const QObject* context) {
  QFont f = tovraType(context).px(13.5).font;
  f.setWeight(QFont::DemiBold);
  return f;
}

QFont detailFont(const QObject* context) { return tovraType(context).px(11.5).font; }

QFont actionFont(const QObject* context) {
  QFont f = tovraType(context).px(13).font;
  f.setWeight(QFont::DemiBold);
  return f;
}

// The window's one messenger: the toast on screen and the one waiting for
// it to leave.
class Messenger : public QObject {
 public:
  explicit Messenger(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("tovra.messenger"));
    window->installEventFilter(this);
  }

  static Messenger* of(QWidget* window) {
    if (auto* m = window->findChild<Messenger*>(QStringLiteral("tovra.messenger"), Qt::FindDirectChildrenOnly))
      return m;
    return new Messenger(window);
  }

  void show(TovraToastCard* card, bool aboveDock) {
    card->setParent(window_);
    card->hide();
    card->setProperty("tovraAboveDock", aboveDock);
    if (next_ != nullptr) next_->deleteLater();
    next_ = card;
    if (current_ != nullptr) {
      leave(current_);  // the waiting card comes in once it has gone
    } else {
      enterNext();
    }
  }

  void leave(TovraToastCard* card) {
    if (card == nullptr || card->property("tovraLeaving").toBool()) return;
    card->setProperty("tovraLeaving", true);
    animateOpacity(card, 1, 0, kLeave, [this, card] {
      if (current_ == card) current_ = nullptr;
      card->deleteLater();
      enterNext();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize && current_ != nullptr) place(current_);
    return QObject::eventFilter(watched, event);
  }

 private:
  void enterNext() {
    if (next_ == nullptr || current_ != nullptr) return;
    current_ = next_;
    next_ = nullptr;
    TovraToastCard* card = current_;
    place(card);
    card->show();
    card->raise();
    animateOpacity(card, 0, 1, kEnter, [] {});
    QTimer::singleShot(toastDuration(card->spec().tone), card, [this, card] { leave(card); });
  }

  void place(TovraToastCard* card) {
    const TovraToastPlacement at = toastPlacement(window_->width(), card->property("tovraAboveDock").toBool());
    const int cardWidth = int(std::round(window_->width() - at.left - at.right));
    const int cardHeight = card->cardHeight(cardWidth);
    const QMargins m = TovraToastCard::shadowMargins();
    card->setGeometry(int(std::round(at.left)) - m.left(),
                      int(std::round(window_->height() - at.bottom - cardHeight)) - m.top(),
                      cardWidth + m.left() + m.right(), cardHeight + m.top() + m.bottom());
  }

  static void animateOpacity(QWidget* card, double from, double to, std::chrono::milliseconds duration,
                             std::function<void()> done) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    if (effect == nullptr) {
      effect = new QGraphicsOpacityEffect(card);
      card->setGraphicsEffect(effect);
    }
    auto* motion = new QVariantAnimation(card);
    motion->setStartValue(from);
    motion->setEndValue(to);
    motion->setDuration(int(TovraMotion::of(duration).count()));
    QObject::connect(motion, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    QObject::connect(motion, &QAbstractAnimation::finished, card, [effect, to, done = std::move(done)] {
      effect->setOpacity(to);
      done();
    });
    TovraMotion::start(motion, QAbstractAnimation::DeleteWhenStopped);
  }

  QWidget* window_;
  QPointer<TovraToastCard> current_;
  QPointer<TovraToastCard> next_;
};

}  // namespace

TovraToastPlacement toastPlacement(std::optional<double> windowWidth, bool aboveDock) {
  const double width = windowWidth.value_or(kNarrowWindow);
  const double side = width > kNarrowWindow ? (width - kToastWidth) / 2 : 16;
  return {side, side, aboveDock ? 96.0 : 16.0};
}

std::chrono::milliseconds toastDuration(TovraToastTone tone) {
  using namespace std::chrono_literals;
  return tone == TovraToastTone::failed ? std::chrono::milliseconds(86'400s) : std::chrono::milliseconds(4s);
}

TovraToastCard::TovraToastCard(TovraToastCardSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(QStringLiteral("tovra.toast"));
  setAccessibleName(spec_.text);
}

QRectF TovraToastCard::cardRect() const { return QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins())); }

QRectF TovraToastCard::actionRect() const {
  if (spec_.actionLabel.isEmpty()) return {};
  const QRectF card = cardRect();
  const double w = textWidth(actionFont(this), spec_.actionLabel) + 32;
  return {card.right() - 7 - w, card.center().y() - 20, w, 40};
}

int TovraToastCard::cardHeight(int cardWidth) const {
  if (!spec_.wrap) return 54;
  const double actionWidth = spec_.actionLabel.isEmpty() ? 0 : textWidth(actionFont(this), spec_.actionLabel) + 40;
  const double textWidthAvail = std::max(40.0, cardWidth - 8 - 38 - 12 - 16 - actionWidth);
  const QFontMetricsF text(textFont(this));
  const QRectF r = text.boundingRect(QRectF(0, 0, textWidthAvail, 1e6), Qt::TextWordWrap, spec_.text);
  double h = r.height();
  if (!spec_.detail.isEmpty())
    h += QFontMetricsF(detailFont(this)).boundingRect(QRectF(0, 0, textWidthAvail, 1e6), Qt::TextWordWrap,
                                                      spec_.detail).height();
  return std::max(54, int(std::ceil(h + 20)));
}

void TovraToastCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  const QRectF card = cardRect();
  const double radius = spec_.wrap ? 27 : card.height() / 2;
  // A soft shadow of ink at 0.22, 12 below the card, about 28 of blur.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 14; ++i) {
    const double grow = 14 - i;
    QColor shade = t.ink;
    shade.setAlphaF(0.22 / 14 * (i + 1) / 2);
    p.setBrush(shade);
    p.drawRoundedRect(card.translated(0, 12).adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
  }
  p.setBrush(t.fill());
  p.drawRoundedRect(card, radius, radius);

  const QColor ink = t.onFill();
  const QRectF circle(card.left() + 8, card.center().y() - 19, 38, 38);
  QColor well = spec_.tone == TovraToastTone::done     ? t.accent
                : spec_.tone == TovraToastTone::failed ? t.danger
                                                       : withAlpha(t.onFill(), 0.16);
  p.setBrush(well);
  p.drawEllipse(circle);
  paintLineIcon(p, circle, lineIconNamed(spec_.icon), 17, spec_.tone == TovraToastTone::plain ? ink : Qt::white);

  const QRectF action = actionRect();
  const double textLeft = circle.right() + 12;
  const double textRight = action.isEmpty() ? card.right() - 20 : action.left() - 8;
  const QRectF textBox(textLeft, card.top() + 8, textRight - textLeft, card.height() - 16);
  const QFont tf = textFont(this);
  const QFont df = detailFont(this);
  const QFontMetricsF tm(tf);
  const QFontMetricsF dm(df);
  const bool hasDetail = !spec_.detail.isEmpty();
  QString text = spec_.text;
  int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;
  if (!spec_.wrap) {
    // At most two lines (one with a detail below it), the last cut with an ellipsis.
    const int lines = hasDetail ? 1 : 2;
    QTextLayout layout(text, tf);
    layout.beginLayout();
    QString kept;
    for (int i = 0; i < lines; ++i) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(textBox.width());
      const QString part = text.mid(line.textStart(), line.textLength());
      const bool last = i == lines - 1 || line.textStart() + line.textLength() >= text.size();
      kept += last ? tm.elidedText(text.mid(line.textStart()), Qt::ElideRight, textBox.width()) : part;
      if (last) break;
    }
    layout.endLayout();
    text = kept;
  }
  p.setFont(tf);
  p.setPen(ink);
  if (hasDetail) {
    const double th = spec_.wrap ? tm.boundingRect(textBox, flags, text).height() : tm.height();
    const double dh = spec_.wrap ? dm.boundingRect(textBox, flags, spec_.detail).height() : dm.height();
    const double top = card.center().y() - (th + dh) / 2;
    p.drawText(QRectF(textLeft, top, textBox.width(), th), flags, text);
    p.setFont(df);
    p.setPen(withAlpha(ink, 0.65));
    p.drawText(QRectF(textLeft, top + th, textBox.width(), dh), spec_.wrap ? flags : Qt::AlignLeft | Qt::AlignTop,
               spec_.wrap ? spec_.detail : dm.elidedText(spec_.detail, Qt::ElideRight, textBox.width()));
  } else {
    p.drawText(textBox, flags, text);
  }
  if (!action.isEmpty()) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ink, 0.14));
    p.drawRoundedRect(action, 20, 20);
    paintTextLine(p, action, actionFont(this), ink, spec_.actionLabel, Qt::AlignCenter);
  }
}

void TovraToastCard::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (actionRect().contains(at)) {
    if (spec_.onAction) spec_.onAction();
    return;
  }
  // A tap on the card dismisses it (the only way a failed toast goes by itself).
  if (cardRect().contains(at) && parentWidget() != nullptr) Messenger::of(parentWidget())->leave(this);
}

TovraToastCard* showTovraToast(QWidget* context, TovraToastCard* card, bool aboveDock) {
  QWidget* window = context != nullptr ? context->window() : nullptr;
  if (window == nullptr) {
    delete card;
    return nullptr;
  }
  Messenger::of(window)->show(card, aboveDock);
  return card;
}

TovraToastCard* showTovraMessage(QWidget* context, const QString& text, TovraToastTone tone, bool aboveDock,
                                 const QString& icon) {
  TovraToastCardSpec spec;
  spec.icon = icon;
  spec.text = text;
  spec.tone = tone;
  return showTovraToast(context, new TovraToastCard(std::move(spec)), aboveDock);
}

}  // namespace tovra::app::ui
