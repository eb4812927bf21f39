#include "app/ui/tab_bar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/ui/l10n/localizations.h"
#include "app/ui/motion.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {

std::vector<TovraMenuItem> tabListEntries(const TovraTabBarModel& model, const std::optional<QString>& target,
                                          const TovraLocalizations& catalogue) {
  std::vector<TovraMenuItem> items;
  if (model.tabs.empty()) return items;
  for (const TovraTab& tab : model.tabs) {
    const QString id = tab.pageId;
    items.push_back({tab.label, [select = model.onSelect, id] {
                       if (select) select(id);
                     },
                     model.activeId == id ? QStringLiteral("check") : QStringLiteral("page"), true, false,
                     QStringLiteral("tab.list.") + id});
  }
  const std::optional<QString> id = target ? target : model.activeId;
  if (model.onCloseOthers && id) {
    items.push_back({catalogue.navCloseOtherTabs(), [others = model.onCloseOthers, t = *id] { others(t); },
                     QStringLiteral("close"), model.tabs.size() >= 2, false, QStringLiteral("tab.list.closeOthers")});
  }
  if (model.onCloseAll) {
    items.push_back({catalogue.navCloseAllTabs(), model.onCloseAll, QStringLiteral("closeAll"), true, false,
                     QStringLiteral("tab.list.closeAll")});
  }
  return items;
}

TovraTabBar::TovraTabBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.tabBar"));
  setFixedHeight(kHeight);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(12, 6, 16, 6);
  row_->setSpacing(4);
  auto* home = new TovraPillButton(this);
  home->setObjectName(QStringLiteral("tab.home"));
  home->setLook(TovraPillButton::Look::tab);
  home->setIconGlyph(QStringLiteral("home"));
  home->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(home, &QAbstractButton::clicked, this, [this] {
    if (model_.onHome) model_.onHome();
  });
  connect(home, &QWidget::customContextMenuRequested, this,
          [this, home](const QPoint& at) { openList(home->mapToGlobal(at), std::nullopt); });

  line_ = new QScrollArea(this);
  line_->setObjectName(QStringLiteral("tab.line"));
  line_->setFrameShape(QFrame::NoFrame);
  line_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  line_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  line_->setWidgetResizable(true);
  line_->viewport()->setAutoFillBackground(false);
  auto* strip = new QWidget(line_);
  strip->setAutoFillBackground(false);
  lineRow_ = new QHBoxLayout(strip);
  lineRow_->setContentsMargins(0, 0, 0, 0);
  lineRow_->setSpacing(4);
  auto* add = new TovraPillButton(strip);
  add->setObjectName(QStringLiteral("tab.new"));
  add->setLook(TovraPillButton::Look::quiet);
  add->setIconGlyph(QStringLiteral("add"));
  connect(add, &QAbstractButton::clicked, this, [this] {
    if (model_.onNewTab) model_.onNewTab();
  });
  lineRow_->addWidget(add);
  lineRow_->addStretch(1);
  line_->setWidget(strip);
  home_ = home;
  newTab_ = add;
  row_->addWidget(home_);
  row_->addWidget(line_, 1);
  row_->addStretch(0);
}

