#include "app/features/search/palette_record_views.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "app/features/search/hit_texts.h"

namespace tovra::app::features {

namespace {

constexpr double kCent = 0.005;

std::optional<QDate> parseDate(const std::string& text) {
  const QString value = qt(text).trimmed();
  QDate date = QDate::fromString(value.left(10), Qt::ISODate);
  if (!date.isValid()) return std::nullopt;
  return date;
}

QString quantityText(double quantity) {
  if (std::floor(quantity) == quantity && std::fabs(quantity) < 1e15) return QString::number(static_cast<long long>(quantity));
  return QString::number(quantity, 'g', 15);
}

QString stateText(OrderPaymentState state) {
  switch (state) {
    case OrderPaymentState::paid: return QStringLiteral("Paid");
    case OrderPaymentState::partPaid: return QStringLiteral("Part paid");
    case OrderPaymentState::unpaid: return QStringLiteral("Unpaid");
    case OrderPaymentState::overdue: return QStringLiteral("Overdue");
  }
  return {};
}

QString stateTone(OrderPaymentState state) {
  switch (state) {
    case OrderPaymentState::paid: return QStringLiteral("good");
    case OrderPaymentState::partPaid: return QStringLiteral("waiting");
    case OrderPaymentState::unpaid: return QStringLiteral("neutral");
    case OrderPaymentState::overdue: return QStringLiteral("wrong");
  }
  return {};
}

shell::PaletteTag orderTag(OrderPaymentState state) { return {stateText(state), stateTone(state)}; }

template <class T>
std::map<std::string, T> byId(const std::function<std::vector<T>()>& read) {
  std::map<std::string, T> map;
  if (!read) return map;
  for (T& record : read()) map.emplace(record.id, std::move(record));
  return map;
}

}  // namespace

QString monogramOf(const QString& text) {
  const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  if (words.size() == 1) return words.front().left(2).toUpper();
  return (words.at(0).left(1) + words.at(1).left(1)).toUpper();
}

OrderPaymentState orderPaymentState(const native::SalesOrderEntity& order, const QDateTime& now) {
  if (order.total - order.paid <= kCent) return OrderPaymentState::paid;
  static const QRegularExpression digits(QStringLiteral("[0-9]+"));
  const QRegularExpressionMatch match = digits.match(qt(order.terms));
  const std::optional<QDate> date = parseDate(order.date);
  if (match.hasMatch() && date) {
    bool ok = false;
    const long long days = match.captured(0).toLongLong(&ok);
    if (ok && now > QDateTime(date->addDays(days + 1), QTime(0, 0))) return OrderPaymentState::overdue;
  }
  return order.paid > 0 ? OrderPaymentState::partPaid : OrderPaymentState::unpaid;
}

OrderPaymentState invoicePaymentState(const native::InvoiceEntity& invoice) {
  if (invoice.total - invoice.paid <= kCent) return OrderPaymentState::paid;
  return invoice.paid > 0 ? OrderPaymentState::partPaid : OrderPaymentState::unpaid;
}

std::vector<native::SalesOrderEntity> unpaidOrders(const std::string& customerId,
                                                   const std::vector<native::SalesOrderEntity>& orders) {
  std::vector<native::SalesOrderEntity> unpaid;
  for (const native::SalesOrderEntity& order : orders) {
    if (order.customerId != customerId || order.deletedAt) continue;
    if (order.status == "draft" || order.status == "cancelled") continue;
    if (order.total - order.paid > kCent) unpaid.push_back(order);
  }
  std::stable_sort(unpaid.begin(), unpaid.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
  return unpaid;
}

PaletteViews::PaletteViews(PaletteViewSources sources, std::shared_ptr<const ui::TovraLocalizations> l10n)
    : sources_(std::move(sources)), l10n_(l10n ? std::move(l10n) : ui::l10n(nullptr)) {}

const std::map<std::string, native::CustomerEntity>& PaletteViews::customers() {
  if (!customers_) customers_ = byId(sources_.customers);
  return *customers_;
}
const std::map<std::string, native::ProductEntity>& PaletteViews::products() {
  if (!products_) products_ = byId(sources_.products);
  return *products_;
}
const std::vector<native::SalesOrderEntity>& PaletteViews::orderList() {
  if (!orderList_) orderList_ = sources_.salesOrders ? sources_.salesOrders() : std::vector<native::SalesOrderEntity>{};
  return *orderList_;
}
const std::map<std::string, native::SalesOrderEntity>& PaletteViews::orders() {
  if (!orders_) {
    orders_.emplace();
    for (const auto& order : orderList()) orders_->emplace(order.id, order);
  }
  return *orders_;
}
const std::map<std::string, native::InvoiceEntity>& PaletteViews::invoices() {
  if (!invoices_) invoices_ = byId(sources_.invoices);
  return *invoices_;
}

double PaletteViews::balance(const std::string& customerId) {
  if (!balances_) balances_ = sources_.balances ? sources_.balances() : std::nullopt;
  if (!*balances_) return 0;
  const auto found = (*balances_)->find(customerId);
  return found == (*balances_)->end() ? 0 : found->second;
}

QString PaletteViews::money(double amount) {
  if (!currency_) currency_ = sources_.currency ? sources_.currency() : QString();
  if (sources_.money) return sources_.money(amount, *currency_);
  return QString::number(amount, 'f', 2);
}

QString PaletteViews::tableDate(const QDate& date, bool weekday, bool year) const {
  const QLocale locale(ui::isSwahili(*l10n_) ? QLocale::Swahili : QLocale::English);
  QString text = locale.toString(date, QStringLiteral("d MMM"));
  const QDateTime now = sources_.now ? sources_.now() : QDateTime::currentDateTime();
  if (year || date.year() != now.date().year()) text += QLatin1Char(' ') + QString::number(date.year());
  if (weekday) {
    text = l10n_->paletteWeekday(date.dayOfWeek()) + QLatin1Char(' ') + text;
  }
  return text;
}

PaletteHitView PaletteViews::describe(const SearchHit& hit) {
  const std::string id = hit.id.toStdString();
  switch (hit.kind) {
    case shell::SearchRecordKind::product: {
      const auto found = products().find(id);
      if (found == products().end()) break;
      const native::ProductEntity& p = found->second;
      QStringList parts{qt(p.sku)};
      if (p.trackInventory) parts << l10n_->paletteOnHand(quantityText(p.onHand));
      PaletteHitView view{monogramOf(qt(p.name)), hit.id, std::nullopt, money(p.unitPrice), std::nullopt};
      const QString detail = joinPresent(parts);
      if (!detail.isEmpty()) view.detail = detail;
      return view;
    }
    case shell::SearchRecordKind::customer: {
      const auto found = customers().find(id);
      if (found == customers().end()) break;
      const native::CustomerEntity& c = found->second;
      const double owed = balance(c.id);
      PaletteHitView view{monogramOf(qt(c.name)), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
      const QString detail = joinPresent({qt(c.contactName), qt(c.phone)});
      if (!detail.isEmpty()) view.detail = detail;
      view.amount = owed >= 0 ? money(owed) : l10n_->paletteInCredit(money(-owed));
      // A live tag watches the customer's account and shows nothing until
      // the account is known.
      if (owed > 0) view.tag = shell::PaletteTag{QString(), QStringLiteral("customer:") + hit.id};
      return view;
    }
    case shell::SearchRecordKind::salesOrder: {
      const auto found = orders().find(id);
      if (found == orders().end()) break;
      const native::SalesOrderEntity& o = found->second;
      QStringList parts{qt(o.customer)};
      if (const std::optional<QDate> date = parseDate(o.date)) parts << tableDate(*date, true, true);
      QString detail = joinPresent(parts);
      static const QRegularExpression trailingYear(QStringLiteral(" [0-9]{4}$"));
      detail.remove(trailingYear);
      PaletteHitView view{monogramOf(qt(o.number).section(QLatin1Char('-'), 0, 0)), std::nullopt, std::nullopt,
                          money(o.total), orderTag(orderPaymentState(o, sources_.now ? sources_.now()
                                                                                      : QDateTime::currentDateTime()))};
      if (!detail.isEmpty()) view.detail = detail;
      return view;
    }
    case shell::SearchRecordKind::invoice: {
      const auto found = invoices().find(id);
      if (found == invoices().end()) break;
      const native::InvoiceEntity& i = found->second;
      return {QStringLiteral("IN"), std::nullopt, std::nullopt, money(i.total), orderTag(invoicePaymentState(i))};
    }
    default: break;
  }
  return {monogramOf(hit.title), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

std::vector<PaletteAction> PaletteViews::actions(const std::vector<SearchHit>& hits) {
  const auto first = std::find_if(hits.begin(), hits.end(),
                                  [](const SearchHit& hit) { return hit.kind == shell::SearchRecordKind::customer; });
  if (first == hits.end()) return {};
  const auto found = customers().find(first->id.toStdString());
  if (found == customers().end()) return {};
  const native::CustomerEntity customer = found->second;
  const QString name = qt(customer.name);
  std::vector<PaletteAction> actions;
  if (allows(QStringLiteral("pos"))) {
    auto start = sources_.startCustomerSale;
    actions.push_back({QStringLiteral("sale"), l10n_->paletteNewSaleFor(name),
                       l10n_->paletteOpensTillWithCustomer(), QStringLiteral("add"), [start, customer] {
                         if (start) start(customer);
                       }});
  }
  if (allows(QStringLiteral("customer-payment"))) {
    std::optional<QString> detail;
    const double owed = balance(customer.id);
    if (owed > 0) {
      const auto count = static_cast<long long>(unpaidOrders(customer.id, orderList()).size());
      detail = l10n_->paletteOwingOnOrders(money(owed), count);
    }
    auto pay = sources_.openRecordPayment;
    const std::string customerId = customer.id;
    actions.push_back({QStringLiteral("pay"), l10n_->paletteRecordPaymentFrom(name), detail,
                       QStringLiteral("payments"), [pay, customerId] {
                         if (pay) pay(customerId);
                       }});
  }
  return actions;
}

std::optional<PaletteLook> PaletteViews::look(const SearchHit& hit) {
  const std::string id = hit.id.toStdString();
  if (hit.kind == shell::SearchRecordKind::salesOrder) {
    const auto found = orders().find(id);
    if (found == orders().end()) return std::nullopt;
    const native::SalesOrderEntity& o = found->second;
    PaletteLook look;
    look.tile = monogramOf(qt(o.number).section(QLatin1Char('-'), 0, 0));
    look.title = qt(o.number);
    look.subtitle = qt(o.customer);
    look.rows = {{l10n_->paletteTotal(), money(o.total), true},
                 {l10n_->palettePaid(), money(o.paid), false},
                 {l10n_->paletteBalanceDue(), money(std::max(0.0, o.total - o.paid)), false}};
    look.buttons.push_back({l10n_->paletteOpenFullPage(), true, hit, std::nullopt});
    return look;
  }
  if (hit.kind != shell::SearchRecordKind::customer) return std::nullopt;
  const auto found = customers().find(id);
  if (found == customers().end()) return std::nullopt;
  const native::CustomerEntity customer = found->second;

  const native::SalesOrderEntity* last = nullptr;
  for (const native::SalesOrderEntity& order : orderList()) {
    if (order.customerId != customer.id || order.deletedAt) continue;
    if (order.status == "draft" || order.status == "cancelled") continue;
    if (last == nullptr || order.date > last->date) last = &order;
  }

  PaletteLook look;
  look.tile = monogramOf(qt(customer.name));
  look.brandTile = true;
  look.title = qt(customer.name);
  const QDateTime created = QDateTime::fromString(qt(customer.createdAt), Qt::ISODateWithMs);
  if (created.isValid()) {
    const QLocale locale(ui::isSwahili(*l10n_) ? QLocale::Swahili : QLocale::English);
    look.subtitle =
        l10n_->paletteCustomerSince(locale.toString(created.toLocalTime().date(), QStringLiteral("MMMM yyyy")));
  } else {
    look.subtitle = l10n_->paletteCustomer();
  }
  look.rows.push_back({l10n_->paletteBalance(), money(customer.balance), true});
  if (customer.creditLimit > 0) look.rows.push_back({l10n_->paletteCreditLimit(), money(customer.creditLimit), false});
  if (last != nullptr) {
    QString value = qt(last->number);
    if (const std::optional<QDate> date = parseDate(last->date)) value += QStringLiteral(" · ") + tableDate(*date, false, false);
    look.rows.push_back({l10n_->paletteLastOrder(), value, false});
  }
  const std::optional<long long> days =
      customer.paymentTermsDays ? std::optional<long long>(*customer.paymentTermsDays)
                                : (sources_.defaultTermsDays ? sources_.defaultTermsDays() : std::nullopt);
  QString terms;
  if (days && *days == 0) {
    terms = l10n_->paletteDueOnReceipt();
  } else if (days) {
    terms = l10n_->paletteNetDays(*days);
  }
  look.rows.push_back({l10n_->paletteTerms(), terms, false});
  if (customer.defaultDiscountPercent > 0) {
    QString percent = QString::number(customer.defaultDiscountPercent, 'f', 2);
    while (percent.endsWith(QLatin1Char('0'))) percent.chop(1);
    if (percent.endsWith(QLatin1Char('.'))) percent.chop(1);
    look.rows.push_back({l10n_->paletteDefaultDiscount(), percent + QStringLiteral("%"), false});
  }
  if (customer.tin && !customer.tin->empty()) look.rows.push_back({QStringLiteral("TIN"), qt(*customer.tin), false});
  if (customer.vrn && !customer.vrn->empty()) look.rows.push_back({QStringLiteral("VRN"), qt(*customer.vrn), false});

  const auto button = [](QString label, QString icon, std::function<void()> run) {
    shell::PaletteLookButton b;
    b.label = label;
    b.action = PaletteAction{QStringLiteral("look"), QString(), std::nullopt, std::move(icon), std::move(run)};
    return b;
  };
  if (allows(QStringLiteral("pos"))) {
    auto start = sources_.startCustomerSale;
    look.buttons.push_back(button(l10n_->paletteNewSale(), QStringLiteral("add"), [start, customer] {
      if (start) start(customer);
    }));
  }
  if (allows(QStringLiteral("customer-payment"))) {
    auto pay = sources_.openRecordPayment;
    const std::string customerId = customer.id;
    look.buttons.push_back(button(l10n_->paletteRecordPayment(), QStringLiteral("payments"), [pay, customerId] {
      if (pay) pay(customerId);
    }));
  }
  auto statement = sources_.openCustomerStatement;
  const std::string customerId = customer.id;
  look.buttons.push_back(button(l10n_->paletteStatement(), QStringLiteral("description"),
                                [statement, customerId] {
                                  if (statement) statement(customerId);
                                }));
  return look;
}

shell::PaletteRecordViews PaletteViews::bind(std::shared_ptr<PaletteViews> views) {
  return {[views](const SearchHit& hit) { return views->describe(hit); },
          [views](const std::vector<SearchHit>& hits) { return views->actions(hits); },
          [views](const SearchHit& hit) { return views->look(hit); }};
}

}  // namespace tovra::app::features
