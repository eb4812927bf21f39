#include "app/ui/backoffice/settings_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ui/backoffice/paint_kit.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

void fillRounded(QPainter& p, const QRectF& r, double radius, const QColor& color) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(r, radius, radius);
}

// A label coloured by a token, picked up again whenever it is shown, so that
// it follows the theme of the window it ends up in.
class TokenLabel : public QLabel {
 public:
  TokenLabel(const QString& text, QColor TovraCompactTokens::*token) : QLabel(text), token_(token) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, compactTokens(this).*token_);
    setPalette(pal);
    QLabel::showEvent(event);
  }

 private:
  QColor TovraCompactTokens::*token_;
};

QLabel* label(const QString& text, const QFont& font, QColor TovraCompactTokens::*token, bool wrap) {
  auto* l = new TokenLabel(text, token);
  l->setFont(font);
  l->setWordWrap(wrap);
  return l;
}

constexpr double kTileHead = 46;
constexpr double kRowHeight = 32;

}  // namespace

QColor settingsHairline(const TovraCompactTokens& t) {
  return t.isDark() ? withAlpha(Qt::white, 0.07) : withAlpha(t.ink, 0.08);
}

double progressFillWidth(double value, double width) { return std::clamp(value, 0.0, 1.0) * width; }

std::pair<QColor, QColor> inkTagColors(const TovraCompactTokens& t) {
  return t.isDark() ? std::pair{QColor(Qt::white), t.canvas} : std::pair{t.ink, t.surface};
}

// --- Ink tag and progress bar

TovraInkTag::TovraInkTag(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TovraInkTag::sizeHint() const { return {int(std::ceil(textWidth(pxFont(this, 11, 600), text_) + 20)), 22}; }

void TovraInkTag::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto [pill, ink] = inkTagColors(compactTokens(this));
  const QRectF r(0, (height() - 22) / 2.0, width(), 22);
  fillRounded(p, r, 11, pill);
  paintTextLine(p, r.adjusted(10, 0, -10, 0), pxFont(this, 11, 600), ink, text_, Qt::AlignCenter);
}

TovraProgressBar::TovraProgressBar(double value, double height, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), value_(value), color_(color) {
  setFixedHeight(int(std::ceil(height)));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TovraProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const double r = height() / 2.0;
  fillRounded(p, QRectF(rect()), r, t.sunken);
  const double w = progressFillWidth(value_, width());
  if (w > 0) fillRounded(p, QRectF(0, 0, w, height()), std::min(r, w / 2), color_.value_or(t.accentInk));
}

// --- Hub tile

TovraHubTile::TovraHubTile(TovraHubTileSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(spec_.key);
  TovraOnSurface::set(this, true);
  setCursor(Qt::PointingHandCursor);
}

QSize TovraHubTile::sizeHint() const {
  const double rows = spec_.rows.empty() ? 0 : 8 + double(spec_.rows.size()) * kRowHeight + (spec_.rows.size() - 1);
  const double foot = showsFootnote() ? 4 + QFontMetricsF(pxFont(this, 11.5)).height() + 2 : 0;
  return {320, int(std::ceil(14 + kTileHead + rows + foot + 10))};
}

QRectF TovraHubTile::rowRect(int index) const {
  const double top = 14 + kTileHead + 8 + index * (kRowHeight + 1);
  return {16, top, width() - 28.0, kRowHeight};
}

void TovraHubTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  fillRounded(p, QRectF(rect()), 24, t.surface);
  p.setClipRect(rect());
  const QRectF inner = QRectF(rect()).adjusted(16, 14, -12, -10);
  // Head: icon well, title over subtitle, chevron.
  const QRectF well(inner.left(), inner.top(), 46, 46);
  fillRounded(p, well, 14, t.sunken);
  paintLineIcon(p, well, lineIconNamed(spec_.icon), 20, t.inkSoft);
  QFont title = pxFont(this, 15.5, 600);
  title.setLetterSpacing(QFont::AbsoluteSpacing, -0.08);
  const QFont subtitle = pxFont(this, 11.5);
  const double textLeft = well.right() + 13;
  const double textRight = inner.right() - 16 - 4;
  const double th = QFontMetricsF(title).height(), sh = QFontMetricsF(subtitle).height();
  const double top = well.center().y() - (th + sh) / 2;
  paintTextLine(p, QRectF(textLeft, top, textRight - textLeft, th), title, t.ink, spec_.title);
  paintTextLine(p, QRectF(textLeft, top + th, textRight - textLeft, sh), subtitle, t.inkFaint, spec_.subtitle);
  paintLineIcon(p, QRectF(inner.right() - 4 - 16, well.top(), 16, 46), TovraLineIcon::chevronRight, 16, t.inkFaint);
  // Rows.
  const QFont rowFont = pxFont(this, 12.5);
  for (size_t i = 0; i < spec_.rows.size(); ++i) {
    const TovraHubRow& row = spec_.rows[i];
    const QRectF r = rowRect(int(i));
    if (i > 0) p.fillRect(QRectF(r.left(), r.top() - 1, r.width(), 1), settingsHairline(t));
    paintTextLine(p, QRectF(r.left(), r.top(), 118, r.height()), rowFont, t.inkSoft, row.label);
    double x = r.left() + 118 + 9;
    if (row.dot != TovraStateDot::none) {
      const QRectF dot(x, r.center().y() - 4, 8, 8);
      if (auto fill = TovraDot::fillOf(row.dot, t)) {
        fillRounded(p, dot, 4, *fill);
      } else {
        p.setPen(QPen(t.inkFaint, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.adjusted(0.8, 0.8, -0.8, -0.8));
      }
      x += 8 + 9;
    }
    double end = r.right();
    if (!row.tag.isEmpty()) {
      const double tw = textWidth(pxFont(this, 11, 600), row.tag) + 20;
      const QRectF tag(end - tw, r.center().y() - 11, tw, 22);
      const auto [pill, ink] = inkTagColors(t);
      fillRounded(p, tag, 11, pill);
      paintTextLine(p, tag, pxFont(this, 11, 600), ink, row.tag, Qt::AlignCenter);
      end = tag.left() - 9;
    } else {
      paintLineIcon(p, QRectF(end - 4 - 13, r.top(), 13, r.height()), TovraLineIcon::chevronRight, 13,
                    withAlpha(t.inkFaint, 0.7));
      end -= 4 + 13 + 9;
    }
    const bool bad = row.dot == TovraStateDot::bad;
    paintTextLine(p, QRectF(x, r.top(), std::max(0.0, end - x), r.height()), pxFont(this, 12.5, bad ? 600 : 500),
                  bad ? t.danger : t.ink, row.value);
  }
  if (showsFootnote()) {
    const QFont lead = pxFont(this, 11.5);
    const QFont note = pxFont(this, 11.5, 500);
    const double h = QFontMetricsF(lead).height();
    const QRectF line(inner.left(), inner.bottom() - 2 - h, inner.width() - 4, h);
    const QString leadText = spec_.footnoteLead + QStringLiteral(" ");
    const double lw = std::min(line.width(), textWidth(lead, leadText));
    paintTextLine(p, QRectF(line.left(), line.top(), lw, h), lead, t.inkFaint, leadText);
    paintTextLine(p, QRectF(line.left() + lw, line.top(), line.width() - lw, h), note, t.inkSoft, spec_.footnote);
  }
}

void TovraHubTile::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  for (size_t i = 0; i < spec_.rows.size(); ++i) {
    if (rowRect(int(i)).contains(at)) {
      if (spec_.rows[i].onTap) spec_.rows[i].onTap();
      return;
    }
  }
  if (QRectF(16, 14, width() - 28.0, kTileHead).contains(at) && spec_.onTap) spec_.onTap();
}

// --- To-do pill and done step

