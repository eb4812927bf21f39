#include "app/ui/chrome_bar.h"

#include <algorithm>

#include <QAction>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/ui/icon_glyph.h"
#include "app/ui/chrome_fit.h"
#include "app/ui/chrome_lift.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/theme.h"
#include "app/ui/window_controls.h"

namespace tovra::app::ui {

bool sameMenuItems(const std::optional<std::vector<TovraMenuItem>>& a,
                   const std::optional<std::vector<TovraMenuItem>>& b) {
  if (!a || !b) return !a && !b;
  return std::ranges::equal(*a, *b, [](const TovraMenuItem& x, const TovraMenuItem& y) {
    return x.label == y.label && x.enabled == y.enabled && x.icon == y.icon && x.key == y.key;
  });
}

bool TovraChromeButton::enabled() const {
  if (items) return std::ranges::any_of(*items, &TovraMenuItem::enabled);
  return static_cast<bool>(onPressed);
}

std::vector<TovraMenuItem> TovraChromeButton::menuItems() const {
  if (items) return *items;
  const bool hasHandler = static_cast<bool>(onPressed);
  return {TovraMenuItem{label, hasHandler ? onPressed : std::function<void()>([] {}), icon, hasHandler, false,
                        chromeKey()}};
}

bool TovraChromeButton::sameAs(const TovraChromeButton& o) const {
  return key == o.key && label == o.label && icon == o.icon && primary == o.primary && menuOnly == o.menuOnly &&
         enabled() == o.enabled() && sameMenuItems(items, o.items);
}
namespace {

QFont chromeFont(const QWidget* w, double size, bool bold = false) {
  QFont f = w->font();
  f.setPointSizeF(size * 0.75);  // logical pixels to points at 96 dpi
  f.setBold(bold);
  return f;
}

QFont semiBoldFont(const QWidget* w, double size) {
  QFont f = chromeFont(w, size);
  f.setWeight(QFont::DemiBold);
  return f;
}

constexpr int kSearchPillWidth = 250;

void unfixSize(QWidget* w) {
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The first primary action among those shown in the desktop bar, if any.
const TovraChromeButton* desktopPrimary(const std::vector<TovraChromeButton>& actions) {
  for (const TovraChromeButton& a : actions) {
    if (!a.menuOnly && a.primary) return &a;
  }
  return nullptr;
}

// The desktop bar's pills in order: shown actions other than the primary.
std::vector<const TovraChromeButton*> desktopPills(const std::vector<TovraChromeButton>& actions) {
  const TovraChromeButton* primary = desktopPrimary(actions);
  std::vector<const TovraChromeButton*> pills;
  for (const TovraChromeButton& a : actions) {
    if (!a.menuOnly && &a != primary) pills.push_back(&a);
  }
  return pills;
}

// The glyph shown for an icon name: its first letter; a few roles get a sign.
}  // namespace

QString monogramInitials(const QString& name) {
  const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString out;
  for (qsizetype i = 0; i < words.size() && i < 2; ++i) out += words[i].left(1);
  return out.toUpper();
}

TovraPillButton::TovraPillButton(QWidget* parent) : QAbstractButton(parent) {
  // May shrink below its natural width (the text is then cut with an
  // ellipsis), so a narrow window never grows past its screen.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void TovraPillButton::setLook(Look look) {
  look_ = look;
  updateGeometry();
  update();
}
void TovraPillButton::setIconGlyph(const QString& glyph) {
  glyph_ = iconGlyph(glyph);
  updateGeometry();
  update();
}
void TovraPillButton::setActive(bool active) {
  active_ = active;
  update();
}
void TovraPillButton::setDotColor(std::optional<QColor> color) {
  dot_ = color;
  update();
}
void TovraPillButton::setTextColor(std::optional<QColor> color) {
  textColor_ = color;
  update();
}

QSize TovraPillButton::minimumSizeHint() const { return {std::min(sizeHint().width(), 28), sizeHint().height()}; }

QSize TovraPillButton::sizeHint() const {
  const QFontMetrics fm(chromeFont(this, 13, look_ == Look::primary));
  if (look_ == Look::round) return {32, 32};
  int w = 26 + fm.horizontalAdvance(text());
  if (!glyph_.isEmpty()) w += text().isEmpty() ? 12 : 20;
  return {std::max(w, 32), 30};
}

void TovraPillButton::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}
void TovraPillButton::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void TovraPillButton::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor bg = Qt::transparent;
  QColor fg = isEnabled() ? t.ink : t.inkFaint;
  switch (look_) {
    case Look::primary:
      bg = t.fill();
      fg = t.onFill();
      break;
    case Look::round:
      bg = t.accent;
      fg = Qt::white;
      break;
    case Look::tab:
      bg = active_ ? t.surface : (hover_ ? t.inkWash : Qt::transparent);
      fg = active_ ? t.ink : t.inkSoft;
      break;
    case Look::quiet:
      bg = active_ ? t.accentWash : (hover_ ? t.inkWash : Qt::transparent);
      fg = active_ ? t.accentInk : t.inkSoft;
      break;
    case Look::plain:
      bg = hover_ ? t.inkWash : Qt::transparent;
      break;
  }
  if (textColor_) fg = *textColor_;
  const double radius = look_ == Look::round ? r.height() / 2 : 8;
  if (bg.alpha() > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, radius, radius);
  }
  if (look_ == Look::plain) {
    p.setPen(QPen(t.hairline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
  }
  p.setPen(fg);
  p.setFont(chromeFont(this, 13, look_ == Look::primary || active_));
  QRectF content = r.adjusted(10, 0, -10, 0);
  if (look_ == Look::round || text().isEmpty() || (glyph_.isEmpty() && width() <= 48)) {
    p.drawText(r, Qt::AlignCenter, glyph_.isEmpty() ? (look_ == Look::round ? text().left(1) : text()) : glyph_);
  } else {
    if (!glyph_.isEmpty()) {
      p.drawText(QRectF(content.left(), content.top(), 14, content.height()), Qt::AlignCenter, glyph_);
      content.setLeft(content.left() + 20);
    }
    p.drawText(content, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, static_cast<int>(content.width())));
  }
  if (dot_) {
    p.setPen(Qt::NoPen);
    p.setBrush(*dot_);
    p.drawEllipse(QPointF(r.right() - 5, r.top() + 5), 3.5, 3.5);
  }
  if (hasFocus()) {
    p.setPen(QPen(withAlpha(t.ink, 0.45), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
  }
}

TovraChromeBar::TovraChromeBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chrome.bar"));
  captionArea_ = new TovraWindowCaptionArea(this);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(12, 0, 8, 0);
  row_->setSpacing(6);

  back_ = new TovraPillButton(this);
  back_->setObjectName(QStringLiteral("chrome.back"));
  back_->setLook(TovraPillButton::Look::quiet);
  back_->setIconGlyph(QStringLiteral("back"));
  connect(back_, &QAbstractButton::clicked, this, [this] {
    if (model_.onBack) model_.onBack();
  });
  tile_ = new TovraPillButton(this);
  tile_->setObjectName(QStringLiteral("chrome.workspace"));
  tile_->setLook(TovraPillButton::Look::primary);
  tile_->setFixedSize(32, 32);

  titleBox_ = new QWidget(this);
  installWindowDragGestures(titleBox_);
  auto* titles = new QVBoxLayout(titleBox_);
  titles->setContentsMargins(0, 0, 0, 0);
  titles->setSpacing(0);
  auto* title = new QLabel(titleBox_);
  title->setObjectName(QStringLiteral("chrome.title"));
  auto* subtitle = new QLabel(titleBox_);
  subtitle->setObjectName(QStringLiteral("chrome.subtitle"));
  titles->addStretch();
  titles->addWidget(title);
  titles->addWidget(subtitle);
  titles->addStretch();

  actionsBox_ = new QWidget(this);
  actionsRow_ = new QHBoxLayout(actionsBox_);
  actionsRow_->setContentsMargins(0, 0, 0, 0);
  actionsRow_->setSpacing(6);

  auto makeButton = [this](const char* key, const char* glyph, TovraPillButton::Look look) {
    auto* b = new TovraPillButton(this);
    b->setObjectName(QString::fromLatin1(key));
    b->setIconGlyph(QString::fromLatin1(glyph));
    b->setLook(look);
    return b;
  };
  search_ = makeButton("chrome.search", "search", TovraPillButton::Look::plain);
  pos_ = makeButton("chrome.pos", "", TovraPillButton::Look::primary);
  pos_->setText(QStringLiteral("POS"));
  theme_ = makeButton("chrome.theme", "theme", TovraPillButton::Look::quiet);
  more_ = makeButton("chrome.more", "more", TovraPillButton::Look::quiet);
  connect(search_, &QAbstractButton::clicked, this, [this] {
    if (model_.onSearch) model_.onSearch();
  });
  connect(pos_, &QAbstractButton::clicked, this, [this] {
    if (model_.onPointOfSale) model_.onPointOfSale();
  });
  connect(theme_, &QAbstractButton::clicked, this, [this] {
    if (model_.onThemeCycle) model_.onThemeCycle();
  });
  connect(more_, &QAbstractButton::clicked, this, &TovraChromeBar::showOverflow);

  row_->addWidget(back_);
  row_->addWidget(tile_);
  row_->addWidget(titleBox_, 1);
  row_->addWidget(actionsBox_);
  row_->addWidget(search_);
  row_->addWidget(pos_);
  row_->addWidget(theme_);
  row_->addWidget(more_);
  setModel({});
}

void TovraChromeBar::setModel(TovraChromeBarModel model) {
  base_ = std::move(model);
  apply();
}

void TovraChromeBar::setLift(std::shared_ptr<const TovraChromeLift> lift) {
  const bool same = lift && lift_ && lift->sameAs(*lift_);
  lift_ = std::move(lift);
  if (!same) apply();
}

void TovraChromeBar::liveTap(const QString& label, const std::function<void()>& fallback) const {
  if (lift_) {
    for (const TovraChromeButton& a : lift_->actions) {
      if (a.label != label) continue;
      if (a.onPressed) {
        a.onPressed();
        return;
      }
      break;
    }
  }
  if (fallback) fallback();
}

void TovraChromeBar::apply() {
  model_ = base_;
  // Tooltips follow the catalogue installed above the bar.
  const auto catalogue = l10n(this);
  back_->setToolTip(catalogue->chromeBack());
  search_->setToolTip(catalogue->chromeSearch());
  theme_->setToolTip(catalogue->menuSwitchTheme());
  more_->setToolTip(catalogue->chromeMoreActions());
  static const QString dash = QStringLiteral(" \u2014 ");
  const qsizetype cut = base_.title.lastIndexOf(dash);
  titleText_ = cut >= 0 ? base_.title.left(cut) : base_.title;
  titleSuffix_ = cut >= 0 ? base_.title.mid(cut) : QString();
  if (lift_) {
    // The page's actions first; one action per label, the first one kept.
    std::vector<TovraChromeButton> actions = lift_->actions;
    for (const TovraChromeButton& a : base_.actions) {
      if (std::ranges::none_of(actions, [&a](const TovraChromeButton& b) { return b.label == a.label; }))
        actions.push_back(a);
    }
    model_.actions = std::move(actions);
    if (lift_->title) titleText_ = *lift_->title;
    if (lift_->title || lift_->tag || (lift_->subtitle && !lift_->subtitle->isEmpty())) titleSuffix_.clear();
    if (lift_->subtitle) model_.subtitle = *lift_->subtitle;
    if (lift_->onBack) {
      model_.onBack = [this] {
        if (lift_ && lift_->onBack) lift_->onBack();
      };
    }
  }
  model_.title = titleText_ + titleSuffix_;
  const TovraCompactTokens& t = compactTokens(this);
  setFixedHeight(model_.compact ? kCompactHeight : kDesktopHeight);
  // The frame's caption buttons (138 wide) sit inside the desktop bar's
  // right end.
  captionArea_->setActive(!model_.compact);
  row_->setContentsMargins(model_.leftInset.value_or(16), 0, rightPadding(), 0);
  // The desktop bar spaces its items evenly by the gap the fitting counts.
  row_->setSpacing(model_.compact ? 6 : static_cast<int>(kChromeGap));
  actionsRow_->setSpacing(model_.compact ? 6 : static_cast<int>(kChromeGap));
  back_->setVisible(static_cast<bool>(model_.onBack));
  tile_->setVisible(model_.compact && !model_.onBack);
  tile_->setText(model_.workspaceInitials);
  auto* title = titleBox_->findChild<QLabel*>(QStringLiteral("chrome.title"));
  auto* subtitle = titleBox_->findChild<QLabel*>(QStringLiteral("chrome.subtitle"));
  if (titleSuffix_.isEmpty() || model_.compact) {
    title->setTextFormat(Qt::PlainText);
    title->setText(titleText_);
  } else {
    title->setTextFormat(Qt::RichText);
    title->setText(titleText_.toHtmlEscaped() + QStringLiteral("<span style=\"color:%1; font-weight:500\">%2</span>")
                                                  .arg(t.inkFaint.name(), titleSuffix_.toHtmlEscaped()));
  }
  title->setFont(chromeFont(this, model_.compact ? 17 : 14, true));
  title->setStyleSheet(QStringLiteral("color: %1").arg(t.ink.name()));
  subtitle->setText(model_.subtitle);
  subtitle->setFont(chromeFont(this, 12));
  subtitle->setStyleSheet(QStringLiteral("color: %1").arg(t.inkSoft.name()));
  subtitle->setVisible(!model_.compact && !model_.subtitle.isEmpty());
  search_->setVisible(static_cast<bool>(model_.onSearch));
  search_->setText(model_.compact ? QString() : l10n(this)->chromeSearch());
  pos_->setVisible(!model_.compact && static_cast<bool>(model_.onPointOfSale));
  theme_->setVisible(!model_.compact && static_cast<bool>(model_.onThemeCycle));
  theme_->setIconGlyph(model_.themeIcon.isEmpty() ? QStringLiteral("theme") : model_.themeIcon);
  rebuildActions();
  fitActions();
  update();
}

int TovraChromeBar::rightPadding() const {
  return !model_.compact && windowControlsOf(this) != nullptr ? 154 : 16;
}

void TovraChromeBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A frame around the bar may have come since the last model.
  row_->setContentsMargins(model_.leftInset.value_or(16), 0, rightPadding(), 0);
}

void TovraChromeBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!model_.compact && event->size().width() != event->oldSize().width()) fitActions();
}

void TovraChromeBar::fitActions() {
  if (model_.compact) {
    shownPills_ = 0;
    primaryAsIcon_ = false;
    searchAsIcon_ = false;
    unfixSize(search_);
    actionsBox_->setVisible(true);
    more_->setVisible(!overflowItems().empty());
    return;
  }
  const QFont pillFont = semiBoldFont(this, 12.5);
  const auto actionWidth = [&](const TovraChromeButton& a) {
    return (a.icon.isEmpty() ? 28.0 : 50.0) + TovraChromeTextWidths::of(a.label, pillFont);
  };
  std::vector<double> pillWidths;
  for (const TovraChromeButton* a : desktopPills(model_.actions)) pillWidths.push_back(actionWidth(*a));
  std::optional<double> primaryWidth;
  if (const TovraChromeButton* p = desktopPrimary(model_.actions)) primaryWidth = actionWidth(*p);
  std::optional<double> searchWidth;
  if (model_.onSearch) searchWidth = kSearchPillWidth;
  std::vector<double> fixed;
  if (model_.onPointOfSale) fixed.push_back(TovraChromeTextWidths::of(QStringLiteral("POS"), pillFont) + 50);
  if (model_.onThemeCycle) fixed.push_back(theme_->sizeHint().width());
  fixed.push_back(kChromeIconWidth);  // "More actions"
  const double titleWidth = TovraChromeTextWidths::of(model_.title, semiBoldFont(this, 14.5));
  const double backRoom = model_.onBack ? 42 : 0;
  const QMargins margins = row_->contentsMargins();
  const double available = width() - margins.left() - margins.right();
  const ChromeBarFit fit = fitChromeBar(fixed, primaryWidth, searchWidth, pillWidths, available, backRoom + 120,
                                        std::clamp(titleWidth, 120.0, 280.0) + backRoom);

  shownPills_ = fit.shownActions;
  primaryAsIcon_ = fit.primaryAsIcon && primary_;
  searchAsIcon_ = fit.searchAsIcon && model_.onSearch;
  for (std::size_t i = 0; i < pills_.size(); ++i) pills_[i]->setVisible(static_cast<int>(i) < shownPills_);
  if (primary_) {
    const TovraChromeButton* action = desktopPrimary(model_.actions);
    unfixSize(primary_);
    if (primaryAsIcon_) {
      primary_->setLook(TovraPillButton::Look::round);
      primary_->setIconGlyph(QStringLiteral("add"));
      primary_->setFixedSize(static_cast<int>(kChromeIconWidth), static_cast<int>(kChromeIconWidth));
    } else {
      primary_->setLook(TovraPillButton::Look::primary);
      primary_->setIconGlyph(action ? action->icon : QString());
    }
  }
  actionsBox_->setVisible(shownPills_ > 0 || primary_);
  unfixSize(search_);
  if (searchAsIcon_) {
    search_->setText(QString());
    search_->setFixedSize(static_cast<int>(kChromeIconWidth), static_cast<int>(kChromeIconWidth));
  } else {
    search_->setText(l10n(this)->chromeSearch());
    search_->setFixedWidth(kSearchPillWidth);
  }
  more_->setVisible(!overflowItems().empty());
}

