#include "app/ui/tab_bar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include "app/ui/chrome_bar.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {

TovraTabBar::TovraTabBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.tabBar"));
  setFixedHeight(kHeight);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(8, 4, 8, 4);
  row_->setSpacing(4);
  auto* home = new TovraPillButton(this);
  home->setObjectName(QStringLiteral("tabs.home"));
  home->setLook(TovraPillButton::Look::tab);
  home->setIconGlyph(QStringLiteral("home"));
  home->setText(QStringLiteral("Home"));
  connect(home, &QAbstractButton::clicked, this, [this] {
    if (model_.onHome) model_.onHome();
  });
  auto* add = new TovraPillButton(this);
  add->setObjectName(QStringLiteral("tabs.new"));
  add->setLook(TovraPillButton::Look::quiet);
  add->setIconGlyph(QStringLiteral("add"));
  add->setToolTip(QStringLiteral("New tab"));
  connect(add, &QAbstractButton::clicked, this, [this] {
    if (model_.onNewTab) model_.onNewTab();
  });
  home_ = home;
  newTab_ = add;
  row_->addWidget(home_);
  row_->addWidget(newTab_);
  row_->addStretch(1);
}

void TovraTabBar::setModel(TovraTabBarModel model) {
  model_ = std::move(model);
  auto* home = static_cast<TovraPillButton*>(home_);
  home->setVisible(model_.homeEnabled);
  home->setActive(model_.homeActive);
  newTab_->setVisible(model_.newTabEnabled);

  for (QWidget* w : tabs_) {
    row_->removeWidget(w);
    w->hide();
    w->deleteLater();
  }
  tabs_.clear();
  int index = row_->indexOf(newTab_);
  for (const TovraTab& tab : model_.tabs) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("tabbox.") + tab.pageId);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* b = new TovraPillButton(box);
    b->setObjectName(QStringLiteral("tab.") + tab.pageId);
    b->setLook(TovraPillButton::Look::tab);
    b->setText(tab.label);
    b->setToolTip(tab.label);
    b->setMaximumWidth(200);
    b->setActive(model_.activeId == tab.pageId);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString id = tab.pageId;
    connect(b, &QAbstractButton::clicked, this, [this, id] {
      if (model_.onSelect) model_.onSelect(id);
    });
    connect(b, &QWidget::customContextMenuRequested, this, [this, b, id](const QPoint& at) {
      QMenu menu(this);
      QAction* others = menu.addAction(QStringLiteral("Close others"));
      QAction* all = menu.addAction(QStringLiteral("Close all"));
      QAction* chosen = menu.exec(b->mapToGlobal(at));
      if (chosen == others && model_.onCloseOthers) model_.onCloseOthers(id);
      if (chosen == all && model_.onCloseAll) model_.onCloseAll();
    });
    auto* close = new TovraPillButton(box);
    close->setObjectName(QStringLiteral("tab.") + tab.pageId + QStringLiteral(".close"));
    close->setLook(TovraPillButton::Look::quiet);
    close->setIconGlyph(QStringLiteral("close"));
    close->setFixedSize(22, 22);
    close->setToolTip(QStringLiteral("Close ") + tab.label);
    connect(close, &QAbstractButton::clicked, this, [this, id] {
      if (model_.onClose) model_.onClose(id);
    });
    h->addWidget(b);
    h->addWidget(close);
    row_->insertWidget(index++, box);
    tabs_.push_back(box);
  }
  update();
}

void TovraTabBar::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.fillRect(rect(), t.sunken);
  p.setPen(t.hairline);
  p.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace tovra::app::ui
