#include "app/ui/side_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/ui/icon_glyph.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/motion.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

QFont stepFont(const QWidget* w, double step, int weight) { return tovraType(w).step(step).withWeight(weight).font; }

// The selected-item palette, by the theme's brightness.
struct Fill {
  QColor fill, ink, soft;
};
Fill fillOf(const QWidget* w) {
  const TovraCompactTokens& t = compactTokens(w);
  if (t.isDark()) return {Qt::white, t.canvas, QColor::fromRgba(0x1A101820)};
  return {t.ink, t.surface, QColor::fromRgba(0x29FFFFFF)};
}

void drawElided(QPainter& p, const QRectF& r, const QString& text, int align = Qt::AlignLeft | Qt::AlignVCenter) {
  p.drawText(r, align, p.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(r.width())));
}

// A one-line painted text with ellipsis.
class TextLine : public QWidget {
 public:
  TextLine(QWidget* parent, QString text, QFont font, QColor color, double height)
      : QWidget(parent), text_(std::move(text)), color_(std::move(color)) {
    setFont(font);
    setFixedHeight(static_cast<int>(height));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  QString text_;
  QColor color_;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(color_);
    drawElided(p, rect(), text_);
  }
};

// A painted, tappable view that calls `tap` on release inside it.
class Tappable : public QAbstractButton {
 public:
  explicit Tappable(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }
  std::function<void(QPainter&)> paint;
  QSize hint{44, 44};
  QSize sizeHint() const override { return hint; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.5);
    if (paint) paint(p);
  }
};

Tappable* tappable(QWidget* parent, const QString& key, std::function<void()> tap) {
  auto* b = new Tappable(parent);
  b->setObjectName(key);
  QObject::connect(b, &QAbstractButton::clicked, b, [tap = std::move(tap)] {
    if (tap) tap();
  });
  return b;
}

std::function<void()> then(std::function<void()> before, std::function<void()> action) {
  return [before = std::move(before), action = std::move(action)] {
    if (before) before();
    if (action) action();
  };
}

QWidget* captionView(QWidget* parent, const QString& text) {
  auto* box = new QWidget(parent);
  box->setFixedHeight(26);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(10, 11, 10, 0);
  QFont f = stepFont(parent, -2.5, 600);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.735);
  l->addWidget(new TextLine(box, text.toUpper(), f, compactTokens(parent).inkFaint, 15));
  return box;
}

Tappable* headButton(QWidget* parent, const QString& key, const QString& glyph, const QString& label, bool active,
                     bool raised, std::function<void()> tap) {
  auto* b = tappable(parent, key, std::move(tap));
  b->setFixedSize(36, 36);
  b->setToolTip(label);
  b->setAccessibleName(label);
  b->paint = [b, glyph, active, raised](QPainter& p) {
    const TovraCompactTokens& t = compactTokens(b);
    const Fill f = fillOf(b);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? f.fill : (raised ? t.sunken : t.surface));
    p.drawEllipse(QRectF(b->rect()));
    p.setPen(active ? f.ink : t.inkSoft);
    p.setFont(stepFont(b, 2, 600));
    p.drawText(b->rect(), Qt::AlignCenter, iconGlyph(glyph));
  };
  return b;
}

