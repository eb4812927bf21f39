#include "app/shell/command_palette_model.h"

#include <algorithm>
#include <map>

#include "app/shell/l10n/navigation_labels.h"

namespace tovra::app::shell {

namespace {

constexpr int kHitsPerKindUnderAll = 3;
constexpr std::size_t kSettingsCommandsShown = 6;

bool isDocumentKind(SearchRecordKind kind) {
  return kind == SearchRecordKind::salesOrder || kind == SearchRecordKind::invoice ||
         kind == SearchRecordKind::quote || kind == SearchRecordKind::purchaseOrder;
}

}  // namespace

QString PaletteItem::group() const {
  switch (kind) {
    case Kind::command: return fromQuery ? QStringLiteral("Pages") : command.command.section;
    case Kind::hit: return QString::fromLatin1(searchKindInfo(hit.kind).label);
    case Kind::action: return QStringLiteral("Actions");
  }
  return {};
}

QString PaletteItem::viewKey() const {
  switch (kind) {
    case Kind::command: return QStringLiteral("palette.") + command.command.id;
    case Kind::hit:
      return QStringLiteral("palette.hit.") + QString::fromLatin1(searchKindInfo(hit.kind).name) + '.' + hit.id;
    case Kind::action: return QStringLiteral("palette.action.") + action.id;
  }
  return {};
}

PaletteChoice choiceOf(const PaletteItem& item) {
  switch (item.kind) {
    case PaletteItem::Kind::command: return item.command;
    case PaletteItem::Kind::hit: return item.hit;
    case PaletteItem::Kind::action: return item.action;
  }
  return std::monostate{};
}

PaletteModel::PaletteModel(std::vector<AppPaletteCommand> commands, std::vector<AppPaletteCommand> settingsCommands,
                           std::function<std::vector<PaletteAction>(const std::vector<SearchHit>&)> actions)
    : commands_(std::move(commands)), settingsCommands_(std::move(settingsCommands)), actions_(std::move(actions)) {}

bool PaletteModel::actionsOnly() const {
  for (const QChar c : query_) {
    if (!c.isSpace()) return c == QLatin1Char('>');
  }
  return false;
}

QString PaletteModel::text() const {
  if (!actionsOnly()) return query_.trimmed();
  qsizetype start = 0;
  while (start < query_.size() && query_.at(start).isSpace()) ++start;
  return query_.mid(start + 1).trimmed();
}

QString PaletteModel::setQuery(const QString& query) {
  query_ = query;
  selected_ = 0;
  const QString search = actionsOnly() ? QString() : text();
  if (search.isEmpty()) {
    hits_.clear();
    hitsQuery_.clear();
    searching_ = false;
  } else {
    searching_ = true;
  }
  return search;
}

bool PaletteModel::applyHits(const QString& forText, std::vector<SearchHit> hits) {
  if (text() != forText) return false;  // an answer for an older query
  hits_ = std::move(hits);
  hitsQuery_ = forText;
  searching_ = false;
  return true;
}

std::vector<PaletteItem> PaletteModel::all() const {
  const QString typed = text();
  const bool fromQuery = !typed.isEmpty();
  std::vector<PaletteItem> items;

  std::vector<PaletteItem> pageItems;
  for (AppPaletteCommand& command : filterCommands(commands_, typed)) {
    PaletteItem item;
    item.command = std::move(command);
    item.fromQuery = fromQuery;
    pageItems.push_back(std::move(item));
  }
  if (!fromQuery) return pageItems;

  std::vector<PaletteItem> settingsItems;
  std::vector<AppPaletteCommand> settings = filterCommands(settingsCommands_, typed);
  if (settings.size() > kSettingsCommandsShown) settings.resize(kSettingsCommandsShown);
  for (AppPaletteCommand& command : settings) {
    PaletteItem item;
    item.command = std::move(command);
    item.fromQuery = true;
    settingsItems.push_back(std::move(item));
  }

  std::vector<SearchHit> hits;
  if (hitsQuery_ == typed && !actionsOnly()) hits = hits_;
  const std::vector<PaletteAction> actions = actions_ ? actions_(hits) : std::vector<PaletteAction>{};

  static const SearchRecordKind order[] = {SearchRecordKind::customer, SearchRecordKind::salesOrder,
                                           SearchRecordKind::invoice,  SearchRecordKind::quote,
                                           SearchRecordKind::product,  SearchRecordKind::supplier,
                                           SearchRecordKind::purchaseOrder};
  for (const SearchRecordKind kind : order) {
    std::vector<SearchHit> ofKind;
    for (const SearchHit& hit : hits) {
      if (hit.kind == kind) ofKind.push_back(hit);
    }
    const bool document = isDocumentKind(kind);
    std::stable_sort(ofKind.begin(), ofKind.end(), [document](const SearchHit& a, const SearchHit& b) {
      if (a.score != b.score) return a.score > b.score;
      if (document) return a.title > b.title;  // the highest number first
      return a.title.toLower() < b.title.toLower();
    });
    for (SearchHit& hit : ofKind) {
      PaletteItem item;
      item.kind = PaletteItem::Kind::hit;
      item.hit = std::move(hit);
      items.push_back(std::move(item));
    }
  }
  for (PaletteItem& item : pageItems) items.push_back(std::move(item));
  for (PaletteItem& item : settingsItems) items.push_back(std::move(item));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    PaletteItem item;
    item.kind = PaletteItem::Kind::action;
    item.action = actions[i];
    item.index = static_cast<int>(i);
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<PaletteItem> PaletteModel::narrowed(const std::vector<PaletteItem>& items) const {
  std::vector<PaletteItem> shown;
  if (group_) {
    for (const PaletteItem& item : items) {
      if (item.group() == *group_) shown.push_back(item);
    }
    return shown;
  }
  std::map<SearchRecordKind, int> perKind;
  for (const PaletteItem& item : items) {
    if (item.kind == PaletteItem::Kind::hit && ++perKind[item.hit.kind] > kHitsPerKindUnderAll) continue;
    shown.push_back(item);
  }
  return shown;
}

std::vector<std::pair<QString, int>> PaletteModel::groups(const std::vector<PaletteItem>& items) const {
  std::vector<std::pair<QString, int>> groups;
  for (const PaletteItem& item : items) {
    const QString group = item.group();
    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
    if (found == groups.end()) {
      groups.emplace_back(group, 1);
    } else {
      ++found->second;
    }
  }
  return groups;
}

void PaletteModel::chooseGroup(std::optional<QString> group) {
  group_ = std::move(group);
  selected_ = 0;
}

int PaletteModel::shownIndex(int shownCount) const {
  if (shownCount <= 0) return 0;
  return std::clamp(selected_, 0, shownCount - 1);
}

PaletteKeyOutcome PaletteModel::key(PaletteKey key) {
  switch (key) {
    case PaletteKey::down: {
      const int count = static_cast<int>(shown().size());
      selected_ = count == 0 ? 0 : std::clamp(selected_ + 1, 0, count - 1);
      return {true, std::nullopt};
    }
    case PaletteKey::up:
      selected_ = std::max(0, selected_ - 1);
      return {true, std::nullopt};
    case PaletteKey::tab: {
      const auto cycle = groups(all());
      if (!group_) {
        group_ = cycle.empty() ? std::nullopt : std::optional<QString>(cycle.front().first);
      } else {
        auto at = std::find_if(cycle.begin(), cycle.end(), [&](const auto& g) { return g.first == *group_; });
        group_ = (at == cycle.end() || at + 1 == cycle.end()) ? std::nullopt : std::optional<QString>((at + 1)->first);
      }
      selected_ = 0;
      return {true, std::nullopt};
    }
    case PaletteKey::enter: {
      const std::vector<PaletteItem> rows = shown();
      if (selected_ < 0 || selected_ >= static_cast<int>(rows.size())) return {true, std::nullopt};
      return {true, choiceOf(rows[static_cast<std::size_t>(selected_)])};
    }
    case PaletteKey::escape: return {true, PaletteChoice{std::monostate{}}};
    case PaletteKey::other: return {false, std::nullopt};
  }
  return {};
}

PaletteKeyOutcome PaletteModel::ctrlDigit(int digit) {
  if (digit >= 1) {
    for (const PaletteItem& item : all()) {
      if (item.kind == PaletteItem::Kind::action && item.index == digit - 1) return {true, PaletteChoice{item.action}};
    }
  }
  return {false, std::nullopt};
}

QString paletteGroupLabel(const ui::TovraLocalizations& l10n, const QString& group) {
  if (group == QLatin1String("Pages")) return l10n.paletteGroupPages();
  if (group == QLatin1String("Actions")) return l10n.paletteGroupActions();
  if (group == QLatin1String("Sales orders")) return l10n.paletteGroupOrders();
  return navigationLabel(l10n, group);
}

}  // namespace tovra::app::shell
