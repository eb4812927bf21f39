#include "app/features/cloud/cloud_monitor_menu.h"

#include "app/shell/l10n/label_maps.h"
#include "app/shell/l10n/navigation_labels.h"

namespace tovra::app::features::cloud {
namespace {

using ui::TovraLocalizations;

// A page of the monitor: its key, English title and the glyph of its entry.
struct MonitorPage {
  const char* key;
  const char* title;
  const char* icon;
};

constexpr MonitorPage kPages[] = {
    {"dashboard", "Dashboard", "dashboard"},     {"support", "Support", "support"},
    {"orders", "Sales orders", "orders"},        {"invoices", "Invoices", "invoices"},
    {"quotes", "Quotes", "quotes"},              {"payments", "Payments", "payments"},
    {"pos", "POS sales", "till"},                {"inventory", "Inventory", "inventory"},
    {"movements", "Stock movements", "moves"},   {"customers", "Customers", "customers"},
    {"sales-report", "Sales report", "chart"},   {"inventory-report", "Inventory report", "chart"},
    {"devices", "Devices", "devices"},           {"activity", "Activity log", "activity"},
    {"purchases", "Purchase orders", "purchases"},
};

// An entry: the page key and the hint stored with it (through the navigation
// labels); none: the built-in hint.
struct MonitorEntry {
  const char* key;
  const char* hint;
};

struct MonitorSection {
  const char* module;
  const char* title;
  std::vector<MonitorEntry> entries;
};

const std::vector<MonitorSection>& sections() {
  static const std::vector<MonitorSection> table = {
      {"general", "Home", {{"dashboard", "Today's sales, stock and money"}, {"activity", nullptr}}},
      {"sales",
       "Orders",
       {{"orders", "What customers have ordered"},
        {"pos", nullptr},
        {"quotes", "Prices you have offered"},
        {"invoices", "Bills you have sent to customers"}}},
      {"sales",
       "Customers",
       {{"customers", "People and shops you sell to"}, {"payments", "Money customers have paid you"}}},
      {"purchasing", "Orders", {{"purchases", "Orders you sent to suppliers"}}},
      {"inventory", "Products", {{"inventory", "What you sell and keep in stock"}}},
      {"inventory", "Moves", {{"movements", "Every time stock came in or went out"}}},
      {"reports", "How are sales?", {{"sales-report", "What sold, when and for how much"}}},
      {"reports", "How is stock?", {{"inventory-report", "What you hold and what it is worth"}}},
      {"cloud", "Business", {{"devices", nullptr}}},
      {"cloud", "Help", {{"support", nullptr}}},
  };
  return table;
}

// An attention list: its key, label, the page its count opens, urgency.
struct MonitorAttention {
  const char* module;
  const char* key;
  QString (*label)(const TovraLocalizations&);
  const char* opens;
  bool urgent;
};

QString tillsQuiet(const TovraLocalizations& c) { return c.monitorTillsQuiet(); }
QString openOrders(const TovraLocalizations& c) { return c.monitorOpenOrders(); }
QString toInvoice(const TovraLocalizations& c) { return shell::navigationLabel(c, QStringLiteral("To invoice")); }
QString awaitingPayment(const TovraLocalizations& c) {
  return shell::navigationLabel(c, QStringLiteral("Awaiting payment"));
}
QString openPurchases(const TovraLocalizations& c) { return c.monitorOpenPurchases(); }
QString belowReorder(const TovraLocalizations& c) { return shell::navigationLabel(c, QStringLiteral("Below reorder")); }

constexpr MonitorAttention kAttention[] = {
    {"general", "tills-quiet", tillsQuiet, "devices", true},
    {"sales", "open-orders", openOrders, "orders", false},
    {"sales", "to-invoice", toInvoice, "orders", false},
    {"sales", "awaiting-payment", awaitingPayment, "orders", false},
    {"purchasing", "open-purchases", openPurchases, "purchases", false},
    {"purchasing", "below-reorder", belowReorder, "inventory", true},
    {"inventory", "below-reorder", belowReorder, "inventory", true},
    {"cloud", "tills-quiet", tillsQuiet, "devices", true},
};

// Module id, English label, glyph.
constexpr std::tuple<const char*, const char*, const char*> kModules[] = {
    {"general", "Home", "home"},         {"sales", "Sell", "sell"},          {"purchasing", "Buy", "buy"},
    {"inventory", "Stock", "inventory"}, {"reports", "Reports", "reports"}, {"cloud", "Cloud", "cloud"},
};

const MonitorPage* pageOf(const QString& key) {
  for (const MonitorPage& p : kPages) {
    if (key == QLatin1String(p.key)) return &p;
  }
  return nullptr;
}

QString builtInHint(const TovraLocalizations& c, const QString& key) {
  if (key == QLatin1String("activity")) return c.navWhoChangedWhatAndWhen();
  if (key == QLatin1String("pos")) return c.monitorHintPos();
  if (key == QLatin1String("devices")) return c.monitorHintDevices();
  if (key == QLatin1String("support")) return c.monitorHintSupport();
  return {};
}

std::function<void()> goTo(const std::function<void(const QString&)>& go, const QString& key) {
  return [go, key] {
    if (go) go(QStringLiteral("/monitor/") + key);
  };
}

int countOf(const nlohmann::json& object, const char* member) {
  const auto it = object.find(member);
  if (it == object.end() || !it->is_number_integer()) return 0;
  return it->get<int>();
}

}  // namespace

const QStringList& monitorModuleIds() {
  static const QStringList ids = [] {
    QStringList out;
    for (const auto& [id, label, icon] : kModules) out << QString::fromLatin1(id);
    return out;
  }();
  return ids;
}

QString monitorModuleFor(const QString& pageKey) {
  for (const QString& module : monitorModuleIds()) {
    for (const MonitorSection& s : sections()) {
      if (module != QLatin1String(s.module)) continue;
      for (const MonitorEntry& e : s.entries) {
        if (pageKey == QLatin1String(e.key)) return module;
      }
    }
  }
  return QStringLiteral("general");
}

QString monitorTitle(const QString& pageKey) {
  const MonitorPage* p = pageOf(pageKey);
  return p ? QString::fromLatin1(p->title) : QString();
}

MonitorCounts monitorAttentionCounts(const std::optional<nlohmann::json>& summary) {
  if (!summary || !summary->is_object()) return std::nullopt;
  const nlohmann::json& s = *summary;
  std::map<QString, int> counts;
  counts[QStringLiteral("tills-quiet")] = countOf(s, "staleDevices");
  counts[QStringLiteral("open-orders")] = countOf(s, "activeOrders");
  const auto queue = s.find("salesQueue");
  counts[QStringLiteral("to-invoice")] =
      queue != s.end() && queue->is_object() ? countOf(*queue, "uninvoiced") : 0;
  counts[QStringLiteral("awaiting-payment")] = countOf(s, "unpaidOrders");
  counts[QStringLiteral("open-purchases")] = countOf(s, "openPos");
  counts[QStringLiteral("below-reorder")] = countOf(s, "lowStock");
  return counts;
}

ui::TovraModuleSignal monitorModuleSignal(const QString& moduleId, const MonitorCounts& counts) {
  if (!counts) return ui::TovraModuleSignal::none;
  for (const MonitorAttention& a : kAttention) {
    if (moduleId != QLatin1String(a.module)) continue;
    const auto it = counts->find(QString::fromLatin1(a.key));
    if (it != counts->end() && it->second > 0) return ui::TovraModuleSignal::waiting;
  }
  return ui::TovraModuleSignal::none;
}

std::vector<ui::TovraMenuModule> monitorModules(const TovraLocalizations& catalogue, const MonitorCounts& counts) {
  std::vector<ui::TovraMenuModule> out;
  for (const auto& [id, label, icon] : kModules) {
    const QString english = QString::fromLatin1(label);
    const QString shown = QLatin1String(id) == QLatin1String("cloud") ? shell::cloudLabel(catalogue, english)
                                                                      : shell::navigationLabel(catalogue, english);
    out.push_back({QString::fromLatin1(id), shown, QString::fromLatin1(icon),
                   monitorModuleSignal(QString::fromLatin1(id), counts)});
  }
  return out;
}

ui::TovraMenuContent monitorMenuContent(const QString& moduleId, const MonitorCounts& counts,
                                        const TovraLocalizations& catalogue,
                                        const std::function<void(const QString&)>& go) {
  ui::TovraMenuContent content;
  std::vector<ui::TovraMenuAttentionRow> rows;
  for (const MonitorAttention& a : kAttention) {
    if (moduleId != QLatin1String(a.module)) continue;
    ui::TovraMenuAttentionRow row;
    row.countKey = QString::fromLatin1(a.key);
    row.label = a.label(catalogue);
    if (counts) {
      const auto it = counts->find(row.countKey);
      if (it != counts->end()) row.count = it->second;
    }
    row.problem = a.urgent;
    row.onTap = goTo(go, QString::fromLatin1(a.opens));
    rows.push_back(std::move(row));
  }
  if (!rows.empty()) {
    content.attention = ui::TovraMenuAttention{
        std::move(rows), catalogue.monitorAttentionHint(),
        shell::navigationLabel(catalogue, QStringLiteral("Nothing is waiting for you."))};
  }
  for (const MonitorSection& s : sections()) {
    if (moduleId != QLatin1String(s.module)) continue;
    ui::TovraMenuSection section;
    section.title = shell::navigationLabel(catalogue, QString::fromLatin1(s.title));
    for (const MonitorEntry& e : s.entries) {
      const QString key = QString::fromLatin1(e.key);
      const MonitorPage* page = pageOf(key);
      ui::TovraMenuAction action;
      action.label = shell::cloudLabel(catalogue, QString::fromLatin1(page->title));
      action.icon = QString::fromLatin1(page->icon);
      action.id = key;
      action.description = e.hint ? shell::navigationLabel(catalogue, QString::fromLatin1(e.hint))
                                  : builtInHint(catalogue, key);
      action.onTap = goTo(go, key);
      section.actions.push_back(std::move(action));
    }
    content.sections.push_back(std::move(section));
  }
  return content;
}

MonitorNavAction monitorBottomNavAction(const QString& itemId, const QString& currentPageKey) {
  if (itemId == QLatin1String("general")) return {QStringLiteral("/monitor/dashboard"), std::nullopt};
  if (itemId == QLatin1String("more")) return {std::nullopt, monitorModuleFor(currentPageKey)};
  return {std::nullopt, itemId};
}

}  // namespace tovra::app::features::cloud
