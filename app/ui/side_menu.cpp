#include "app/ui/side_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {

QLabel* caption(QWidget* parent, const QString& text, const QColor& color, double px, bool bold) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSizeF(px * 0.75);
  f.setBold(bold);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: %1").arg(color.name(QColor::HexArgb)));
  l->setWordWrap(true);
  return l;
}

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    if (QLayout* l = item->layout()) clearLayout(l);
    delete item;
  }
}

}  // namespace

std::optional<QColor> signalColor(const QObject* context, TovraMenuSignal signal) {
  const TovraCompactTokens& t = compactTokens(context);
  switch (signal) {
    case TovraMenuSignal::waiting:
      return t.wait;
    case TovraMenuSignal::wrong:
      return t.danger;
    case TovraMenuSignal::none:
      break;
  }
  return std::nullopt;
}

void fillMenuContent(QWidget* owner, QVBoxLayout* layout, const TovraMenuContent& content,
                     const std::optional<QString>& highlightedPageId) {
  const TovraCompactTokens& t = compactTokens(owner);
  if (content.primary) {
    auto* b = new TovraPillButton(owner);
    b->setObjectName(QStringLiteral("menu.primary"));
    b->setLook(TovraPillButton::Look::primary);
    b->setIconGlyph(content.primary->create ? QStringLiteral("add") : QString());
    b->setText(content.primary->label);
    b->setFixedHeight(34);
    const auto h = content.primary->onTap;
    QObject::connect(b, &QAbstractButton::clicked, owner, [h] {
      if (h) h();
    });
    layout->addWidget(b);
    if (content.primary->note) layout->addWidget(caption(owner, *content.primary->note, t.inkSoft, 11, false));
  }
  if (content.attention) {
    for (const TovraMenuAttentionRow& row : content.attention->rows) {
      auto* b = new TovraPillButton(owner);
      b->setObjectName(QStringLiteral("menu.attention.") + row.countKey);
      b->setLook(TovraPillButton::Look::quiet);
      b->setText(row.label + QStringLiteral("  ") + (row.count ? QString::number(*row.count) : QStringLiteral("…")));
      if (row.problem && row.count.value_or(0) > 0) b->setTextColor(t.danger);
      const auto h = row.onTap;
      QObject::connect(b, &QAbstractButton::clicked, owner, [h] {
        if (h) h();
      });
      layout->addWidget(b);
    }
    if (!content.attention->hint.isEmpty()) layout->addWidget(caption(owner, content.attention->hint, t.inkFaint, 11, false));
  }
  for (const TovraMenuSection& section : content.sections) {
    if (section.divider) {
      auto* line = new QWidget(owner);
      line->setFixedHeight(1);
      line->setStyleSheet(QStringLiteral("background: %1").arg(t.hairline.name(QColor::HexArgb)));
      layout->addWidget(line);
    }
    if (section.collapsible) {
      auto* head = new TovraPillButton(owner);
      head->setObjectName(section.key.value_or(QStringLiteral("menu.section")));
      head->setLook(TovraPillButton::Look::quiet);
      head->setText(section.title + (section.expanded ? QStringLiteral(" \u25B4") : QStringLiteral(" \u25BE")));
      const auto h = section.onExpand;
      const bool next = !section.expanded;
      QObject::connect(head, &QAbstractButton::clicked, owner, [h, next] {
        if (h) h(next);
      });
      layout->addWidget(head);
      if (!section.expanded) continue;
    } else if (!section.title.isEmpty()) {
      layout->addWidget(caption(owner, section.title.toUpper(), t.inkFaint, 10.5, true));
    }
    for (const TovraMenuAction& action : section.actions) {
      auto* rowBox = new QWidget(owner);
      auto* row = new QHBoxLayout(rowBox);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(2);
      auto* b = new TovraPillButton(rowBox);
      b->setObjectName(QStringLiteral("menu.entry.") + action.id);
      b->setLook(TovraPillButton::Look::quiet);
      b->setText(action.badge ? action.label + QStringLiteral("  ") + *action.badge : action.label);
      b->setToolTip(action.description);
      b->setActive(highlightedPageId == action.id);
      b->setEnabled(action.enabled);
      const auto h = action.onTap;
      QObject::connect(b, &QAbstractButton::clicked, owner, [h] {
        if (h) h();
      });
      row->addWidget(b, 1);
      if (action.onCreate) {
        auto* c = new TovraPillButton(rowBox);
        c->setObjectName(QStringLiteral("menu.create.") + action.id);
        c->setLook(TovraPillButton::Look::quiet);
        c->setIconGlyph(QStringLiteral("add"));
        c->setFixedSize(26, 26);
        c->setToolTip(action.createLabel.value_or(QString()));
        const auto ch = action.onCreate;
        QObject::connect(c, &QAbstractButton::clicked, owner, [ch] { ch(); });
        row->addWidget(c);
      }
      layout->addWidget(rowBox);
    }
  }
  if (content.attention && content.attention->rows.empty()) {
    layout->addWidget(caption(owner, content.attention->emptyText, t.inkFaint, 11, false));
  }
}

TovraAppMenu::TovraAppMenu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.sideMenu"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  rail_ = new QWidget(this);
  rail_->setObjectName(QStringLiteral("menu.rail"));
  rail_->setFixedWidth(kRailWidth);
  railLayout_ = new QVBoxLayout(rail_);
  railLayout_->setContentsMargins(8, 8, 8, 8);
  railLayout_->setSpacing(4);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("menu.panel"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(kPanelWidth);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panel_ = new QWidget();
  panel_->setAutoFillBackground(false);
  panelLayout_ = new QVBoxLayout(panel_);
  panelLayout_->setContentsMargins(10, 10, 10, 10);
  panelLayout_->setSpacing(2);
  scroll->setWidget(panel_);
  scroll->viewport()->setAutoFillBackground(false);
  h->addWidget(rail_);
  h->addWidget(scroll);
}

