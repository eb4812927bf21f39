#include "app/features/suppliers/supplier_detail_views.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/domain/country_profile.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::features {

namespace {


QString digitsOnly(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  }
  return out;
}

QString defaultWhatsAppNumber(const QString& phone) {
  return QString::fromStdString(domain::whatsAppNumber(phone.toStdString()));
}

}  // namespace

const std::array<SupplierPageTab, 7>& supplierPageTabs() {
  static const std::array<SupplierPageTab, 7> tabs{SupplierPageTab::overview, SupplierPageTab::orders,
                                                   SupplierPageTab::deliveries, SupplierPageTab::payments,
                                                   SupplierPageTab::returns, SupplierPageTab::products,
                                                   SupplierPageTab::activity};
  return tabs;
}

QString supplierTabName(SupplierPageTab tab) {
  switch (tab) {
    case SupplierPageTab::overview: return QStringLiteral("overview");
    case SupplierPageTab::orders: return QStringLiteral("orders");
    case SupplierPageTab::deliveries: return QStringLiteral("deliveries");
    case SupplierPageTab::payments: return QStringLiteral("payments");
    case SupplierPageTab::returns: return QStringLiteral("returns");
    case SupplierPageTab::products: return QStringLiteral("products");
    case SupplierPageTab::activity: return QStringLiteral("activity");
  }
  return {};
}

QString supplierTabLabel(const ui::TovraLocalizations& l10n, SupplierPageTab tab) {
  switch (tab) {
    case SupplierPageTab::overview: return l10n.supOverview();
    case SupplierPageTab::orders: return l10n.supOrders();
    case SupplierPageTab::deliveries: return l10n.supDeliveries();
    case SupplierPageTab::payments: return l10n.supPayments();
    case SupplierPageTab::returns: return l10n.supReturns();
    case SupplierPageTab::products: return l10n.supProducts();
    case SupplierPageTab::activity: return l10n.supActivity();
  }
  return {};
}

QString dialDigits(const QString& phone) {
  QString out;
  for (const QChar c : phone) {
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')) out += c;
  }
  return out;
}

bool isMailAddress(const QString& address) {
  if (address.isEmpty() || address.count(QLatin1Char('@')) != 1) return false;
  const qsizetype at = address.indexOf(QLatin1Char('@'));
  if (at == 0 || at == address.size() - 1) return false;
  for (const QChar c : address) {
    // Blanks, controls and the characters that start a query, a fragment or
    // a second recipient would change what the mail link does.
    if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('?') || c == QLatin1Char('#') ||
        c == QLatin1Char('&') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('<') ||
        c == QLatin1Char('>') || c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/')) {
      return false;
    }
  }
  return true;
}

std::array<ContactActionView, 3> contactActions(const ui::TovraLocalizations& l10n, const QString& phone,
                                                const QString& email,
                                                const std::function<QString(const QString&)>& whatsAppNumber) {
  const QString dial = dialDigits(phone);
  const QString address = email.trimmed();

  ContactActionView call{QStringLiteral("call"), l10n.supCall(), !dial.isEmpty(), std::nullopt, phone};
  if (call.enabled) call.target = QUrl(QStringLiteral("tel:") + dial);

  ContactActionView chat{QStringLiteral("whatsApp"), QStringLiteral("WhatsApp"), !dial.isEmpty(), std::nullopt, phone};
  if (chat.enabled) {
    const QString number = digitsOnly(whatsAppNumber ? whatsAppNumber(phone) : defaultWhatsAppNumber(phone));
    if (!number.isEmpty()) chat.target = QUrl(QStringLiteral("https://wa.me/") + number);
  }

  ContactActionView mail{QStringLiteral("email"), l10n.supEmail(), !address.isEmpty(), std::nullopt, address};
  if (mail.enabled && isMailAddress(address)) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    mail.target = url;
  }
  return {call, chat, mail};
}

QString supplierTermsText(const ui::TovraLocalizations& l10n, std::optional<long long> days) {
  if (!days) return l10n.supTermsOnExpectedDelivery();
  if (*days == 0) return l10n.supTermsOnReceipt();
  return l10n.supTermsNetAfterDelivery(*days);
}

QString seeAllText(const ui::TovraLocalizations& l10n, std::optional<int> count) {
  if (!count) return l10n.supSeeAll();
  return l10n.supSeeAllCount(*count);
}

QString kvValueText(const QString& value) { return value.isEmpty() ? QStringLiteral("\u2013") : value; }