void TovraTabBar::setModel(TovraTabBarModel model) {
  const bool reveal = model.activeId && (model.activeId != model_.activeId || model.tabs.size() != model_.tabs.size());
  model_ = std::move(model);
  const auto catalogue = l10n(this);
  auto* home = static_cast<TovraPillButton*>(home_);
  home->setText(catalogue->navHome());
  home->setAccessibleName(catalogue->navHome());
  home->setVisible(model_.homeEnabled);
  home->setActive(model_.homeActive);
  newTab_->setVisible(model_.newTabEnabled);
  newTab_->setAccessibleName(catalogue->navNewTab());
  newTab_->setToolTip(catalogue->navNewTab() + QStringLiteral("  Ctrl T"));

  // Tabs keep their widgets while their ids stay open, so a rebuild keeps
  // the line's scroll position and the focus.
  std::vector<QWidget*> kept;
  QWidget* strip = line_->widget();
  for (const TovraTab& tab : model_.tabs) {
    const QString id = tab.pageId;
    QWidget* box = nullptr;
    for (QWidget* w : tabs_) {
      if (w->objectName() == QStringLiteral("tabbox.") + id) box = w;
    }
    if (box == nullptr) {
      box = new QWidget(strip);
      box->setObjectName(QStringLiteral("tabbox.") + id);
      auto* h = new QHBoxLayout(box);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(0);
      auto* b = new TovraPillButton(box);
      b->setObjectName(QStringLiteral("tab.") + id);
      b->setLook(TovraPillButton::Look::tab);
      b->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(b, &QAbstractButton::clicked, this, [this, id] {
        if (model_.onSelect) model_.onSelect(id);
      });
      connect(b, &QWidget::customContextMenuRequested, this,
              [this, b, id](const QPoint& at) { openList(b->mapToGlobal(at), id); });
      auto* close = new TovraPillButton(box);
      close->setObjectName(QStringLiteral("tab.") + id + QStringLiteral(".close"));
      close->setLook(TovraPillButton::Look::quiet);
      close->setIconGlyph(QStringLiteral("close"));
      close->setFixedSize(22, 22);
      connect(close, &QAbstractButton::clicked, this, [this, id] {
        if (model_.onClose) model_.onClose(id);
      });
      h->addWidget(b);
      h->addWidget(close);
    }
    auto* b = box->findChild<TovraPillButton*>(QStringLiteral("tab.") + id);
    auto* close = box->findChild<TovraPillButton*>(QStringLiteral("tab.") + id + QStringLiteral(".close"));
    const QFontMetrics metrics(b->font());
    b->setText(metrics.elidedText(tab.label, Qt::ElideRight, kTitleWidth));
    b->setAccessibleName(tab.label);
    b->setToolTip(tab.label);
    b->setActive(model_.activeId == id);
    close->setAccessibleName(catalogue->navCloseTabNamed(tab.label));
    close->setToolTip(close->accessibleName());
    kept.push_back(box);
  }
  for (QWidget* w : tabs_) {
    if (std::find(kept.begin(), kept.end(), w) == kept.end()) {
      lineRow_->removeWidget(w);
      w->hide();
      w->deleteLater();
    }
  }
  // In the model's order, before the new-tab button.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    lineRow_->removeWidget(kept[i]);
    lineRow_->insertWidget(static_cast<int>(i), kept[i]);
    kept[i]->show();
  }
  tabs_ = std::move(kept);
  // The line takes only the width its tabs need, and scrolls past the bar's.
  strip->adjustSize();
  line_->setMaximumWidth(strip->sizeHint().width());
  if (reveal) QTimer::singleShot(0, this, &TovraTabBar::revealActive);
  update();
}

void TovraTabBar::revealActive() {
  if (!model_.activeId) return;
  auto* tab = line_->widget()->findChild<QWidget*>(QStringLiteral("tabbox.") + *model_.activeId);
  if (tab == nullptr) return;
  QScrollBar* bar = line_->horizontalScrollBar();
  const int target = std::clamp(tab->x() + tab->width() / 2 - line_->viewport()->width() / 2, bar->minimum(),
                                bar->maximum());
  auto* slide = new QPropertyAnimation(bar, "value", this);
  slide->setDuration(150);
  slide->setStartValue(bar->value());
  slide->setEndValue(target);
  TovraMotion::start(slide, QAbstractAnimation::DeleteWhenStopped);
}

void TovraTabBar::openList(const QPoint& globalPos, const std::optional<QString>& target) {
  const std::vector<TovraMenuItem> entries = tabListEntries(model_, target, *l10n(this));
  if (entries.empty()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("tab.list"));
  for (const TovraMenuItem& entry : entries) {
    QAction* action = menu.addAction(entry.label, [tap = entry.onTap] {
      if (tap) tap();
    });
    action->setObjectName(entry.key);
    action->setEnabled(entry.enabled);
  }
  menu.exec(globalPos);
}

void TovraTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), compactTokens(this).canvas);
}

}  // namespace tovra::app::ui