void TovraChromeBar::rebuildActions() {
  // Buttons are kept by key so that focus survives a rebuild with the same
  // actions.
  std::vector<QWidget*> keep;
  auto existing = actionsBox_->findChildren<TovraPillButton*>(QString(), Qt::FindDirectChildrenOnly);
  bool primaryShown = false;
  pills_.clear();
  primary_ = nullptr;
  for (const TovraChromeButton& action : model_.actions) {
    bool show = !action.menuOnly;
    if (model_.compact) {
      show = action.primary && !primaryShown;  // the first primary becomes the round button
    }
    if (!show) continue;
    if (action.primary) primaryShown = true;
    TovraPillButton* b = nullptr;
    for (auto* e : existing) {
      if (e->objectName() == action.chromeKey()) b = e;
    }
    if (!b) {
      b = new TovraPillButton(actionsBox_);
      b->setObjectName(action.chromeKey());
    }
    b->disconnect(this);
    const auto handler = action.onPressed;
    if (action.items) {
      // A drop-down action opens its entries under the button instead of acting.
      connect(b, &QAbstractButton::clicked, this, [b, rows = action.menuItems()] {
        QMenu menu(b);
        for (const TovraMenuItem& row : rows) {
          QAction* item = menu.addAction(row.label, [tap = row.onTap] {
            if (tap) tap();
          });
          item->setObjectName(row.key);
          item->setEnabled(row.enabled);
        }
        menu.exec(b->mapToGlobal(QPoint(0, b->height())));
      });
    } else {
      connect(b, &QAbstractButton::clicked, this,
              [this, handler, label = action.label] { liveTap(label, handler); });
    }
    b->setText(model_.compact ? QString() : action.label);
    b->setToolTip(action.label);
    b->setIconGlyph(model_.compact ? QStringLiteral("add") : action.icon);
    b->setLook(model_.compact ? TovraPillButton::Look::round
                              : (action.primary ? TovraPillButton::Look::primary : TovraPillButton::Look::plain));
    b->setEnabled(action.enabled());
    unfixSize(b);
    actionsRow_->removeWidget(b);
    actionsRow_->addWidget(b);
    b->show();
    keep.push_back(b);
    if (!model_.compact) {
      if (action.primary && !primary_) {
        primary_ = b;
      } else {
        pills_.push_back(b);
      }
    }
  }
  // On the desktop bar the primary action comes after the other pills.
  if (primary_) {
    actionsRow_->removeWidget(primary_);
    actionsRow_->addWidget(primary_);
  }
  for (auto* e : existing) {
    if (std::find(keep.begin(), keep.end(), e) == keep.end()) {
      e->hide();
      e->deleteLater();
    }
  }
}