bool overviewStacked(int availableWidth) { return availableWidth < kOverviewSideBySideWidth; }

std::optional<int> supplierTabCount(const SupplierTabCounts& counts, SupplierPageTab tab) {
  switch (tab) {
    case SupplierPageTab::orders: return counts.orders;
    case SupplierPageTab::deliveries: return counts.deliveries;
    case SupplierPageTab::payments: return counts.payments;
    case SupplierPageTab::returns: return counts.returns;
    case SupplierPageTab::products: return counts.products;
    case SupplierPageTab::overview:
    case SupplierPageTab::activity: return std::nullopt;
  }
  return std::nullopt;
}

UrlOpener desktopUrlOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// ---- Contact bar

SupplierContactTrio::SupplierContactTrio(const QString& phone, const QString& email, QWidget* parent,
                                         UrlOpener opener, std::function<QString(const QString&)> whatsAppNumber)
    : QWidget(parent), opener_(std::move(opener)) {
  actions_ = contactActions(*ui::l10n(parent), phone, email, whatsAppNumber);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  bool firstAction = true;
  for (const ContactActionView& action : actions_) {
    if (!firstAction) {
      auto* rule = new QFrame(this);
      rule->setFrameShape(QFrame::VLine);
      row->addWidget(rule);
    }
    firstAction = false;
    auto* button = new QPushButton(action.label, this);
    button->setObjectName(QStringLiteral("supplier.contact.") + action.name);
    button->setEnabled(action.enabled);
    button->setFlat(true);
    const QString name = action.name;
    connect(button, &QPushButton::clicked, this, [this, name] { activate(name); });
    row->addWidget(button, 1);
  }
}

void SupplierContactTrio::activate(const QString& name) {
  for (const ContactActionView& action : actions_) {
    if (action.name != name || !action.enabled) continue;
    const bool opened = action.target && opener_ && opener_(*action.target);
    if (opened) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(action.copyValue);
    const QString message = ui::l10n(this)->supCopiedPasteIt();
    ui::showTovraMessage(this, message);
    emit copied(action.copyValue, message);
    return;
  }
}

// ---- Tab row

SupplierTabs::SupplierTabs(SupplierTabCounts counts, SupplierPageTab current,
                           std::function<void(SupplierPageTab)> onChange, QWidget* parent)
    : QWidget(parent) {
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* strip = new QWidget(scroll);
  auto* row = new QHBoxLayout(strip);
  row->setSpacing(8);
  row->setContentsMargins(0, 0, 0, 0);
  const auto catalogue = ui::l10n(parent);
  const auto& l10n = *catalogue;
  for (const SupplierPageTab tab : supplierPageTabs()) {
    QString text = supplierTabLabel(l10n, tab);
    if (const std::optional<int> count = supplierTabCount(counts, tab)) text += QStringLiteral("  ") + QString::number(*count);
    auto* chip = new QPushButton(text, strip);
    chip->setObjectName(QStringLiteral("supplier.tab.") + supplierTabName(tab));
    chip->setCheckable(true);
    chip->setChecked(tab == current);
    chip->setFixedHeight(40);
    connect(chip, &QPushButton::clicked, this, [onChange, tab, chip, tab2 = current] {
      chip->setChecked(tab == tab2);  // the screen decides which tab is current
      if (onChange) onChange(tab);
    });
    row->addWidget(chip);
  }
  row->addStretch(1);
  scroll->setWidget(strip);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

// ---- Section and row

SupplierSection::SupplierSection(const QString& title, std::optional<QString> action, std::function<void()> onAction,
                                 std::vector<QWidget*> children, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  auto* head = new QHBoxLayout();
  auto* titleLabel = new QLabel(title, this);
  QFont font = titleLabel->font();
  font.setWeight(QFont::DemiBold);
  font.setPointSizeF(font.pointSizeF() + 1.5);
  titleLabel->setFont(font);
  head->addWidget(titleLabel, 1, Qt::AlignBaseline);
  if (action) {
    auto* link = new QPushButton(*action, this);
    link->setObjectName(QStringLiteral("section.action"));
    link->setFlat(true);
    link->setEnabled(static_cast<bool>(onAction));
    if (onAction) connect(link, &QPushButton::clicked, this, [onAction] { onAction(); });
    head->addWidget(link, 0, Qt::AlignBaseline);
  }
  column->addLayout(head);
  for (QWidget* child : children) {
    child->setParent(this);
    column->addWidget(child);
  }
}

SupplierKv::SupplierKv(const QString& label, const QString& value, bool first, QWidget* parent)
    : QWidget(parent), first_(first) {
  setMinimumHeight(33);
  auto* row = new QHBoxLayout(this);
  auto* labelView = new QLabel(label, this);
  labelView->setObjectName(QStringLiteral("kv.label"));
  row->addWidget(labelView);
  row->addSpacing(16);
  auto* valueView = new QLabel(kvValueText(value), this);
  valueView->setObjectName(QStringLiteral("kv.value"));
  valueView->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  valueView->setTextFormat(Qt::PlainText);
  valueView->setMinimumWidth(0);
  QFont font = valueView->font();
  font.setWeight(QFont::Medium);
  valueView->setFont(font);
  row->addWidget(valueView, 1);
}

void SupplierKv::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (first_) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
}

