#include "app/ui/backoffice/states.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/backoffice/paint_kit.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {

TovraEmptyState::TovraEmptyState(const QString& title, const QString& description, QWidget* action, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)) {
  setObjectName(QStringLiteral("tovra.emptyState"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(0);
  column->addStretch(1);
  title_->setObjectName(QStringLiteral("tovra.emptyState.title"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  column->addWidget(title_);
  if (!description.isEmpty()) {
    column->addSpacing(4);
    description_ = new QLabel(description, this);
    description_->setObjectName(QStringLiteral("tovra.emptyState.description"));
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    column->addWidget(description_);
  }
  if (action != nullptr) {
    column->addSpacing(12);
    column->addWidget(action, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
  style();
}

void TovraEmptyState::style() {
  const TovraTheme* theme = tovraTheme(this);
  const TovraTextStyle role = tovraType(this).typography().interface.style(6);
  const TovraKitColors kit =
      theme != nullptr ? theme->kit : TovraKitColors::fromTokens(compactTokens(this), compactTokens(this).isDark());
  QFont titleFont = role.font;
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  title_->setStyleSheet(QStringLiteral("color: %1").arg(kit.foreground.name(QColor::HexArgb)));
  if (description_ != nullptr) {
    description_->setFont(role.font);
    description_->setStyleSheet(QStringLiteral("color: %1").arg(kit.mutedForeground.name(QColor::HexArgb)));
  }
}

void TovraEmptyState::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ParentChange) style();
  QWidget::changeEvent(event);
}

void TovraEmptyState::showEvent(QShowEvent* event) {
  style();  // the theme of the window it ends up in
  QWidget::showEvent(event);
}

TovraModalQuietButton::TovraModalQuietButton(TovraModalAction action, bool enabled, QWidget* parent)
    : QWidget(parent), action_(std::move(action)), enabled_(enabled) {
  setObjectName(action_.key);
  setAccessibleName(action_.label);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setFocusPolicy(active() ? Qt::StrongFocus : Qt::NoFocus);
  if (active()) setCursor(Qt::PointingHandCursor);
}

QFont TovraModalQuietButton::font() const {
  QFont f = tovraType(this).px(14).font;
  f.setWeight(QFont::Medium);
  return f;
}

QSize TovraModalQuietButton::sizeHint() const {
  const double icon = action_.icon.isEmpty() ? 0 : 16 + 8;
  const double h = QFontMetricsF(font()).height();
  return {int(std::ceil(8 + icon + textWidth(font(), action_.label) + 8)), int(std::ceil(12 + h + 12))};
}

void TovraModalQuietButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(drawnOpacity());
  const TovraCompactTokens& t = compactTokens(this);
  const QColor ink = action_.destructive ? t.danger : t.inkSoft;
  if (hasFocus()) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ink, 0.10));
    p.drawRoundedRect(QRectF(rect()), 22, 22);
  }
  double x = 8;
  if (!action_.icon.isEmpty()) {
    paintLineIcon(p, QRectF(x, 0, 16, height()), lineIconNamed(action_.icon), 16, ink);
    x += 24;
  }
  paintTextLine(p, QRectF(x, 0, width() - x - 8, height()), font(), ink, action_.label);
}

void TovraModalQuietButton::mouseReleaseEvent(QMouseEvent* event) {
  if (active() && rect().contains(event->position().toPoint())) action_.onPressed();
}

void TovraModalQuietButton::keyPressEvent(QKeyEvent* event) {
  if (active() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
    action_.onPressed();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tovra::app::ui