TovraTodoPill::TovraTodoPill(TovraTodoPillSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setFixedHeight(48);
  setSizePolicy(spec_.expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

QSize TovraTodoPill::sizeHint() const {
  double w = 16 + textWidth(pxFont(this, 13.5, 600), spec_.label);
  if (!spec_.detail.isEmpty()) w += 10 + textWidth(pxFont(this, 11.5, 500), spec_.detail);
  return {int(std::ceil(w + 14 + 36 + 6)), 48};
}

void TovraTodoPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const bool dark = t.isDark();
  fillRounded(p, QRectF(rect()), 24, spec_.strong ? t.fill() : t.sunken);
  const QColor labelInk = spec_.strong ? t.onFill() : t.ink;
  const QFont labelFont = pxFont(this, 13.5, 600);
  const double labelW = std::min(textWidth(labelFont, spec_.label) + 1, width() - 16 - 56.0);
  paintTextLine(p, QRectF(16, 0, labelW, height()), labelFont, labelInk, spec_.label);
  const QRectF face(width() - 6 - 36, 6, 36, 36);
  if (!spec_.detail.isEmpty()) {
    const double x = 16 + labelW + 10;
    paintTextLine(p, QRectF(x, 0, std::max(0.0, face.left() - 14 - x), height()), pxFont(this, 11.5, 500),
                  spec_.strong ? withAlpha(labelInk, 0.65) : t.inkFaint, spec_.detail);
  }
  const bool inverted = spec_.strong && dark;
  fillRounded(p, face, 18, inverted ? t.canvas : t.surface);
  paintLineIcon(p, face, TovraLineIcon::arrowRight, 16, inverted ? QColor(Qt::white) : t.ink);
}

void TovraTodoPill::mouseReleaseEvent(QMouseEvent* event) {
  if (spec_.onTap && rect().contains(event->position().toPoint())) spec_.onTap();
}

TovraDoneStep::TovraDoneStep(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TovraDoneStep::sizeHint() const { return {int(std::ceil(20 + 6 + textWidth(pxFont(this, 12.5), text_))), 20}; }

void TovraDoneStep::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const QRectF circle(0, (height() - 20) / 2.0, 20, 20);
  fillRounded(p, circle, 10, t.goodWash);
  paintLineIcon(p, circle, TovraLineIcon::check, 12, t.good);
  paintTextLine(p, QRectF(26, 0, width() - 26.0, height()), pxFont(this, 12.5), t.inkSoft, text_);
}

// --- Setup strip

TovraSetupStrip::TovraSetupStrip(const QString& title, const QString& count, double progress,
                                 const QStringList& doneSteps, std::vector<QWidget*> nextSteps, QWidget* parent)
    : QWidget(parent), title_(title), count_(count) {
  setFixedHeight(72);
  TovraOnSurface::set(this, true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 12, 12, 12);
  row->setSpacing(0);
  auto* left = new QWidget;
  left->setFixedWidth(212);
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(9);
  column->addStretch(1);
  auto* head = new QHBoxLayout;
  auto* titleLabel = label(title, pxFont(this, 14.5, 600), &TovraCompactTokens::ink, false);
  titleLabel->setMinimumWidth(0);
  titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  head->addWidget(titleLabel, 1, Qt::AlignBaseline);
  head->addWidget(label(count, pxFont(this, 11.5, 500), &TovraCompactTokens::inkSoft, false), 0, Qt::AlignBaseline);
  column->addLayout(head);
  column->addWidget(new TovraProgressBar(progress, 6));
  column->addStretch(1);
  row->addWidget(left);
  row->addSpacing(20);
  // The done steps at their natural width, clipped at the right of their room.
  auto* room = new QWidget;
  room->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* steps = new QHBoxLayout(room);
  steps->setContentsMargins(0, 0, 0, 0);
  steps->setSpacing(12);
  for (const QString& s : doneSteps) steps->addWidget(new TovraDoneStep(s));
  steps->addStretch(1);
  row->addWidget(room, 1);
  for (QWidget* next : nextSteps) {
    row->addSpacing(8);
    row->addWidget(next);
  }
}

void TovraSetupStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  fillRounded(p, QRectF(rect()), 24, compactTokens(this).surface);
}

// --- Setting row and section heading

TovraSettingRow::TovraSettingRow(TovraSettingRowSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setMinimumHeight(52);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  if (tappable()) setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(spec_.icon.isEmpty() ? 0 : 18 + 12, 8, 0, 8);
  row->setSpacing(0);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(label(spec_.title, pxFont(this, 13.5, 500), &TovraCompactTokens::ink, true), 0);
  if (showsTag()) head->addWidget(new StateTag(spec_.tag, StateTone::up, true, false), 0, Qt::AlignVCenter);
  head->addStretch(1);
  column->addLayout(head);
  if (!spec_.subtitle.isEmpty()) {
    auto* sub = label(spec_.subtitle, pxFont(this, 11.5), &TovraCompactTokens::inkFaint, false);
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(sub);
  }
  row->addLayout(column, 1);
  if (spec_.trailing != nullptr) {
    row->addSpacing(16);
    row->addWidget(spec_.trailing, 0, Qt::AlignVCenter);
  }
}

void TovraSettingRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  if (spec_.divider) p.fillRect(QRectF(0, 0, width(), 1), settingsHairline(t));
  if (!spec_.icon.isEmpty())
    paintLineIcon(p, QRectF(0, 0, 18, height()), lineIconNamed(spec_.icon), 18, t.inkSoft);
}

