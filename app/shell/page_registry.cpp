#include "app/shell/page_registry.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <set>
#include <stdexcept>

namespace tovra::app::shell {
namespace {

struct PageRow {
  const char* id;
  const char* path;
  const char* title;
};

// Registry order is route order and the order of the lookups by path.
constexpr PageRow kPages[] = {
    {"requisitions", "/app/purchasing/requisitions", "Stock requests"},
    {"new-requisition", "/app/purchasing/requisitions/new", "Request stock"},
    {"pos-requisition", "/app/pos/request-stock", "Request stock"},
    {"expense-report", "/app/reports/expenses", "Expenses and performance"},
    {"pos-expense", "/app/expenses/pos", "Record expense"},
    {"expenses", "/app/expenses", "Expenses"},
    {"new-expense", "/app/expenses/new", "Record expense"},
    {"homepage", "/app/home", "Home"},
    {"getting-started", "/app/general/getting-started", "Getting started"},
    {"new-tab", "/app/new-tab", "New tab"},
    {"import-data", "/app/import", "Import"},
    {"export-data", "/app/export", "Export"},
    {"new-sales-order", "/app/sales/orders/new", "New sales order"},
    {"sales-order-list-all", "/app/sales/orders", "Sales orders"},
    {"sales-order-list-unfulfilled", "/app/sales/orders?view=unfulfilled", "Unfulfilled orders"},
    {"sales-order-list-unpaid", "/app/sales/orders?view=unpaid", "Unpaid orders"},
    {"sales-order-list-uninvoiced", "/app/sales/orders?view=uninvoiced", "Uninvoiced orders"},
    {"sales-order-list-recent", "/app/sales/orders?view=recent", "Recent orders"},
    {"sales-order-list-backorders", "/app/sales/orders?view=backorders", "Backorders"},
    {"price-lists", "/app/sales/price-lists", "Price lists"},
    {"online-orders", "/app/sales/online-orders", "Online orders"},
    {"sales-quote", "/app/sales/quotes/new", "New quote"},
    {"sales-quote-list", "/app/sales/quotes", "Quotes"},
    {"sales-returns", "/app/sales/returns", "Returns"},
    {"sales-shipments", "/app/sales/shipments", "Shipments"},
    {"invoice-list", "/app/sales/invoices", "Invoices"},
    {"customer-payment", "/app/sales/payments/new", "Record payment"},
    {"customer-payments", "/app/sales/payments", "Payments received"},
    {"customer-statement", "/app/sales/statements/customer", "Statement"},
    {"receivables-aging", "/app/sales/aging", "Who owes you"},
    {"new-customer", "/app/sales/customers/new", "New customer"},
    {"customer-list", "/app/sales/customers", "Customers"},
    {"restaurant-tables", "/app/restaurant/tables", "Tables"},
    {"restaurant-kitchen", "/app/restaurant/kitchen", "Kitchen display"},
    {"restaurant-prep", "/app/restaurant/prep", "Prep board"},
    {"restaurant-reservations", "/app/restaurant/reservations", "Reservations"},
    {"new-purchase-order", "/app/purchasing/orders/new", "New purchase order"},
    {"purchase-order-list", "/app/purchasing/orders", "Purchase orders"},
    {"reorder-stock", "/app/purchasing/reorder", "Below reorder"},
    {"receive-stock", "/app/purchasing/receiving", "Receive delivery"},
    {"purchase-returns", "/app/purchasing/returns", "Return to supplier"},
    {"supplier-payment", "/app/purchasing/payments/new", "Pay supplier"},
    {"supplier-payments", "/app/purchasing/payments", "Payments made"},
    {"supplier-statement", "/app/purchasing/statements/supplier", "Supplier statement"},
    {"payables-aging", "/app/purchasing/aging", "What you owe"},
    {"new-supplier", "/app/purchasing/suppliers/new", "New supplier"},
    {"supplier-list", "/app/purchasing/suppliers", "Suppliers"},
    {"new-product", "/app/inventory/products/new", "New product"},
    {"product-list", "/app/inventory/products", "Products"},
    {"product-category-list", "/app/inventory/categories", "Categories"},
    {"location-list", "/app/inventory/locations", "Locations and bins"},
    {"sublocation-list", "/app/inventory/sublocations", "Bins"},
    {"assembly-list", "/app/inventory/assemblies", "Assemblies"},
    {"assembly-build", "/app/inventory/assemblies/build", "Build"},
    {"assembly-history", "/app/inventory/assemblies/history", "Build history"},
    {"stock-movement-list", "/app/inventory/movements", "Stock movements"},
    {"stock-adjustment", "/app/inventory/adjustments", "Stock adjustment"},
    {"stock-count", "/app/inventory/counts", "Stock count"},
    {"stock-transfer", "/app/inventory/transfers", "Transfer stock"},
    {"reports-home", "/app/reports", "Reports"},
    {"sales-reports", "/app/reports/sales", "Sales"},
    {"inventory-reports", "/app/reports/inventory", "Inventory"},
    {"stock-value", "/app/reports/stock-value", "Stock value"},
    {"customer-reports", "/app/reports/customers", "Customers"},
    {"employee-reports", "/app/reports/employees", "Salespeople"},
    {"purchasing-reports", "/app/reports/purchasing", "Purchasing"},
    {"financial-reports", "/app/reports/financial", "Financial"},
    {"tax-return", "/app/reports/tax", "Tax return"},
    {"shift-report", "/app/reports/shifts", "Till report"},
    {"help", "/app/help", "Help center"},
    {"support", "/app/support", "Support"},
    {"settings", "/app/settings", "Settings"},
    {"settings-costing", "/app/settings/costing", "Costing"},
    {"online-shop", "/app/settings/online-shop", "Online shop"},
    {"users", "/app/users", "Users and roles"},
    {"sync-status", "/app/sync", "Sync and LAN hosting"},
    {"cloud-dashboard", "/app/cloud", "Cloud"},
    {"lan-hosting", "/app/lan", "LAN hosting"},
    {"audit-log", "/app/audit-log", "Audit log"},
    {"backup", "/app/backup", "Data"},
};

enum class IdDefault { none, empty, newText };

struct DetailRow {
  const char* pattern;
  const char* pageId;
  IdDefault idDefault;
};

constexpr DetailRow kDetailRoutes[] = {
    {"/app/settings/designs/:id", "settings", IdDefault::empty},
    {"/app/settings/print-preview/:id", "settings", IdDefault::none},
    {"/app/inventory/products/:id", "product-list", IdDefault::none},
    {"/app/sales/orders/:id", "sales-order-list-all", IdDefault::none},
    {"/app/sales/orders/:id/fulfil", "sales-order-list-all", IdDefault::none},
    {"/app/sales/orders/:id/edit", "sales-order-list-all", IdDefault::none},
    {"/app/sales/payments/new/:id", "customer-payment", IdDefault::none},
    {"/app/sales/orders/:id/payment", "customer-payment", IdDefault::none},
    {"/app/sales/invoices/:id", "invoice-list", IdDefault::none},
    {"/app/sales/quotes/:id", "sales-quote-list", IdDefault::none},
    {"/app/purchasing/requisitions/:id", "requisitions", IdDefault::empty},
    {"/app/purchasing/receiving/:id", "receive-stock", IdDefault::none},
    {"/app/purchasing/orders/:id", "purchase-order-list", IdDefault::none},
    {"/app/purchasing/orders/:id/edit", "purchase-order-list", IdDefault::none},
    {"/app/purchasing/payments/new/:id", "supplier-payment", IdDefault::none},
    {"/app/purchasing/returns/:id", "purchase-returns", IdDefault::none},
    {"/app/sales/price-lists/:id", "price-lists", IdDefault::newText},
    {"/app/sales/customers/:id", "customer-list", IdDefault::empty},
    {"/app/sales/customers/:id/edit", "customer-list", IdDefault::none},
    {"/app/purchasing/suppliers/:id", "supplier-list", IdDefault::empty},
    {"/app/purchasing/suppliers/:id/edit", "supplier-list", IdDefault::none},
};

QString titleOf(const QString& pageId) {
  const TovraPage* page = tovraPageById(pageId);
  return page != nullptr ? page->title : pageId;
}

QString objectKey(const QString& prefix, const QString& id) { return prefix + id; }

TovraMenuEntrySpec entry(const char* pageId, const char* label, const char* icon, const char* description,
                         std::optional<QString> createPageId = std::nullopt,
                         std::optional<QString> createLabel = std::nullopt) {
  return TovraMenuEntrySpec{pageId, label, icon, description, std::move(createPageId), std::move(createLabel),
                            false};
}

TovraAttentionSpec attention(const char* key, const char* label, std::optional<QString> target,
                             bool problem = false) {
  return TovraAttentionSpec{key, label, std::move(target), problem};
}

std::vector<std::pair<QString, TovraModuleMenuSpec>> buildMenuSpecs() {
  std::vector<std::pair<QString, TovraModuleMenuSpec>> specs;

  TovraModuleMenuSpec general;
  general.attentionHint = "Tap a count to go straight to it.";
  general.attention = {attention("approvals", "Approvals waiting", std::nullopt)};
  {
    TovraMenuEntrySpec started = entry("getting-started", "Getting started", "checklist",
                                       "Six steps to set up your shop");
    started.gettingStarted = true;
    general.groups = {{"Home",
                       {entry("homepage", "Dashboard", "dashboard", "Today's sales, stock and money"), started},
                       false}};
  }
  specs.emplace_back("general", std::move(general));

  TovraModuleMenuSpec sales;
  sales.primaryActionLabel = "New sale";
  sales.primaryActionPageId = "new-sales-order";
  sales.primaryActionCreates = true;
  sales.attentionHint = "Tap a count to open just those orders.";
  sales.attention = {attention("to-fulfil", "To fulfil", "sales-order-list-unfulfilled"),
                     attention("to-invoice", "To invoice", "sales-order-list-uninvoiced"),
                     attention("awaiting-payment", "Awaiting payment", "sales-order-list-unpaid"),
                     attention("online-orders", "New online orders", "online-orders")};
  sales.groups = {
      {"Orders",
       {entry("sales-order-list-all", "Sales orders", "receipt-long", "What customers have ordered",
              "new-sales-order", "New sales order"),
        entry("sales-quote-list", "Quotes", "request-quote", "Prices you have offered", "sales-quote",
              "New quote"),
        entry("invoice-list", "Invoices", "description", "Bills you have sent to customers"),
        entry("sales-shipments", "Shipments", "local-shipping", "Goods packed and on the way"),
        entry("sales-returns", "Returns", "assignment-return", "Goods customers brought back")},
       false},
      {"Customers",
       {entry("customer-list", "Customers", "people", "People and shops you sell to", "new-customer",
              "New customer"),
        entry("price-lists", "Price lists", "sell", "What each kind of customer pays"),
        entry("customer-payments", "Payments received", "payments", "Money customers have paid you",
              "customer-payment", "Record payment"),
        entry("customer-statement", "Statements", "article", "A customer's account to print or send"),
        entry("receivables-aging", "Who owes you", "hourglass", "Unpaid balances, oldest first")},
       false}};
  specs.emplace_back("sales", std::move(sales));

  TovraModuleMenuSpec purchasing;
  purchasing.primaryActionLabel = "Purchase order";
  purchasing.primaryActionPageId = "new-purchase-order";
  purchasing.primaryActionCreates = true;
  purchasing.attentionHint = "Tap a count to open just those items.";
  purchasing.attention = {attention("below-reorder", "Below reorder", "reorder-stock", true),
                          attention("requests", "Requests to approve", "requisitions"),
                          attention("deliveries", "Deliveries to receive", "receive-stock")};
  purchasing.groups = {
      {"Orders",
       {entry("purchase-order-list", "Purchase orders", "shopping-cart", "Orders you sent to suppliers",
              "new-purchase-order", "New purchase order"),
        entry("requisitions", "Stock requests", "playlist-add", "What staff ask you to buy", "new-requisition",
              "New stock request"),
        entry("receive-stock", "Receive delivery", "move-to-inbox", "Check goods in when they arrive"),
        entry("purchase-returns", "Returns to supplier", "undo", "Goods you sent back")},
       false},
      {"Suppliers",
       {entry("supplier-list", "Suppliers", "factory", "Who you buy from", "new-supplier", "New supplier"),
        entry("supplier-payments", "Payments made", "outbound", "Money you have paid suppliers",
              "supplier-payment", "Pay supplier"),
        entry("supplier-statement", "Statements", "article", "A supplier's account, line by line"),
        entry("payables-aging", "What you owe", "hourglass", "Unpaid supplier bills, oldest first")},
       false}};
  specs.emplace_back("purchasing", std::move(purchasing));

  TovraModuleMenuSpec inventory;
  inventory.primaryActionLabel = "Adjust stock";
  inventory.primaryActionPageId = "stock-adjustment";
  inventory.attentionHint = "Tap a count to open just those items.";
  inventory.attention = {attention("below-reorder", "Below reorder", "reorder-stock", true),
                         attention("counts-in-progress", "Counts in progress", "stock-count")};
  inventory.groups = {
      {"Products",
       {entry("product-list", "Products", "inventory", "What you sell and keep in stock", "new-product",
              "New product"),
        entry("product-category-list", "Categories", "category", "Groups that keep products tidy"),
        entry("assembly-list", "Assemblies", "account-tree", "What you make from other products"),
        entry("assembly-build", "Make / build", "build", "Turn parts into a finished product"),
        entry("assembly-history", "Build history", "history", "Every build: what it used and what it made")},
       false},
      {"Moves",
       {entry("stock-movement-list", "Stock movements", "swap-vert", "Every time stock came in or went out"),
        entry("stock-count", "Count stock", "fact-check", "Count the shelves, correct the numbers"),
        entry("stock-transfer", "Transfer stock", "local-shipping", "Move stock between locations")},
       false},
      {"Set up",
       {entry("location-list", "Locations", "store", "Shops and stores that hold stock"),
        entry("sublocation-list", "Bins", "shelves", "Shelves and bins inside a location")},
       true}};
  specs.emplace_back("inventory", std::move(inventory));

  TovraModuleMenuSpec restaurant;
  restaurant.primaryActionLabel = "Tables";
  restaurant.primaryActionPageId = "restaurant-tables";
  restaurant.attentionHint = "Tap a count to go straight to it.";
  restaurant.attention = {attention("bills-open", "Bills open", "restaurant-tables"),
                          attention("tickets-waiting", "Tickets waiting", "restaurant-kitchen"),
                          attention("prep-below-par", "Prep below par", "restaurant-prep"),
                          attention("bookings-today", "Bookings today", "restaurant-reservations"),
                          attention("online-orders", "New online orders", "online-orders")};
  restaurant.groups = {
      {"Service",
       {entry("restaurant-tables", "Tables", "table-restaurant", "Seat guests and open their bills"),
        entry("restaurant-kitchen", "Kitchen display", "soup-kitchen", "Tickets for the cooks, oldest first"),
        entry("restaurant-prep", "Prep board", "checklist", "What to prepare before service"),
        entry("restaurant-reservations", "Reservations", "event", "Bookings for today and ahead"),
        entry("online-orders", "Online orders", "storefront", "Orders from your online shop")},
       false}};
  specs.emplace_back("restaurant", std::move(restaurant));

  TovraModuleMenuSpec expenses;
  expenses.primaryActionLabel = "Record expense";
  expenses.primaryActionPageId = "new-expense";
  expenses.primaryActionCreates = true;
  expenses.groups = {
      {"Expenses", {entry("expenses", "Expenses", "receipt", "Rent, salaries and other costs")}, false}};
  specs.emplace_back("expenses", std::move(expenses));

  TovraModuleMenuSpec reports;
  reports.primaryActionLabel = "All reports";
  reports.primaryActionPageId = "reports-home";
  reports.groups = {
      {"How are sales?",
       {entry("sales-reports", "Sales", "trending-up", "What sold, when and for how much"),
        entry("customer-reports", "Customers", "people", "Who buys most and who has stopped"),
        entry("employee-reports", "Salespeople", "badge", "Sales by each member of staff")},
       false},
      {"How is stock?",
       {entry("inventory-reports", "Inventory", "inventory", "What you hold and what it is worth"),
        entry("stock-value", "Stock value", "savings", "What your stock cost, lot by lot"),
        entry("purchasing-reports", "Purchasing", "shopping-cart", "What you bought and from whom")},
       false},
      {"How is the money?",
       {entry("financial-reports", "Financial", "account-balance", "Profit, cash and what the business owns"),
        entry("expense-report", "Expenses and performance", "query-stats", "Costs against what you earned"),
        entry("shift-report", "Shift report", "point-of-sale", "Cash counted against sales, per shift"),
        entry("tax-return", "Tax return", "gavel", "VAT figures ready for TRA")},
       false}};
  specs.emplace_back("reports", std::move(reports));

  TovraModuleMenuSpec options;
  options.attentionHint = "Tap to see what did not sync, and retry.";
  options.attention = {attention("sync-problems", "Sync problems", "sync-status", true)};
  options.groups = {
      {"Business",
       {entry("settings", "Settings", "settings", "Shop name, tax, receipts and printers"),
        entry("users", "Users and roles", "manage-accounts", "Who can sign in and what they can do")},
       false},
      {"Data",
       {entry("import-data", "Import", "upload", "Bring in products from a file"),
        entry("export-data", "Export", "download", "Save your records to a spreadsheet"),
        entry("backup", "Backup", "backup", "Keep a safe copy, restore it later")},
       false},
      {"Connections",
       {entry("cloud-dashboard", "Cloud", "cloud", "Link this shop to your online account"),
        entry("sync-status", "Sync status", "sync", "What has and has not been sent"),
        entry("lan-hosting", "LAN hosting", "lan", "Let tablets in the shop connect here")},
       false},
      {"Help",
       {entry("help", "Help Center", "help", "Guides for every part of Tovra"),
        entry("support", "Support", "support-agent", "Chat with us or read the guides"),
        entry("audit-log", "Audit log", "policy", "Who changed what, and when")},
       false}};
  specs.emplace_back("options", std::move(options));
  return specs;
}

const std::vector<std::pair<QString, TovraModuleMenuSpec>>& menuSpecs() {
  static const auto specs = buildMenuSpecs();
  return specs;
}

}  // namespace

QWidget* TovraPage::buildScreen() const {
  if (isRecordTab || !screen) throw std::logic_error(kRecordHandleError);
  return screen();
}

TovraPage recordTabPage(QString pageId, QString path, QString title) {
  TovraPage page;
  page.pageId = std::move(pageId);
  page.path = std::move(path);
  page.title = std::move(title);
  page.screen = []() -> QWidget* { throw std::logic_error(kRecordHandleError); };
  page.isRecordTab = true;
  return page;
}

QWidget* placeholderScreen(const QString& title, const QString& objectName) {
  auto* view = new QWidget;
  view->setObjectName(objectName);
  auto* layout = new QVBoxLayout(view);
  auto* label = new QLabel(title, view);
  label->setObjectName(objectName + ".title");
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  return view;
}

const std::vector<TovraPage>& tovraPages() {
  static const std::vector<TovraPage> pages = [] {
    std::vector<TovraPage> list;
    list.reserve(std::size(kPages));
    for (const PageRow& row : kPages) {
      const QString id = row.id;
      const QString title = row.title;
      list.push_back(TovraPage{id, row.path, title,
                               [id, title] { return placeholderScreen(title, objectKey("page.", id)); }, false});
    }
    return list;
  }();
  return pages;
}

const TovraPage* tovraPageById(const QString& pageId) {
  // Walks in registry order; ids are unique, so first and last agree.
  for (const TovraPage& page : tovraPages()) {
    if (page.pageId == pageId) return &page;
  }
  return nullptr;
}

const std::vector<TovraDetailRoute>& tovraDetailRoutes() {
  static const std::vector<TovraDetailRoute> routes = [] {
    std::vector<TovraDetailRoute> list;
    for (const DetailRow& row : kDetailRoutes) {
      const QString pageId = row.pageId;
      const IdDefault idDefault = row.idDefault;
      list.push_back(TovraDetailRoute{
          row.pattern, pageId, [pageId, idDefault](const std::optional<QString>& id) -> QWidget* {
            std::optional<QString> value = id;
            if (!value && idDefault == IdDefault::empty) value = QString();
            if (!value && idDefault == IdDefault::newText) value = QStringLiteral("new");
            QWidget* view = placeholderScreen(titleOf(pageId), objectKey("detail.", pageId));
            view->setProperty("recordId", value ? QVariant(*value) : QVariant());
            return view;
          }});
    }
    return list;
  }();
  return routes;
}

const std::vector<TovraModeRoute>& tovraModeRoutes() {
  static const std::vector<TovraModeRoute> routes = {
      {"/pos", "pos", [] { return placeholderScreen("Till", "page.pos"); }},
      {"/pos/display", "pos-display", [] { return placeholderScreen("Customer display", "page.pos-display"); }},
  };
  return routes;
}

std::vector<const TovraPage*> routablePages() {
  std::vector<const TovraPage*> pages;
  for (const TovraPage& page : tovraPages()) {
    if (!page.path.contains('?')) pages.push_back(&page);
  }
  return pages;
}

const TovraPage* tovraPageForPath(const QString& path) {
  for (const TovraPage& page : tovraPages()) {
    if (page.path == path) return &page;
  }
  return nullptr;
}

const TovraPage& routedPage(const TovraPage& page, const QString& location) {
  const qsizetype mark = location.indexOf('?');
  if (mark < 0) return page;
  const QString query = location.mid(mark + 1);
  if (query.isEmpty()) return page;
  const TovraPage* view = tovraPageForPath(page.path + '?' + query);
  return view != nullptr ? *view : page;
}

QString resolveInitialRoute(const std::optional<QString>& environmentValue) {
  if (environmentValue && !environmentValue->isEmpty()) return *environmentValue;
  return QStringLiteral("/app/home");
}

const QString& tovraInitialRoute() {
  static const QString route = [] {
    const char* value = std::getenv("TOVRA_INITIAL_ROUTE");
    return resolveInitialRoute(value != nullptr ? std::optional<QString>(QString::fromUtf8(value))
                                                : std::nullopt);
  }();
  return route;
}

const std::vector<TovraModule>& tovraModules() {
  static const std::vector<TovraModule> modules = {
      {"general", "Home", "home", TovraModuleSignal::none},
      {"sales", "Sell", "point-of-sale", TovraModuleSignal::none},
      {"purchasing", "Buy", "shopping-bag", TovraModuleSignal::none},
      {"inventory", "Stock", "inventory-2", TovraModuleSignal::none},
      {"restaurant", "Kitchen", "restaurant", TovraModuleSignal::none},
      {"expenses", "Expenses", "account-balance-wallet", TovraModuleSignal::none},
      {"reports", "Reports", "bar-chart", TovraModuleSignal::none},
      {"options", "Settings", "tune", TovraModuleSignal::none},
  };
  return modules;
}

const TovraModuleMenuSpec* moduleMenuSpec(const QString& moduleId) {
  for (const auto& [id, spec] : menuSpecs()) {
    if (id == moduleId) return &spec;
  }
  return nullptr;
}

std::vector<TovraFlatMenuRecord> flattenModuleMenu(const TovraModuleMenuSpec* spec) {
  std::vector<TovraFlatMenuRecord> records;
  if (spec == nullptr) return records;
  std::set<QString> listed;
  const auto add = [&](QString group, QString label, QString icon, const QString& pageId) {
    if (!listed.insert(pageId).second) return;  // the first record for a page id wins
    records.push_back({std::move(group), std::move(label), std::move(icon), pageId});
  };
  for (const TovraMenuGroupSpec& group : spec->groups) {
    for (const TovraMenuEntrySpec& item : group.entries) {
      if (item.gettingStarted) continue;
      add(group.title, item.label, item.icon, item.pageId);
      if (item.createPageId) add(group.title, item.createLabel.value_or(item.label), kCreateIcon, *item.createPageId);
    }
  }
  if (spec->primaryActionPageId) {
    const QString group = spec->groups.empty() ? QString() : spec->groups.front().title;
    add(group, spec->primaryActionLabel.value_or(*spec->primaryActionPageId),
        spec->primaryActionCreates ? kCreateIcon : kGoToIcon, *spec->primaryActionPageId);
  }
  for (const TovraAttentionSpec& item : spec->attention) {
    if (item.targetPageId) add(kNeedsAttentionGroup, item.label, kAttentionIcon, *item.targetPageId);
  }
  return records;
}

std::vector<std::pair<QString, std::vector<TovraFlatMenuRecord>>> tovraMenu() {
  std::vector<std::pair<QString, std::vector<TovraFlatMenuRecord>>> menu;
  for (const TovraModule& module : tovraModules()) {
    menu.emplace_back(module.moduleId, flattenModuleMenu(moduleMenuSpec(module.moduleId)));
  }
  return menu;
}

bool menuShowsPage(const QString& moduleId, const QString& pageId, bool restaurantEnabled) {
  if (pageId != QLatin1String("online-orders")) return true;
  return moduleId == QLatin1String(restaurantEnabled ? "restaurant" : "sales");
}

DesignRouteTarget designRouteTarget(const std::optional<QString>& id) {
  const QString decoded = QUrl::fromPercentEncoding(id.value_or(QString()).toUtf8());
  const qsizetype at = decoded.indexOf('@');
  if (at < 0) return {decoded, QStringLiteral("design")};
  return {decoded.left(at), decoded.mid(at + 1)};
}

SalesOrderPageView salesOrderPageView(const std::optional<QString>& id, bool listLoading,
                                      const std::optional<QString>& orderStatus) {
  if (!id) return SalesOrderPageView::empty;
  if (listLoading && !orderStatus) return SalesOrderPageView::progress;
  if (orderStatus && *orderStatus != QLatin1String("draft")) return SalesOrderPageView::documentPage;
  return SalesOrderPageView::form;
}

}  // namespace tovra::app::shell