// ---- Overview

SupplierOverview::SupplierOverview(Contact contact, SupplierTabCounts counts, QWidget* lastCosts, QWidget* payments,
                                   QWidget* ageing, QWidget* orders, QWidget* activity,
                                   std::function<void(SupplierPageTab)> onChange, QWidget* parent)
    : QWidget(parent) {
  const auto catalogue = ui::l10n(parent);
  const auto& l10n = *catalogue;
  const auto go = [onChange](SupplierPageTab tab) {
    return [onChange, tab] {
      if (onChange) onChange(tab);
    };
  };
  const auto placeholder = [this](QWidget* widget) { return widget != nullptr ? widget : new QWidget(this); };

  first_ = new QWidget(this);
  auto* firstColumn = new QVBoxLayout(first_);
  firstColumn->setContentsMargins(0, 0, 0, 0);
  firstColumn->setSpacing(18);
  firstColumn->addWidget(new SupplierSection(
      l10n.supContactAndTerms(), std::nullopt, {},
      {new SupplierKv(l10n.supContact(), contact.contact, true),
       new SupplierKv(l10n.supPhone(), contact.phone, false),
       new SupplierKv(l10n.supEmail(), contact.email, false),
       new SupplierKv(l10n.supAddress(), contact.address, false),
       new SupplierKv(l10n.supTerms(), supplierTermsText(l10n, contact.termsDays), false)},
      first_));
  firstColumn->addWidget(new SupplierSection(l10n.supLastCostForEachProduct(),
                                             seeAllText(l10n, counts.products), go(SupplierPageTab::products),
                                             {placeholder(lastCosts)}, first_));
  firstColumn->addWidget(new SupplierSection(l10n.supPayments(), seeAllText(l10n, counts.payments),
                                             go(SupplierPageTab::payments), {placeholder(payments)}, first_));
  firstColumn->addStretch(1);

  second_ = new QWidget(this);
  auto* secondColumn = new QVBoxLayout(second_);
  secondColumn->setContentsMargins(0, 0, 0, 0);
  secondColumn->setSpacing(18);
  QWidget* ageingView = placeholder(ageing);
  ageingView->setParent(second_);
  secondColumn->addWidget(ageingView);
  secondColumn->addWidget(new SupplierSection(l10n.supOrders(), seeAllText(l10n, counts.orders),
                                              go(SupplierPageTab::orders), {placeholder(orders)}, second_));
  secondColumn->addWidget(new SupplierSection(l10n.supActivity(), seeAllText(l10n, std::nullopt),
                                              go(SupplierPageTab::activity), {placeholder(activity)}, second_));
  secondColumn->addStretch(1);
  arrange();
}

void SupplierOverview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

void SupplierOverview::arrange() {
  stacked_ = overviewStacked(width());
  setObjectName(stacked_ ? QStringLiteral("supplier.overview.stacked") : QStringLiteral("supplier.overview"));
  const int w = width();
  if (stacked_) {
    const int h1 = first_->sizeHint().height();
    first_->setGeometry(0, 0, w, h1);
    second_->setGeometry(0, h1 + 18, w, second_->sizeHint().height());
    setMinimumHeight(h1 + 18 + second_->sizeHint().height());
  } else {
    const int column = (w - 36) / 2;
    const int h = std::max(first_->sizeHint().height(), second_->sizeHint().height());
    first_->setGeometry(0, 0, column, h);
    second_->setGeometry(column + 36, 0, column, h);
    setMinimumHeight(h);
  }
}

}  // namespace tovra::app::features