void addEntryRow(QWidget* owner, QVBoxLayout* list, const TovraMenuAction& entry, bool quiet, bool raised,
                 const std::optional<QString>& activeEntry, const std::function<void()>& before) {
  const bool selected = !entry.id.isEmpty() && activeEntry == entry.id;
  const QString key = entry.id.isEmpty() ? entry.label : entry.id;
  auto* row = tappable(owner, QStringLiteral("menu.entry.") + key, entry.enabled ? then(before, entry.onTap) : nullptr);
  row->setEnabled(entry.enabled);
  row->setAccessibleName(entry.label);
  row->setMinimumHeight(46);
  row->hint = {280, entry.description.isEmpty() ? 46 : 52};
  row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const bool hasCreate = static_cast<bool>(entry.onCreate);
  row->paint = [row, entry, selected, quiet, raised, hasCreate](QPainter& p) {
    const TovraCompactTokens& t = compactTokens(row);
    const Fill f = fillOf(row);
    const QRectF r = row->rect();
    if (selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(f.fill);
      p.drawRoundedRect(r, 23, 23);
    }
    const QColor tileColor = selected ? f.soft : (raised ? t.sunken : t.surface);
    const QRectF tile(7, (r.height() - 32) / 2, 32, 32);
    if (!quiet) {
      p.setPen(Qt::NoPen);
      p.setBrush(tileColor);
      p.drawRoundedRect(tile, 10, 10);
    }
    p.setPen(selected ? f.ink : (quiet ? t.inkFaint : t.inkSoft));
    p.setFont(stepFont(row, 1, 600));
    p.drawText(tile, Qt::AlignCenter, iconGlyph(entry.icon));
    double right = r.width() - (hasCreate ? 45 : 7);
    if (entry.badge) {
      const QFont bf = tovraType(row).fitted(11).font;
      p.setFont(bf);
      const double w = QFontMetricsF(bf).horizontalAdvance(*entry.badge) + 18;
      const QRectF pill(right - (hasCreate ? 4 : 0) - w, (r.height() - 22) / 2, w, 22);
      p.setPen(Qt::NoPen);
      p.setBrush(tileColor);
      p.drawRoundedRect(pill, 11, 11);
      p.setPen(selected ? f.ink : t.inkSoft);
      p.drawText(pill, Qt::AlignCenter, *entry.badge);
      right = pill.left() - 10;
    }
    const double x = tile.right() + 10;
    const QRectF text(x, 5, right - x, r.height() - 10);
    p.setFont(stepFont(row, 0.5, quiet ? 500 : 600));
    p.setPen(selected ? f.ink : (quiet ? t.inkSoft : t.ink));
    if (entry.description.isEmpty()) {
      drawElided(p, text, entry.label);
    } else {
      drawElided(p, text.adjusted(0, 0, 0, -text.height() / 2), entry.label, Qt::AlignLeft | Qt::AlignBottom);
      p.setFont(stepFont(row, -1.5, 400));
      p.setPen(selected ? withAlpha(f.ink, 0.62) : t.inkFaint);
      drawElided(p, text.adjusted(0, text.height() / 2, 0, 0), entry.description, Qt::AlignLeft | Qt::AlignTop);
    }
  };
  if (hasCreate) {
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 1, 0);
    h->addStretch(1);
    const QString label = entry.createLabel.value_or(l10n(owner)->menuNewIn(entry.label));
    auto* plus = tappable(row, QStringLiteral("menu.create.") + key, then(before, entry.onCreate));
    plus->setFixedSize(44, 46);
    plus->setToolTip(label);
    plus->setAccessibleName(label);
    plus->paint = [plus, selected, raised](QPainter& p) {
      const TovraCompactTokens& t = compactTokens(plus);
      const Fill f = fillOf(plus);
      p.setPen(Qt::NoPen);
      p.setBrush(selected ? f.soft : (raised ? t.sunken : t.surface));
      p.drawEllipse(QRectF(6, 7, 32, 32));
      p.setPen(selected ? f.ink : t.ink);
      p.setFont(stepFont(plus, 2, 600));
      p.drawText(QRectF(6, 7, 32, 32), Qt::AlignCenter, iconGlyph(QStringLiteral("add")));
    };
    plus->setEnabled(entry.enabled);
    h->addWidget(plus);
  }
  list->addWidget(row);
}

