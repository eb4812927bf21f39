#include "app/ui/backoffice/pricing.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/ui/backoffice/paint_kit.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

constexpr double kRadius = 13;

void paintCell(QPainter& p, const QRectF& r, const TovraCellLook& look) {
  p.setRenderHint(QPainter::Antialiasing);
  if (look.fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(*look.fill);
    p.drawRoundedRect(r, kRadius, kRadius);
  }
  if (look.border) {
    // Drawn inside the cell.
    const double half = look.borderWidth / 2;
    p.setPen(QPen(*look.border, look.borderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(half, half, -half, -half), kRadius - half, kRadius - half);
  }
}

void letterSpace(QFont& f, double spacing) { f.setLetterSpacing(QFont::AbsoluteSpacing, spacing); }

}  // namespace

TovraCellLook priceCellLook(TovraPriceCellTone tone, bool editing, bool raised, const TovraCompactTokens& t) {
  TovraCellLook look;
  switch (tone) {
    case TovraPriceCellTone::plain:
    case TovraPriceCellTone::readOnly:
      look.caption = t.inkFaint;
      break;
    case TovraPriceCellTone::quantityBreak:
      look.caption = t.accentInk;
      break;
    case TovraPriceCellTone::byHand:
      look.caption = t.waitInk();
      break;
  }
  if (editing) {
    look.border = t.ink;
    look.borderWidth = 2;
  } else if (tone == TovraPriceCellTone::byHand) {
    look.border = t.wait;
    look.borderWidth = 1.5;
  } else if (tone == TovraPriceCellTone::readOnly) {
    look.border = t.hairline;
    look.borderWidth = 1.5;
  }
  if (tone != TovraPriceCellTone::readOnly) look.fill = raised ? t.surface : t.sunken;
  return look;
}

TovraCellLook unitCellLook(bool readOnly, bool focused, bool raised, const TovraCompactTokens& t) {
  TovraCellLook look;
  look.caption = readOnly ? t.inkSoft : t.ink;
  if (!readOnly) look.fill = raised ? t.surface : t.sunken;
  if (focused) {
    look.border = t.ink;
    look.borderWidth = 2;
  } else if (readOnly) {
    look.border = t.hairline;
    look.borderWidth = 1.5;
  }
  return look;
}

// --- Line header

TovraEditorLineHeader::TovraEditorLineHeader(TovraEditorLineLabels labels, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)) {
  setFixedHeight(22);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::vector<QRectF> TovraEditorLineHeader::columns(double width) {
  // From the right: an empty 30, the line total 108, the price 142, the unit
  // 146, the quantity 116, each after 16; the product takes the rest, from 62.
  double right = width - 30 - 16;
  const QRectF total(right - 108, 0, 108, 22);
  right = total.left() - 16;
  const QRectF price(right - 142, 0, 142, 22);
  right = price.left() - 16;
  const QRectF unit(right - 146, 0, 146, 22);
  right = unit.left() - 16;
  const QRectF quantity(right - 116, 0, 116, 22);
  right = quantity.left() - 16;
  const QRectF product(62, 0, std::max(0.0, right - 62), 22);
  return {product, quantity, unit, price, total};
}

void TovraEditorLineHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = pxFont(this, 10.5, 600);
  letterSpace(f, 0.735);
  const QColor ink = compactTokens(this).inkFaint;
  const auto cols = columns(width());
  const QString texts[] = {labels_.product, labels_.quantity, labels_.soldBy, labels_.price, labels_.lineTotal};
  const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
  for (size_t i = 0; i < cols.size(); ++i)
    paintTextLine(p, cols[i], f, ink, texts[i].toUpper(), aligns[i] | Qt::AlignVCenter);
}

// --- Price cell

TovraPriceCell::TovraPriceCell(TovraPriceCellSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setMinimumHeight(46);
  if (spec_.editor != nullptr) spec_.editor->setParent(this);
  if (tappable()) setCursor(Qt::PointingHandCursor);
}

void TovraPriceCell::resizeEvent(QResizeEvent*) {
  if (spec_.editor != nullptr) spec_.editor->setGeometry(12, 6 + 13, width() - 24, 20);
}

void TovraPriceCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const TovraCellLook look = priceCellLook(spec_.tone, spec_.editing, spec_.raised, t);
  paintCell(p, QRectF(rect()), look);
  // Caption line: upper-cased source, then the replaced price struck through.
  QFont caption = pxFont(this, 9.5, 600);
  letterSpace(caption, 0.57);
  QFont struck = caption;
  struck.setWeight(QFont::Medium);
  struck.setStrikeOut(true);
  const QString head = spec_.caption.toUpper();
  const QString tail = spec_.struck.isEmpty() ? QString() : QStringLiteral(" ") + spec_.struck;
  const double tailWidth = textWidth(struck, tail);
  const QRectF line(12, 6, width() - 24, 13);
  p.save();
  p.setClipRect(line);
  p.setPen(look.caption);
  p.setFont(caption);
  p.drawText(QRectF(line.left(), line.top(), line.width() - tailWidth, 13), Qt::AlignRight | Qt::AlignVCenter, head);
  if (!tail.isEmpty()) {
    p.setFont(struck);
    p.drawText(QRectF(line.right() - tailWidth, line.top(), tailWidth, 13), Qt::AlignRight | Qt::AlignVCenter, tail);
  }
  p.restore();
  if (spec_.editor == nullptr) {
    paintTextLine(p, QRectF(12, 6 + 13, width() - 24, 20), tabularPxFont(this, 14.5, 600), t.ink, spec_.value,
                  Qt::AlignRight | Qt::AlignVCenter);
  }
}

void TovraPriceCell::mouseReleaseEvent(QMouseEvent* event) {
  if (tappable() && rect().contains(event->position().toPoint())) spec_.onTap();
}

// --- Unit cell

TovraUnitCell::TovraUnitCell(TovraUnitCellSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setMinimumHeight(46);
  if (tappable()) setCursor(Qt::PointingHandCursor);
}

void TovraUnitCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const TovraCellLook look = unitCellLook(spec_.readOnly, spec_.focused, spec_.raised, t);
  paintCell(p, QRectF(rect()), look);
  const double right = width() - 9 - (showsChevron() ? 16 : 0);
  const QFont name = pxFont(this, 13, 600);
  const QFont detail = pxFont(this, 10.5, 500);
  const double nameH = fontPixels(name) * 1.25;
  const double detailH = spec_.detail.isEmpty() ? 0 : fontPixels(detail) * 1.25;
  const double top = (height() - nameH - detailH) / 2;
  paintTextLine(p, QRectF(13, top, right - 13, nameH), name, look.caption, spec_.name);
  if (!spec_.detail.isEmpty())
    paintTextLine(p, QRectF(13, top + nameH, right - 13, detailH), detail, t.inkFaint, spec_.detail);
  if (showsChevron())
    paintLineIcon(p, QRectF(right, 0, 16, height()), TovraLineIcon::chevronDown, 16, t.inkSoft);
}

void TovraUnitCell::mouseReleaseEvent(QMouseEvent* event) {
  if (tappable() && rect().contains(event->position().toPoint())) spec_.onTap();
}

// --- Break chip

TovraBreakChip::TovraBreakChip(TovraBreakChipSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setFixedSize(sizeHint());
  if (spec_.onTap) setCursor(Qt::PointingHandCursor);
}

QFont TovraBreakChip::font(bool strong) const { return tabularPxFont(this, 12, strong ? 600 : 400); }

QSize TovraBreakChip::sizeHint() const {
  if (spec_.add) return {28, 28};
  const auto [left, right] = padding();
  const double text = textWidth(font(false), spec_.quantity + QStringLiteral("  ")) + textWidth(font(true), spec_.price);
  const double cross = spec_.onRemove ? 5 + 12 : 0;
  return {int(std::ceil(left + text + cross + right)), 28};
}

QRectF TovraBreakChip::removeRect() const {
  if (!spec_.onRemove || spec_.add) return {};
  return {width() - padding().second - 12 - 3, 0, 12 + 3 + padding().second, 28.0};
}

void TovraBreakChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  if (spec_.add) {
    p.setPen(QPen(t.hairline, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(0.75, 0.75, 26.5, 26.5));
    paintLineIcon(p, QRectF(0, 0, 28, 28), TovraLineIcon::plus, 14, t.inkFaint);
    return;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(spec_.raised ? t.surface : t.sunken);
  p.drawRoundedRect(QRectF(rect()), 14, 14);
  const auto [left, right] = padding();
  const QString lead = spec_.quantity + QStringLiteral("  ");
  const double leadW = textWidth(font(false), lead);
  paintTextLine(p, QRectF(left, 0, leadW + 1, 28), font(false), t.inkSoft, lead);
  paintTextLine(p, QRectF(left + leadW, 0, textWidth(font(true), spec_.price) + 1, 28), font(true), t.ink,
                spec_.price);
  if (spec_.onRemove)
    paintLineIcon(p, QRectF(width() - right - 12, 0, 12, 28), TovraLineIcon::cross, 12, t.inkFaint);
}

void TovraBreakChip::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (!rect().contains(at.toPoint())) return;
  if (removeRect().contains(at)) {
    spec_.onRemove();
    return;
  }
  if (spec_.onTap) spec_.onTap();
}

// --- Price ladder