void TovraSettingRow::mouseReleaseEvent(QMouseEvent* event) {
  if (tappable() && rect().contains(event->position().toPoint())) spec_.onTap();
}

TovraSectionHeading::TovraSectionHeading(const QString& title, const QString& note, const QString& aside,
                                         QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(label(title, pxFont(this, 14.5, 600), &TovraCompactTokens::ink, false), 0, Qt::AlignBaseline);
  if (!aside.isEmpty()) {
    row->addSpacing(10);
    auto* a = label(aside, pxFont(this, 11.5), &TovraCompactTokens::inkFaint, false);
    a->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(a, 1, Qt::AlignBaseline);
  } else {
    row->addStretch(1);
  }
  if (trailing != nullptr) row->addWidget(trailing);
  column->addLayout(row);
  if (!note.isEmpty()) {
    column->addSpacing(2);
    column->addWidget(label(note, pxFont(this, 11.5), &TovraCompactTokens::inkFaint, true));
  }
}

// --- Find field

namespace {

class ClearButton : public QWidget {
 public:
  explicit ClearButton(std::function<void()> onTap) : onTap_(std::move(onTap)) {
    setFixedSize(30, 30);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintLineIcon(p, QRectF(rect()), TovraLineIcon::cross, 14, compactTokens(this).inkFaint);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

TovraFindField::TovraFindField(TovraFindFieldSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)), editor_(new QLineEdit(this)) {
  setFixedHeight(int(std::ceil(spec_.height)));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  editor_->setObjectName(spec_.fieldKey);
  editor_->setFrame(false);
  editor_->setPlaceholderText(spec_.hint);
  editor_->setFont(pxFont(this, 13.5));
  editor_->setTextMargins(0, 0, 0, 0);
  editor_->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0px;"));
  clear_ = new ClearButton([this] {
    editor_->clear();  // clear() is not an edit: the empty text is reported here, once
    if (spec_.onChanged) spec_.onChanged(QString());
    place();
  });
  clear_->setParent(this);
  clear_->setObjectName(spec_.clearKey);
  clear_->setAccessibleName(spec_.clearLabel);
  connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (spec_.onChanged) spec_.onChanged(text);
    place();
    update();
  });
  connect(editor_, &QLineEdit::returnPressed, this, [this] {
    if (spec_.onSubmitted) spec_.onSubmitted(editor_->text());
  });
  place();
}

bool TovraFindField::showsClear() const { return !editor_->text().isEmpty(); }
bool TovraFindField::showsBadge() const { return !showsClear() && !spec_.badge.isEmpty(); }

QSize TovraFindField::sizeHint() const { return {320, int(std::ceil(spec_.height))}; }

void TovraFindField::resizeEvent(QResizeEvent*) { place(); }

void TovraFindField::showEvent(QShowEvent* event) {
  // Text and hint colours follow the theme of the window the field is in.
  const TovraCompactTokens& t = compactTokens(this);
  QPalette pal = editor_->palette();
  pal.setColor(QPalette::Text, t.ink);
  pal.setColor(QPalette::PlaceholderText, t.inkFaint);
  editor_->setPalette(pal);
  QWidget::showEvent(event);
}

void TovraFindField::place() {
  const double left = 16 + 17 + 10;
  double right = width() - 7;
  clear_->setVisible(showsClear());
  if (showsClear()) {
    clear_->move(int(right - 30), (height() - 30) / 2);
    right -= 30;
  } else if (showsBadge()) {
    right -= textWidth(pxFont(this, 10.5, 500), spec_.badge) + 22;
  }
  editor_->setGeometry(int(left), 0, std::max(0, int(right - left - 4)), height());
  update();
}

void TovraFindField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const bool onSurface = TovraOnSurface::of(this);
  fillRounded(p, QRectF(rect()), height() / 2.0, onSurface ? t.sunken : t.surface);
  paintLineIcon(p, QRectF(16, 0, 17, height()), TovraLineIcon::search, 17, t.inkFaint);
  if (showsBadge()) {
    const QFont f = pxFont(this, 10.5, 500);
    const double w = textWidth(f, spec_.badge) + 22;
    const double h = fontPixels(f) * 1.3 + 10;
    const QRectF pill(width() - 7 - w, (height() - h) / 2, w, h);
    fillRounded(p, pill, h / 2, onSurface ? t.surface : t.sunken);
    paintTextLine(p, pill, f, t.inkFaint, spec_.badge, Qt::AlignCenter);
  }
}

}  // namespace tovra::app::ui