// A folded section: a toggle row and, while unfolded, its entries.
class FoldedSection : public QWidget {
 public:
  FoldedSection(QWidget* parent, const TovraMenuSection& section, bool raised,
                const std::optional<QString>& activeEntry, const std::function<void()>& before)
      : QWidget(parent), expanded_(section.expanded), onChanged_(section.onExpand), count_(section.actions.size()) {
    if (section.key) setObjectName(QStringLiteral("menu-section.") + *section.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toggle_ = tappable(this, section.key ? QStringLiteral("menu-section.") + *section.key + QStringLiteral(".toggle")
                                         : QString(),
                       [this] { toggle(); });
    toggle_->setFixedHeight(46);
    toggle_->setCheckable(false);
    toggle_->paint = [this](QPainter& p) {
      const TovraCompactTokens& t = compactTokens(this);
      p.setPen(t.inkFaint);
      p.setFont(stepFont(this, 1, 500));
      p.drawText(QRectF(0, 0, 46, 46), Qt::AlignCenter,
                 iconGlyph(expanded_ ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down")));
      p.setFont(stepFont(this, 0.5, 500));
      drawElided(p, QRectF(46, 0, toggle_->width() - 46, 46), text());
    };
    column->addWidget(toggle_);
    rows_ = new QWidget(this);
    auto* list = new QVBoxLayout(rows_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const TovraMenuAction& a : section.actions) addEntryRow(rows_, list, a, section.divider, raised, activeEntry, before);
    column->addWidget(rows_);
    apply();
  }

 private:
  QString text() const {
    return expanded_ ? l10n(this)->menuShowLess() : l10n(this)->menuShowMore(static_cast<qint64>(count_));
  }
  void apply() {
    rows_->setVisible(expanded_);
    toggle_->setAccessibleName(text());
    toggle_->setAccessibleDescription(expanded_ ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    toggle_->update();
  }
  void toggle() {
    expanded_ = !expanded_;
    apply();
    if (onChanged_) onChanged_(expanded_);
  }
  bool expanded_;
  std::function<void(bool)> onChanged_;
  std::size_t count_;
  Tappable* toggle_ = nullptr;
  QWidget* rows_ = nullptr;
};

void addAttention(QWidget* owner, QVBoxLayout* list, const TovraMenuAttention& attention, bool raised,
                  const std::function<void()>& before) {
  const TovraCompactTokens& t = compactTokens(owner);
  list->addWidget(captionView(owner, l10n(owner)->navNeedsAttention()));
  const bool allQuiet = std::all_of(attention.rows.begin(), attention.rows.end(),
                                    [](const TovraMenuAttentionRow& r) { return r.count.value_or(0) == 0; });
  auto* note = new TextLine(owner, allQuiet ? attention.emptyText : attention.hint, stepFont(owner, -1.5, 400),
                            t.inkFaint, 18);
  note->setObjectName(QStringLiteral("menu.attention.note"));
  note->setContentsMargins(10, 0, 10, 0);
  auto* noteBox = new QWidget(owner);
  auto* nl = new QHBoxLayout(noteBox);
  nl->setContentsMargins(10, 0, 10, 0);
  nl->addWidget(note);
  list->addWidget(noteBox);
  list->addSpacing(6);
  auto* block = new Tappable(owner);
  block->setObjectName(QStringLiteral("menu.attention"));
  block->setFocusPolicy(Qt::NoFocus);
  block->setCursor(Qt::ArrowCursor);
  const QColor blockColor = raised ? t.sunken : t.surface;
  block->paint = [block, blockColor](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(blockColor);
    p.drawRoundedRect(QRectF(block->rect()), 18, 18);
  };
  auto* bl = new QVBoxLayout(block);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->setSpacing(0);
  bool first = true;
  for (const TovraMenuAttentionRow& r : attention.rows) {
    const bool quiet = r.count.value_or(0) == 0;
    auto* row = tappable(block, QStringLiteral("menu.attention.") + r.countKey, then(before, r.onTap));
    row->setFixedHeight(44);
    row->setAccessibleName(r.count ? r.label + QStringLiteral(", ") + QString::number(*r.count) : r.label);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(14, 0, 8, 0);
    h->setSpacing(6);
    h->addWidget(new TextLine(row, r.label, stepFont(owner, 0.5, 500), quiet ? t.inkFaint : t.ink, 44), 1);
    if (r.count) {
      QFont cf = tovraType(owner).figures().font;
      cf.setPixelSize(static_cast<int>(tovraType(owner).step(1.5).px()));
      cf.setWeight(quiet ? QFont::Medium : QFont::DemiBold);
      const QString text = QString::number(*r.count);
      auto* count = new TextLine(row, text, cf, quiet ? t.inkFaint : (r.problem ? t.danger : t.ink), 44);
      count->setObjectName(QStringLiteral("menu.attention.") + r.countKey + QStringLiteral(".count"));
      count->setFixedWidth(QFontMetrics(cf).horizontalAdvance(text) + 2);
      h->addWidget(count);
    }
    h->addWidget(new TextLine(row, iconGlyph(QStringLiteral("chevron-right")), stepFont(owner, 2, 400), t.inkFaint, 44));
    const bool drawTop = !first;
    row->paint = [row, drawTop](QPainter& p) {
      if (drawTop) {
        p.setPen(compactTokens(row).hairline);
        p.drawLine(QPointF(0, 0.5), QPointF(row->width(), 0.5));
      }
    };
    first = false;
    bl->addWidget(row);
  }
  list->addWidget(block);
}

// The side bar's rail button: a 46 x 30 tile with the glyph, the signal dot
// and the label under it.
Tappable* railButton(QWidget* parent, const TovraMenuModule& m, bool selected, bool marked, bool inDrawer,
                     std::function<void()> tap) {
  auto* b = tappable(parent, QStringLiteral("rail.") + m.id, std::move(tap));
  b->setFixedSize(64, 56);
  b->setToolTip(m.label);
  b->setAccessibleName(m.label);
  b->setCheckable(true);
  b->setChecked(selected);
  b->paint = [b, m, selected, marked, inDrawer](QPainter& p) {
    const TovraCompactTokens& t = compactTokens(b);
    const Fill f = fillOf(b);
    const QRectF tile(9, 4, 46, 30);
    const QColor behind = selected ? f.fill : marked ? (inDrawer ? t.sunken : t.surface) : QColor(Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(behind);
    p.drawRoundedRect(tile, 15, 15);
    p.setPen(selected ? f.ink : marked ? t.ink : t.inkSoft);
    p.setFont(stepFont(b, 4, 600));
    p.drawText(tile, Qt::AlignCenter, iconGlyph(m.icon.isEmpty() ? m.label : m.icon));
    if (m.signal != TovraModuleSignal::none) {
      const QColor dot = m.signal == TovraModuleSignal::wrong ? t.danger : (selected ? f.ink : t.ink);
      const QColor ring = selected || marked ? behind : (inDrawer ? t.surface : t.canvas);
      const QRectF d(tile.right() - 5 - 12, tile.top() - 4, 12, 12);
      p.setBrush(ring);
      p.drawEllipse(d.adjusted(-2, -2, 2, 2));
      p.setBrush(dot);
      p.drawEllipse(d);
    }
    p.setPen(selected || marked ? t.ink : t.inkSoft);
    p.setFont(stepFont(b, -2.5, selected ? 600 : 500));
    drawElided(p, QRectF(0, 37, 64, 16), m.label, Qt::AlignHCenter | Qt::AlignVCenter);
  };
  return b;
}

QWidget* identityTile(QWidget* parent, const TovraMenuIdentity& id, const QString& key, bool widened,
                      bool inDrawer) {
  auto* b = tappable(parent, key, nullptr);
  b->setFixedHeight(44);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QStringList parts;
  if (!id.name.isEmpty()) parts << id.name;
  if (!id.subtitle.isEmpty()) parts << id.subtitle;
  b->setAccessibleName(parts.join(QStringLiteral(", ")));
  b->setEnabled(true);
  if (id.items.empty()) b->setCursor(Qt::ArrowCursor);
  b->paint = [b, id, widened, inDrawer](QPainter& p) {
    const TovraCompactTokens& t = compactTokens(b);
    const QRectF tile(0, 0, 44, 44);
    p.setPen(Qt::NoPen);
    if (id.workspace) {
      p.setBrush(t.accent);
      p.drawRoundedRect(tile, 14, 14);
      p.setPen(Qt::white);
      QFont f = tovraType(b).fitted(13.5).font;
      f.setWeight(QFont::DemiBold);
      f.setLetterSpacing(QFont::AbsoluteSpacing, 0.27);
      p.setFont(f);
    } else {
      p.setBrush(inDrawer ? t.sunken : t.surface);
      p.drawEllipse(tile);
      p.setPen(t.ink);
      QFont f = tovraType(b).fitted(13).font;
      f.setWeight(QFont::DemiBold);
      p.setFont(f);
    }
    p.drawText(tile, Qt::AlignCenter, id.initials);
    if (!widened || b->width() < 120) return;
    const double right = b->width() - (id.items.empty() ? 0 : 32);
    p.setPen(t.ink);
    p.setFont(stepFont(b, 1.5, 600));
    drawElided(p, QRectF(56, 2, right - 56, 22), id.name);
    p.setPen(t.inkFaint);
    p.setFont(stepFont(b, -1.5, 400));
    drawElided(p, QRectF(56, 24, right - 56, 18), id.subtitle);
    if (!id.items.empty()) {
      p.setFont(stepFont(b, 1, 400));
      p.drawText(QRectF(right, 6, 32, 32), Qt::AlignCenter, iconGlyph(QStringLiteral("selector")));
    }
  };
  return b;
}

}  // namespace

std::optional<QColor> signalColor(const QObject* context, TovraModuleSignal signal) {
  const TovraCompactTokens& t = compactTokens(context);
  switch (signal) {
    case TovraModuleSignal::waiting:
      return t.ink;
    case TovraModuleSignal::wrong:
      return t.danger;
    case TovraModuleSignal::none:
      break;
  }
  return std::nullopt;
}

QWidget* buildMenuPanel(QWidget* parent, const TovraMenuPanelArgs& a) {
  const bool raised = a.mode != TovraPanelMode::pinned;
  const auto cat = l10n(parent);
  auto* panel = new QWidget(parent);
  TovraOnSurface::set(panel, raised);
  const TovraCompactTokens& t = compactTokens(parent);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(a.mode == TovraPanelMode::pinned ? 0 : 12, 12, 12, 8);
  column->setSpacing(0);

  auto* head = new QHBoxLayout();
  head->setSpacing(0);
  QFont title = stepFont(parent, 4, 600);
  title.setLetterSpacing(QFont::AbsoluteSpacing, -0.17);
  head->addWidget(new TextLine(panel, a.module.label, title, t.ink, 40), 1);
  if (a.onPin) {
    const bool pinned = a.mode == TovraPanelMode::pinned;
    head->addWidget(headButton(panel, QStringLiteral("menu.pin"), QStringLiteral("pin"),
                               pinned ? cat->menuUnpin() : cat->menuPin(), pinned, raised, a.onPin));
  }
  if (a.onClose) {
    if (a.onPin) head->addSpacing(6);
    head->addWidget(headButton(panel, QStringLiteral("menu.close"), QStringLiteral("close"), cat->menuClose(), false,
                               raised, a.onClose));
  }
  column->addLayout(head);

  auto* scroll = new QScrollArea(panel);
  scroll->setObjectName(QStringLiteral("menu.list.") + a.module.id);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* inner = new QWidget(scroll);
  inner->setAutoFillBackground(false);
  auto* list = new QVBoxLayout(inner);
  list->setContentsMargins(0, 0, 0, a.mode == TovraPanelMode::drawer ? 64 : 12);
  list->setSpacing(0);
  const TovraMenuContent& c = a.content;
  if (c.primary) {
    list->addSpacing(8);
    auto* pill = tappable(inner, QStringLiteral("menu.primary"), then(a.beforeAction, c.primary->onTap));
    pill->setFixedHeight(52);
    pill->setAccessibleName(c.primary->label);
    const TovraMenuPrimary primary = *c.primary;
    pill->paint = [pill, primary](QPainter& p) {
      const TovraCompactTokens& t = compactTokens(pill);
      const QRectF r = pill->rect();
      p.setPen(Qt::NoPen);
      p.setBrush(t.accent);
      p.drawRoundedRect(r, 26, 26);
      const QRectF knob(r.right() - 46, 6, 40, 40);
      p.setBrush(withAlpha(Qt::white, 0.22));
      p.drawEllipse(knob);
      p.setPen(Qt::white);
      p.setFont(stepFont(pill, 5, 600));
      p.drawText(knob, Qt::AlignCenter, iconGlyph(primary.create ? QStringLiteral("add") : QStringLiteral("cta")));
      p.setFont(stepFont(pill, 1, 600));
      const QRectF text(20, 0, knob.left() - 28, r.height());
      if (primary.note) {
        drawElided(p, text.adjusted(0, 8, 0, -r.height() / 2), primary.label, Qt::AlignLeft | Qt::AlignBottom);
        p.setFont(stepFont(pill, -1.5, 500));
        drawElided(p, text.adjusted(0, r.height() / 2, 0, -8), *primary.note, Qt::AlignLeft | Qt::AlignTop);
      } else {
        drawElided(p, text, primary.label);
      }
    };
    list->addWidget(pill);
  }
  if (c.attention && !c.attention->rows.empty()) addAttention(inner, list, *c.attention, raised, a.beforeAction);
  for (const TovraMenuSection& section : c.sections) {
    if (section.actions.empty()) continue;
    if (section.divider) {
      list->addSpacing(10);
      auto* line = new QWidget(inner);
      line->setFixedHeight(1);
      line->setAttribute(Qt::WA_StyledBackground, true);
      line->setStyleSheet(QStringLiteral("background: %1").arg(t.hairline.name(QColor::HexArgb)));
      list->addWidget(line);
    }
    list->addWidget(captionView(inner, section.title));
    if (section.collapsible) {
      list->addWidget(new FoldedSection(inner, section, raised, a.activeEntry, a.beforeAction));
    } else {
      for (const TovraMenuAction& entry : section.actions) {
        addEntryRow(inner, list, entry, section.divider, raised, a.activeEntry, a.beforeAction);
      }
    }
  }
  list->addStretch(1);
  scroll->setWidget(inner);
  inner->setAutoFillBackground(false);  // the scroll area turns it on
  column->addWidget(scroll, 1);
  if (a.mode == TovraPanelMode::floating) {
    auto* foot = new QHBoxLayout();
    foot->setContentsMargins(10, 6, 10, 0);
    foot->setSpacing(8);
    auto* pin = new TextLine(panel, iconGlyph(QStringLiteral("pin")), stepFont(parent, 1, 400), t.inkFaint, 20);
    pin->setFixedWidth(14);
    foot->addWidget(pin);
    foot->addWidget(new TextLine(panel, cat->menuPinFooter(), stepFont(parent, -1.5, 400), t.inkFaint, 20), 1);
    column->addLayout(foot);
  }
  return panel;
}

QWidget* buildSidebar(QWidget* parent, TovraSidebarArgs a) {
  auto* body = new QWidget(parent);
  body->setObjectName(QStringLiteral("menu.sidebar"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (a.topInset > 0) column->addSpacing(a.topInset);
  // A tile 12 px in from both sides, with its gaps above and below.
  const auto addTile = [&](const TovraMenuIdentity& identity, const QString& key, int above, int below) {
    column->addSpacing(above);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(identityTile(body, identity, key, a.widened, a.inDrawer));
    column->addLayout(row);
    column->addSpacing(below);
  };
  if (a.workspace) addTile(*a.workspace, QStringLiteral("rail.workspace"), a.gapTop, a.gapMiddle);
  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  auto* rail = new QWidget(body);
  rail->setObjectName(QStringLiteral("menu.rail"));
  rail->setFixedWidth(static_cast<int>(TovraAppMenuMeasures::railWidth));
  auto* railColumn = new QVBoxLayout(rail);
  railColumn->setContentsMargins(2, 3, 2, 6);
  railColumn->setSpacing(0);
  QStringList ids;
  for (const TovraMenuModule& m : a.modules) ids << m.id;
  const std::vector<TovraRailLight> lights = railLights(ids, a.openModule, a.activeModule);
  for (std::size_t i = 0; i < a.modules.size(); ++i) {
    const QString id = a.modules[i].id;
    auto open = a.onOpenModule;
    railColumn->addWidget(railButton(rail, a.modules[i], lights[i].selected, lights[i].marked, a.inDrawer,
                                     [open, id] {
                                       if (open) open(id);
                                     }),
                          0, Qt::AlignHCenter);
  }
  railColumn->addStretch(1);
  if (a.onToggle) {
    const auto cat = l10n(parent);
    auto* toggle = tappable(rail, QStringLiteral("rail.toggle"), a.onToggle);
    toggle->setFixedSize(44, 44);
    const QString label = a.toggleOpen ? cat->menuClose() : cat->menuOpen();
    toggle->setAccessibleName(label);
    toggle->setToolTip(label);
    toggle->paint = [toggle](QPainter& p) {
      p.setPen(compactTokens(toggle).inkFaint);
      p.setFont(stepFont(toggle, 6, 400));
      p.drawText(toggle->rect(), Qt::AlignCenter, iconGlyph(QStringLiteral("menu")));
    };
    railColumn->addWidget(toggle, 0, Qt::AlignHCenter);
  }
  middle->addWidget(rail);
  if (a.panel) {
    a.panel->setParent(body);
    middle->addWidget(a.panel, 1);
  }
  column->addLayout(middle, 1);
  if (a.account) addTile(*a.account, QStringLiteral("rail.account"), a.gapMiddle, a.gapBottom);
  return body;
}

// The floating card: a rounded surface with its shadow, fading and sliding in.
class FloatingCard : public QWidget {
 public:
  explicit FloatingCard(QWidget* parent) : QWidget(parent) {}
  double t = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    const TovraCompactTokens& tk = compactTokens(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow / 2, -kShadow, -kShadow * 1.5);
    for (int i = 6; i >= 1; --i) {  // a soft drop shadow
      QColor c = tk.isDark() ? QColor(0, 0, 0, 14) : QColor(0x0F, 0x2B, 0x47, 7);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      const double g = i * 3.0;
      p.drawRoundedRect(card.adjusted(-g, -g + 6, g, g + 8), 24 + g, 24 + g);
    }
    p.setBrush(tk.surface);
    p.drawRoundedRect(card, 24, 24);
  }

 public:
  static constexpr int kShadow = 20;
};

TovraAppMenu::TovraAppMenu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.sideMenu"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  qApp->installEventFilter(this);
}

TovraAppMenu::~TovraAppMenu() {
  qApp->removeEventFilter(this);
  delete card_;
}

TovraAppMenuInputs TovraAppMenu::inputsOf() const {
  TovraAppMenuInputs in;
  for (const TovraMenuModule& m : model_.modules) in.moduleIds << m.id;
  in.activeModule = model_.currentModule;
  in.locked = model_.locked;
  in.pinned = model_.pinned;
  return in;
}

void TovraAppMenu::setModel(TovraAppMenuModel model) {
  model_ = std::move(model);
  setVisible(!model_.modules.empty());
  if (!started_) {
    state_ = TovraAppMenuState(inputsOf());
    started_ = true;
  } else if (state_.update(inputsOf())) {
    QPointer<TovraAppMenu> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (!self) return;
          self->state_.closeForLock();
          self->rebuild();
        },
        Qt::QueuedConnection);
  }
  rebuild();
}

void TovraAppMenu::openModule(const QString& id) {
  state_.openModuleTapped(id);
  rebuild();
}

void TovraAppMenu::toggle() {
  const std::optional<bool> reported = state_.toggleFromRail();
  rebuild();
  if (reported && model_.onPinnedChanged) model_.onPinnedChanged(*reported);
}

void TovraAppMenu::setPinned(bool value) {
  if (!state_.setPinned(value)) return;
  rebuild();
  if (model_.onPinnedChanged) model_.onPinnedChanged(value);
}

void TovraAppMenu::closeCard() {
  state_.close();
  rebuild();
}

void TovraAppMenu::rebuild() {
  // Widgets of the previous build may be running the tap that led here.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  if (model_.modules.empty()) {
    if (card_) card_->deleteLater();
    card_ = nullptr;
    return;
  }
  QString openId = state_.openModule();
  const TovraMenuModule* open = &model_.modules.front();
  for (const TovraMenuModule& m : model_.modules) {
    if (m.id == openId) open = &m;
  }
  TovraSidebarArgs args;
  args.modules = model_.modules;
  if (state_.panelShows()) args.openModule = openId;
  args.activeModule = model_.currentModule;
  args.workspace = model_.workspace;
  args.account = model_.user;
  args.widened = state_.pinned();
  args.onOpenModule = [this](const QString& id) { openModule(id); };
  if (state_.pinned()) {
    TovraMenuPanelArgs p;
    p.module = *open;
    if (model_.content) p.content = model_.content(openId);
    p.activeEntry = model_.highlightedPageId;
    p.mode = TovraPanelMode::pinned;
    p.onPin = [this] { setPinned(false); };
    args.panel = buildMenuPanel(this, p);
  }
  args.onToggle = [this] { toggle(); };
  args.toggleOpen = state_.panelShows();
  args.topInset = model_.topInset;
  body_ = buildSidebar(this, std::move(args));
  layout()->addWidget(body_);
  body_->show();
  const int width = static_cast<int>(state_.pinned() ? TovraAppMenuMeasures::pinnedWidth
                                                       : TovraAppMenuMeasures::railWidth);
  if (this->width() != width && isVisible()) {
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(this->width());
    anim->setEndValue(width);
    anim->setDuration(150);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setFixedWidth(v.toInt()); });
    TovraMotion::start(anim, QAbstractAnimation::DeleteWhenStopped);
  } else {
    setFixedWidth(width);
  }

  const bool floats = state_.floating() && !model_.locked;
  if (!floats || cardModule_ != openId) {
    if (card_) {
      card_->hide();
      card_->deleteLater();
    }
    card_ = nullptr;
    cardModule_.clear();
  }
  if (!floats) return;
  QWidget* host = window();
  if (!card_) {
    auto* card = new FloatingCard(host);
    card->setObjectName(QStringLiteral("menu.panel.") + openId);
    auto* l = new QVBoxLayout(card);
    const int s = FloatingCard::kShadow;
    l->setContentsMargins(s, s / 2, s, s * 3 / 2);
    TovraMenuPanelArgs p;
    p.module = *open;
    if (model_.content) p.content = model_.content(openId);
    p.activeEntry = model_.highlightedPageId;
    p.mode = TovraPanelMode::floating;
    QPointer<TovraAppMenu> self(this);
    p.beforeAction = [self] {
      if (self) self->closeCard();
    };
    p.onPin = [self] {
      if (self) self->setPinned(true);
    };
    p.onClose = p.beforeAction;
    l->addWidget(buildMenuPanel(card, p));
    card_ = card;
    cardModule_ = openId;
    placeCard();
    card->show();
    card->raise();
    // The entrance: a fade and a slide from 4 % of its width to the left.
    auto* anim = new QVariantAnimation(card);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(140);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<FloatingCard> guard(card);
    connect(anim, &QVariantAnimation::valueChanged, card, [this, guard](const QVariant& v) {
      if (!guard) return;
      guard->t = v.toDouble();
      placeCard();
    });
    TovraMotion::start(anim, QAbstractAnimation::DeleteWhenStopped);
  } else {
    placeCard();
  }
}