std::vector<TovraMenuItem> TovraChromeBar::overflowItems() const {
  std::vector<TovraMenuItem> items;
  // The entries of one action; a drop-down's entries moved out of the bar
  // are named after it ("Export · PDF").
  const auto addRows = [&items](const TovraChromeButton& a, bool prefix) {
    for (TovraMenuItem row : a.menuItems()) {
      if (prefix && a.items) row.label = a.label + QStringLiteral(" · ") + row.label;
      row.keepsMenuOpen = false;
      items.push_back(std::move(row));
    }
  };
  if (!model_.compact) {
    // Pills that do not fit the desktop bar come first, in their order.
    const auto pills = desktopPills(model_.actions);
    for (std::size_t i = static_cast<std::size_t>(std::max(shownPills_, 0)); i < pills.size(); ++i) {
      addRows(*pills[i], true);
    }
  }
  if (lift_) {
    for (TovraMenuItem row : lift_->menu) {
      row.keepsMenuOpen = false;
      items.push_back(std::move(row));
    }
  }
  std::vector<QString> barLabels;
  bool primaryShown = false;
  for (const TovraChromeButton& action : model_.actions) {
    bool inBar = !action.menuOnly;
    if (model_.compact) {
      inBar = action.primary && !primaryShown;
      if (inBar) primaryShown = true;
    }
    if (!action.menuOnly) barLabels.push_back(action.label);
    if (inBar) continue;
    addRows(action, false);
  }
  // An app-wide entry that repeats a label the page already offers is left
  // out: the page's own entry stands for it.
  for (const TovraMenuItem& item : model_.menuItems) {
    const auto same = [&item](const QString& label) { return label == item.label; };
    if (std::ranges::any_of(items, [&](const TovraMenuItem& i) { return same(i.label); }) ||
        std::ranges::any_of(barLabels, same))
      continue;
    items.push_back(item);
  }
  return items;
}

bool TovraChromeBar::triggerOverflow(const QString& key) {
  for (const TovraMenuItem& item : overflowItems()) {
    if (item.key == key && item.enabled && item.onTap) {
      item.onTap();
      return true;
    }
  }
  return false;
}

void TovraChromeBar::showOverflow() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("chrome.moreMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const TovraMenuItem& item : overflowItems()) {
    QAction* a = menu->addAction(item.label);
    a->setObjectName(item.key);
    a->setEnabled(item.enabled);
    const auto handler = item.onTap;
    connect(a, &QAction::triggered, this, [handler] {
      if (handler) handler();
    });
  }
  menu->popup(more_->mapToGlobal(QPoint(more_->width() - menu->sizeHint().width(), more_->height())));
}

void TovraChromeBar::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.fillRect(rect(), model_.compact ? t.surface : t.canvas);
  p.setPen(t.hairline);
  p.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace tovra::app::ui