void TovraAppMenu::setModel(TovraAppMenuModel model) {
  const bool moduleChanged = model.currentModule != model_.currentModule;
  model_ = std::move(model);
  setVisible(!model_.modules.empty());
  if (moduleChanged || !shown_) shown_ = model_.currentModule;
  if (!shown_ && !model_.modules.empty()) shown_ = model_.modules.front().id;
  setEnabled(!model_.locked);
  rebuildRail();
  rebuildPanel();
}

void TovraAppMenu::showModule(const std::optional<QString>& moduleId) {
  shown_ = moduleId;
  rebuildRail();
  rebuildPanel();
}

void TovraAppMenu::rebuildRail() {
  clearLayout(railLayout_);
  railLayout_->setContentsMargins(8, 8 + model_.topInset, 8, 8);
  if (model_.workspace) {
    auto* tile = new TovraPillButton(rail_);
    tile->setObjectName(QStringLiteral("menu.workspace"));
    tile->setLook(TovraPillButton::Look::primary);
    tile->setText(model_.workspace->initials);
    tile->setToolTip(model_.workspace->name);
    tile->setFixedSize(40, 40);
    railLayout_->addWidget(tile, 0, Qt::AlignHCenter);
    railLayout_->addSpacing(8);
  }
  for (const TovraMenuModule& m : model_.modules) {
    auto* b = new TovraPillButton(rail_);
    b->setObjectName(QStringLiteral("menu.module.") + m.id);
    b->setLook(TovraPillButton::Look::quiet);
    b->setIconGlyph(m.label);
    b->setToolTip(m.label);
    b->setFixedSize(48, 40);
    b->setActive(shown_ == m.id);
    b->setDotColor(signalColor(this, m.signal));
    const QString id = m.id;
    connect(b, &QAbstractButton::clicked, this, [this, id] { showModule(id); });
    railLayout_->addWidget(b, 0, Qt::AlignHCenter);
  }
  railLayout_->addStretch(1);
  auto* pin = new TovraPillButton(rail_);
  pin->setObjectName(QStringLiteral("menu.pin"));
  pin->setLook(TovraPillButton::Look::quiet);
  pin->setIconGlyph(QStringLiteral("\u2299"));
  pin->setActive(model_.pinned);
  pin->setToolTip(model_.pinned ? QStringLiteral("Unpin menu") : QStringLiteral("Pin menu"));
  pin->setFixedSize(40, 32);
  connect(pin, &QAbstractButton::clicked, this, [this] {
    if (model_.onPinnedChanged) model_.onPinnedChanged(!model_.pinned);
  });
  railLayout_->addWidget(pin, 0, Qt::AlignHCenter);
  if (model_.user) {
    auto* me = new TovraPillButton(rail_);
    me->setObjectName(QStringLiteral("menu.user"));
    me->setLook(TovraPillButton::Look::plain);
    me->setText(model_.user->initials);
    me->setToolTip(model_.user->name);
    me->setFixedSize(40, 40);
    railLayout_->addWidget(me, 0, Qt::AlignHCenter);
  }
}

void TovraAppMenu::rebuildPanel() {
  clearLayout(panelLayout_);
  if (!shown_) return;
  const TovraCompactTokens& t = compactTokens(this);
  for (const TovraMenuModule& m : model_.modules) {
    if (m.id == *shown_) panelLayout_->addWidget(caption(panel_, m.label, t.ink, 16, true));
  }
  if (model_.content) fillMenuContent(panel_, panelLayout_, model_.content(*shown_), model_.highlightedPageId);
  panelLayout_->addStretch(1);
}

void TovraAppMenu::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.fillRect(QRect(0, 0, kRailWidth, height()), t.sunken);
  p.fillRect(QRect(kRailWidth, 0, width() - kRailWidth, height()), t.surface);
  p.setPen(t.hairline);
  p.drawLine(width() - 1, 0, width() - 1, height());
}

TovraBottomNav::TovraBottomNav(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.bottomNav"));
  setFixedHeight(kHeight);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(8, 6, 8, 6);
  row_->setSpacing(4);
}

void TovraBottomNav::setItems(std::vector<TovraBottomNavItem> items, std::optional<QString> selectedId,
                              std::function<void(const QString&)> onTap) {
  items_ = std::move(items);
  onTap_ = std::move(onTap);
  clearLayout(row_);
  for (const TovraBottomNavItem& item : items_) {
    auto* b = new TovraPillButton(this);
    b->setObjectName(QStringLiteral("nav.") + item.id);
    b->setLook(item.emphasised ? TovraPillButton::Look::primary : TovraPillButton::Look::quiet);
    b->setText(item.label);
    b->setActive(selectedId == item.id);
    b->setDotColor(signalColor(this, item.signal));
    b->setMinimumHeight(44);
    const QString id = item.id;
    connect(b, &QAbstractButton::clicked, this, [this, id] {
      if (onTap_) onTap_(id);
    });
    row_->addWidget(b, 1);
  }
}

void TovraBottomNav::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.fillRect(rect(), t.surface);
  p.setPen(t.hairline);
  p.drawLine(0, 0, width(), 0);
}

}  // namespace tovra::app::ui