void TovraAppMenu::placeCard() {
  auto* card = static_cast<FloatingCard*>(card_);
  if (!card) return;
  QWidget* host = window();
  const QPoint origin = mapTo(host, QPoint(0, 0));
  const double maxHeight = host->height() - origin.y();
  const double height =
      floatingPanelHeight(maxHeight, model_.topInset, model_.bottomInset).value_or(maxHeight);
  const int s = FloatingCard::kShadow;
  const double slide = -0.04 * TovraAppMenuMeasures::floatingWidth * (1 - card->t);
  card->setGeometry(static_cast<int>(origin.x() + TovraAppMenuMeasures::floatingLeft + slide) - s,
                    origin.y() + model_.topInset + 8 - s / 2,
                    static_cast<int>(TovraAppMenuMeasures::floatingWidth) + 2 * s,
                    static_cast<int>(height) + 2 * s);
}

bool TovraAppMenu::eventFilter(QObject* watched, QEvent* event) {
  if (!state_.floating() || !card_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && state_.escape()) {
      rebuild();
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != window()) return false;
    if (w == this || isAncestorOf(w) || w == card_ || card_->isAncestorOf(w)) return false;
    // The on-screen keypad claims its own taps.
    for (QWidget* up = w; up; up = up->parentWidget()) {
      if (up->property("tovraOutsideTapGuard").toBool()) return false;
    }
    if (state_.tapOutside(false)) {
      rebuild();
      return true;  // the tap that closed the card does not act below it
    }
  }
  return false;
}

void TovraAppMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), compactTokens(this).canvas);
}

// The drawer over the whole window: a barrier and the card at the left.
class MenuDrawer : public QWidget {
 public:
  MenuDrawer(QWidget* window, TovraMenuDrawerArgs args) : QWidget(window), args_(std::move(args)) {
    setObjectName(QStringLiteral("menu.drawer.route"));
    openId_ = drawerOpenModule(ids(), args_.openModule, args_.activeModule);
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("menu.drawer"));
    TovraOnSurface::set(card_, true);
    auto* l = new QVBoxLayout(card_);
    l->setContentsMargins(0, 0, 0, 0);
    setGeometry(window->rect());
    window->installEventFilter(this);
    rebuild();
    show();
    raise();
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(200);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      t_ = v.toDouble();
      place();
      update();
    });
    TovraMotion::start(anim, QAbstractAnimation::DeleteWhenStopped);
  }

  void dismiss() {
    hide();
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      place();
    }
    return false;
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (!card_->geometry().contains(event->position().toPoint())) dismiss();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = compactTokens(this).isDark();
    QColor barrier = dark ? QColor::fromRgba(0x8C000000) : QColor::fromRgba(0x570F2B47);
    barrier.setAlphaF(barrier.alphaF() * t_);
    p.fillRect(rect(), barrier);
    QPainterPath path;
    const QRectF r = card_->geometry();
    path.addRoundedRect(r.adjusted(-28, 0, 0, 0), 28, 28);
    p.setClipRect(r);
    p.fillPath(path, compactTokens(this).surface);
  }

 private:
  QStringList ids() const {
    QStringList out;
    for (const TovraMenuModule& m : args_.modules) out << m.id;
    return out;
  }
  void place() {
    const double w = drawerWidth(width());
    card_->setGeometry(static_cast<int>(-w * (1 - t_)), 0, static_cast<int>(w), height());
  }
  void rebuild() {
    if (body_) {
      body_->hide();
      body_->deleteLater();
    }
    const TovraMenuModule* open = &args_.modules.front();
    for (const TovraMenuModule& m : args_.modules) {
      if (m.id == openId_) open = &m;
    }
    QPointer<MenuDrawer> self(this);
    TovraMenuPanelArgs p;
    p.module = *open;
    if (args_.content) p.content = args_.content(openId_);
    p.activeEntry = args_.activeEntry;
    p.mode = TovraPanelMode::drawer;
    p.beforeAction = [self] {
      if (self) self->dismiss();
    };
    p.onClose = p.beforeAction;
    TovraSidebarArgs s;
    s.modules = args_.modules;
    s.openModule = openId_;
    s.activeModule = args_.activeModule;
    s.workspace = args_.workspace;
    s.account = args_.account;
    s.widened = true;
    s.onOpenModule = [self](const QString& id) {
      if (!self) return;
      self->openId_ = id;
      self->rebuild();
    };
    s.panel = buildMenuPanel(card_, p);
    s.inDrawer = true;
    s.gapTop = 8;
    s.gapMiddle = 8;
    s.gapBottom = static_cast<int>(drawerBottomGap(args_.bottomPadding));
    body_ = buildSidebar(card_, std::move(s));
    card_->layout()->addWidget(body_);
    body_->show();
    place();
  }

  TovraMenuDrawerArgs args_;
  QString openId_;
  QWidget* card_ = nullptr;
  QWidget* body_ = nullptr;
  double t_ = 1;
};