TovraPriceLadder::TovraPriceLadder(std::vector<TovraLadderStep> steps, QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(sizeHint().height());
}

TovraPriceLadder::TileLook TovraPriceLadder::tileLook(bool current, const TovraCompactTokens& t) {
  if (!current) return {t.sunken, t.inkSoft, t.ink};
  return {t.fill(), withAlpha(t.onFill(), 0.7), t.onFill()};
}

QSize TovraPriceLadder::sizeHint() const {
  const double s = tovraType(this).typography().interface.size;
  return {320, int(std::ceil(7 + (s - 2) * 1.25 + (s + 1) * 1.25 + 8))};
}

void TovraPriceLadder::paintEvent(QPaintEvent*) {
  if (steps_.empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  const TovraTypographyTheme& type = tovraType(this);
  const double s = type.typography().interface.size;
  QFont caption = type.fitted(s - 2).font;
  caption.setWeight(QFont::Medium);
  const QFont price = TovraFontFace::byId("outfit-tabular")->font(s + 1, 600);
  const double n = double(steps_.size());
  const double w = (width() - 6 * (n - 1)) / n;
  for (size_t i = 0; i < steps_.size(); ++i) {
    const QRectF tile(i * (w + 6), 0, w, height());
    const TileLook look = tileLook(steps_[i].current, t);
    p.setPen(Qt::NoPen);
    p.setBrush(look.fill);
    p.drawRoundedRect(tile, 13, 13);
    const QRectF inner = tile.adjusted(11, 7, -11, -8);
    paintTextLine(p, QRectF(inner.left(), inner.top(), inner.width(), (s - 2) * 1.25), caption, look.caption,
                  steps_[i].range);
    paintTextLine(p, QRectF(inner.left(), inner.top() + (s - 2) * 1.25, inner.width(), (s + 1) * 1.25), price,
                  look.price, steps_[i].price);
  }
}

// --- Unit option

TovraUnitOption::TovraUnitOption(TovraUnitOptionSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setMinimumHeight(spec_.large ? 60 : 52);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

QSize TovraUnitOption::sizeHint() const { return {320, spec_.large ? 60 : 52}; }

void TovraUnitOption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  const double radius = spec_.large ? 18 : 14;
  const QRectF r(rect());
  if (filled()) {
    p.setPen(Qt::NoPen);
    p.setBrush(t.sunken);
    p.drawRoundedRect(r, radius, radius);
  }
  if (bordered()) {
    p.setPen(QPen(t.ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
  }
  const QRectF mark(12, height() / 2.0 - 10, 20, 20);
  if (spec_.selected) {
    p.setPen(Qt::NoPen);
    p.setBrush(t.fill());
    p.drawEllipse(mark);
    paintLineIcon(p, mark, TovraLineIcon::check, 13, t.onFill());
  } else {
    p.setPen(QPen(t.inkFaint, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(mark.adjusted(0.8, 0.8, -0.8, -0.8));
  }
  const QFont priceFont = tabularPxFont(this, 14.5, 600);
  const QFont noteFont = pxFont(this, 11);
  const double priceW = std::max(textWidth(priceFont, spec_.price), textWidth(noteFont, spec_.note));
  const double right = width() - 12;
  const QFont nameFont = pxFont(this, 14, 600);
  const QFont contentsFont = pxFont(this, 11.5);
  const double nameH = QFontMetricsF(nameFont).height();
  const double contentsH = QFontMetricsF(contentsFont).height();
  const double left = mark.right() + 12;
  const double textW = right - priceW - 12 - left;
  double top = (height() - nameH - contentsH) / 2;
  paintTextLine(p, QRectF(left, top, textW, nameH), nameFont, t.ink, spec_.name);
  paintTextLine(p, QRectF(left, top + nameH, textW, contentsH), contentsFont, t.inkFaint, spec_.contents);
  const double priceH = QFontMetricsF(priceFont).height();
  const double noteH = spec_.note.isEmpty() ? 0 : QFontMetricsF(noteFont).height();
  top = (height() - priceH - noteH) / 2;
  paintTextLine(p, QRectF(right - priceW, top, priceW, priceH), priceFont, t.ink, spec_.price,
                Qt::AlignRight | Qt::AlignVCenter);
  if (!spec_.note.isEmpty())
    paintTextLine(p, QRectF(right - priceW, top + priceH, priceW, noteH), noteFont, t.inkFaint, spec_.note,
                  Qt::AlignRight | Qt::AlignVCenter);
}

void TovraUnitOption::mouseReleaseEvent(QMouseEvent* event) {
  if (spec_.onTap && rect().contains(event->position().toPoint())) spec_.onTap();
}

}  // namespace tovra::app::ui