QWidget* showTovraMenuDrawer(QWidget* window, TovraMenuDrawerArgs args) {
  if (args.modules.empty() || !window) return nullptr;
  return new MenuDrawer(window, std::move(args));
}

TovraBottomNav::TovraBottomNav(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.bottomNav"));
  row_ = new QHBoxLayout(this);
  row_->setSpacing(0);
  setRemovedInset(0);
}

void TovraBottomNav::setRemovedInset(double removed) {
  lift_ = bottomNavOffset(removed, 0);
  setFixedHeight(static_cast<int>(TovraAppMenuMeasures::bottomNavHeight + lift_));
  row_->setContentsMargins(16 + 8, 0, 16 + 8, static_cast<int>(lift_));
  update();
}

void TovraBottomNav::setItems(std::vector<TovraBottomNavItem> items, std::optional<QString> selectedId,
                              std::function<void(const QString&)> onTap) {
  items_ = std::move(items);
  onTap_ = std::move(onTap);
  while (QLayoutItem* item = row_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (const TovraBottomNavItem& item : items_) {
    const QString id = item.id;
    auto* b = tappable(this, QStringLiteral("nav.") + item.id, [this, id] {
      if (onTap_) onTap_(id);
    });
    b->setFixedHeight(static_cast<int>(TovraAppMenuMeasures::bottomNavHeight));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setAccessibleName(item.label);
    const bool selected = !item.emphasised && selectedId == item.id;
    b->setCheckable(!item.emphasised);
    b->setChecked(selected);
    b->paint = [b, item, selected](QPainter& p) {
      const TovraCompactTokens& t = compactTokens(b);
      const Fill f = fillOf(b);
      const double cx = b->width() / 2.0;
      if (item.emphasised) {
        const QRectF outer(cx - 35, b->height() - 7 - 18 - 70, 70, 70);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(0x400E9A57));
        p.drawEllipse(outer.adjusted(2, 6, -2, 4));
        p.setBrush(t.surface);
        p.drawEllipse(outer);
        p.setBrush(t.accent);
        p.drawEllipse(outer.adjusted(5, 5, -5, -5));
        p.setPen(Qt::white);
        p.setFont(stepFont(b, 8, 600));
        p.drawText(outer, Qt::AlignCenter, iconGlyph(item.icon.isEmpty() ? item.label : item.icon));
        p.setPen(t.ink);
        p.setFont(stepFont(b, -2.5, 600));
        drawElided(p, QRectF(0, outer.bottom() - 2, b->width(), 18), item.label, Qt::AlignHCenter | Qt::AlignVCenter);
        return;
      }
      const double top = b->height() - 66;
      const QRectF tile(cx - 26, top + 9, 52, 30);
      p.setPen(Qt::NoPen);
      p.setBrush(selected ? f.fill : QColor(Qt::transparent));
      p.drawRoundedRect(tile, 15, 15);
      p.setPen(selected ? f.ink : t.inkSoft);
      p.setFont(stepFont(b, 4, 600));
      p.drawText(tile, Qt::AlignCenter, iconGlyph(item.icon.isEmpty() ? item.label : item.icon));
      if (item.signal != TovraModuleSignal::none) {
        const QRectF d(tile.right() - 8 - 12, tile.top() - 4, 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? f.fill : t.surface);
        p.drawEllipse(d.adjusted(-2, -2, 2, 2));
        p.setBrush(item.signal == TovraModuleSignal::wrong ? t.danger : (selected ? f.ink : t.ink));
        p.drawEllipse(d);
      }
      p.setPen(selected ? t.ink : t.inkFaint);
      p.setFont(stepFont(b, -2.5, selected ? 600 : 500));
      drawElided(p, QRectF(0, tile.bottom() + 3, b->width(), 18), item.label, Qt::AlignHCenter | Qt::AlignVCenter);
    };
    row_->addWidget(b, 1);
  }
}

TovraDockInset::TovraDockInset(QWidget* child, QWidget* parent) : QWidget(parent) {
  column_ = new QVBoxLayout(this);
  column_->setSpacing(0);
  column_->addWidget(child);
  setPhoneBarsHeld(false);
}

void TovraDockInset::setPhoneBarsHeld(bool held) {
  column_->setContentsMargins(0, 0, 0, held ? 0 : static_cast<int>(TovraAppMenuMeasures::dockInset));
}

int TovraDockInset::inset() const { return column_->contentsMargins().bottom(); }

void TovraBottomNav::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF band(16, height() - lift_ - 66, width() - 32, 66);
  for (int i = 4; i >= 1; --i) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0F, 0x2B, 0x47, 8));
    const double g = i * 3.0;
    p.drawRoundedRect(band.adjusted(-g, -g + 8, g, g + 8), 33 + g, 33 + g);
  }
  p.setPen(QPen(t.hairline, 1));
  p.setBrush(t.surface);
  p.drawRoundedRect(band.adjusted(-0.5, -0.5, 0.5, 0.5), 33, 33);
}

}  // namespace tovra::app::ui
