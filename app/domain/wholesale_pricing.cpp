#include "app/domain/wholesale_pricing.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/domain/domain_calls.h"
#include "app/native/entities/entity_codec.h"

namespace tovra::app::domain {
namespace {

using OJson = nlohmann::ordered_json;

bool deleted(const std::optional<std::string>& deletedAt) { return deletedAt && !deletedAt->empty(); }

template <class T>
OJson orNull(const std::optional<T>& v) {
  return v ? OJson(*v) : OJson(nullptr);
}

OJson productRow(const ProductEntity& p) {
  OJson row = OJson::object();
  row["id"] = p.id;
  row["unitPrice"] = p.unitPrice;
  row["unitCost"] = p.unitCost;
  row["unit"] = p.unit;
  row["unitPlural"] = orNull(p.unitPlural);
  row["stockUnitId"] = orNull(p.stockUnitId);
  row["barcode"] = p.barcode.value_or("");
  return row;
}

OJson unitRow(const ProductUnitEntity& u) {
  OJson row = OJson::object();
  row["id"] = u.id;
  row["productId"] = u.productId;
  row["name"] = u.name;
  row["pluralName"] = u.pluralName;
  row["factor"] = u.factor;
  row["barcode"] = u.barcode;
  row["unitPrice"] = u.unitPrice;
  row["isPurchaseUnit"] = u.isPurchaseUnit;
  row["isTillDefault"] = u.isTillDefault;
  row["sortOrder"] = u.sortOrder;
  return row;
}

OJson listRow(const PriceLevelEntity& l) {
  OJson row = OJson::object();
  row["id"] = l.id;
  row["name"] = l.name;
  row["status"] = l.status;
  row["pricingMode"] = l.pricingMode;
  row["percentOff"] = l.percentOff;
  row["rounding"] = l.rounding;
  row["startsOn"] = orNull(l.startsOn);
  row["endsOn"] = orNull(l.endsOn);
  row["deletedAt"] = orNull(l.deletedAt);
  return row;
}

OJson priceRow(const ProductPriceEntity& p) {
  OJson row = OJson::object();
  row["id"] = p.id;
  row["priceLevelId"] = p.priceLevelId;
  row["productId"] = p.productId;
  row["productUnitId"] = orNull(p.productUnitId);
  row["unitPrice"] = p.unitPrice;
  row["minQuantity"] = p.minQuantity;
  row["effectiveFrom"] = orNull(p.effectiveFrom);
  row["effectiveTo"] = orNull(p.effectiveTo);
  row["deletedAt"] = orNull(p.deletedAt);
  return row;
}

// The key a row is indexed under: its text, or the JSON text of any other
// value ("null" for a missing one).
std::string indexKey(const OJson& row, const char* field) {
  auto it = row.find(field);
  if (it == row.end() || it->is_null()) return "null";
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

OJson parseAnswer(const std::string& text, const char* what) {
  OJson value = OJson::parse(text, nullptr, false);
  if (value.is_discarded()) throw native::DecodingError(std::string(what) + ": the answer is not JSON");
  return value;
}

// A number under `key`: `fallback` when missing or null, a decoding failure
// when of another type.
std::optional<double> optionalNumber(const OJson& object, const char* key, const char* what) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw native::DecodingError(std::string(what) + ": \"" + key + "\" must be a number");
  return it->get<double>();
}

std::string requiredText(const OJson& object, const char* key, const char* what) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    throw native::DecodingError(std::string(what) + ": \"" + key + "\" must be a text");
  }
  return it->get<std::string>();
}

std::optional<std::string> optionalText(const OJson& object, const char* key, const char* what) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw native::DecodingError(std::string(what) + ": \"" + key + "\" must be a text or null");
  return it->get<std::string>();
}

constexpr const char* kLine = "priced line";
constexpr const char* kPricing = "order pricing";

}  // namespace

// ---- WholesaleCatalog

WholesaleCatalog WholesaleCatalog::fromEntities(const std::vector<ProductEntity>& products,
                                                const std::vector<ProductUnitEntity>& units,
                                                const std::vector<PriceLevelEntity>& lists,
                                                const std::vector<ProductPriceEntity>& prices) {
  WholesaleCatalog catalog;
  catalog.state_ = std::make_shared<State>();
  State& s = *catalog.state_;
  for (const auto& u : units) {
    if (!deleted(u.deletedAt)) s.liveUnits.push_back(u);
  }
  std::stable_sort(s.liveUnits.begin(), s.liveUnits.end(),
                   [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });

  OJson productRows = OJson::array();
  for (const auto& p : products) productRows.push_back(productRow(p));
  OJson unitRows = OJson::array();
  for (const auto& u : s.liveUnits) unitRows.push_back(unitRow(u));
  OJson listRows = OJson::array();
  for (const auto& l : lists) listRows.push_back(listRow(l));
  OJson priceRows = OJson::array();
  for (const auto& p : prices) priceRows.push_back(priceRow(p));
  s.document = OJson::object();
  s.document["products"] = std::move(productRows);
  s.document["units"] = std::move(unitRows);
  s.document["lists"] = std::move(listRows);
  s.document["prices"] = std::move(priceRows);

  for (const auto& p : products) s.productsById.insert_or_assign(p.id, p);
  return catalog;
}

const std::string& WholesaleCatalog::json() const {
  if (!state_->json) state_->json = state_->document.dump();
  return *state_->json;
}

const WholesaleCatalog::RowIndex& WholesaleCatalog::_by(std::optional<RowIndex>& slot, const char* list,
                                                        const char* field) const {
  if (!slot) {
    RowIndex index;
    auto it = state_->document.find(list);
    if (it != state_->document.end() && it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) index[indexKey((*it)[i], field)].push_back(i);
    }
    slot = std::move(index);
  }
  return *slot;
}

const std::unordered_map<std::string, std::vector<ProductUnitEntity>>& WholesaleCatalog::_unitsByProduct()
    const {
  auto& slot = state_->unitsByProduct;
  if (!slot) {
    std::unordered_map<std::string, std::vector<ProductUnitEntity>> groups;
    for (const auto& u : state_->liveUnits) groups[u.productId].push_back(u);
    for (auto& [id, group] : groups) {
      std::stable_sort(group.begin(), group.end(),
                       [](const auto& a, const auto& b) { return a.factor < b.factor; });
    }
    slot = std::move(groups);
  }
  return *slot;
}

const ProductEntity* WholesaleCatalog::product(const std::string& id) const {
  auto it = state_->productsById.find(id);
  return it == state_->productsById.end() ? nullptr : &it->second;
}

const ProductUnitEntity* WholesaleCatalog::unit(const std::optional<std::string>& id) const {
  if (!id || id->empty()) return nullptr;
  for (const auto& u : state_->liveUnits) {
    if (u.id == *id) return &u;
  }
  return nullptr;
}

double WholesaleCatalog::factorOf(const std::optional<std::string>& id) const {
  const ProductUnitEntity* u = unit(id);
  return u != nullptr && u->factor > 0 ? u->factor : 1.0;
}

std::vector<ProductUnitEntity> WholesaleCatalog::unitsOf(const std::string& productId) const {
  const auto& groups = _unitsByProduct();
  auto it = groups.find(productId);
  return it == groups.end() ? std::vector<ProductUnitEntity>{} : it->second;
}

std::string WholesaleCatalog::jsonFor(const std::vector<std::string>& productIds,
                                      const std::vector<std::string>& unitIds) const {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const auto& id : productIds) {
    if (seen.insert(id).second) ids.push_back(id);
  }
  if (ids.size() > 200) return json();

  const RowIndex& productRows = _by(state_->productRows, "products", "id");
  const RowIndex& unitRows = _by(state_->unitRows, "units", "productId");
  const RowIndex& unitRowsById = _by(state_->unitRowsById, "units", "id");
  const RowIndex& priceRows = _by(state_->priceRows, "prices", "productId");
  const OJson& doc = state_->document;

  std::vector<size_t> units;
  std::unordered_set<size_t> taken;
  const auto takeUnits = [&](const RowIndex& index, const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    for (size_t row : it->second) {
      if (taken.insert(row).second) units.push_back(row);
    }
  };
  for (const auto& id : ids) takeUnits(unitRows, id);
  for (const auto& id : unitIds) takeUnits(unitRowsById, id);

  const auto rowsOf = [&](const RowIndex& index, const char* list) {
    OJson out = OJson::array();
    for (const auto& id : ids) {
      auto it = index.find(id);
      if (it == index.end()) continue;
      for (size_t row : it->second) out.push_back(doc[list][row]);
    }
    return out;
  };

  OJson cut = doc;
  cut["products"] = rowsOf(productRows, "products");
  OJson unitList = OJson::array();
  for (size_t row : units) unitList.push_back(doc["units"][row]);
  cut["units"] = std::move(unitList);
  cut["prices"] = rowsOf(priceRows, "prices");
  return cut.dump();
}

// ---- lines and answers

nlohmann::ordered_json WholesaleLine::toJson() const {
  OJson row = OJson::object();
  row["id"] = id;
  row["productId"] = productId;
  row["productUnitId"] = orNull(productUnitId);
  row["quantity"] = quantity;
  row["manualUnitPrice"] = orNull(manualUnitPrice);
  return row;
}

double WholesalePricedLine::unitPrice() const {
  return optionalNumber(line_, "unitPrice", kLine).value_or(0);
}
double WholesalePricedLine::listUnitPrice() const {
  return optionalNumber(line_, "listUnitPrice", kLine).value_or(0);
}
double WholesalePricedLine::standardUnitPrice() const {
  return optionalNumber(line_, "standardUnitPrice", kLine).value_or(0);
}
double WholesalePricedLine::unitCost() const { return optionalNumber(line_, "unitCost", kLine).value_or(0); }
double WholesalePricedLine::orderQuantity() const {
  return optionalNumber(line_, "orderQuantity", kLine).value_or(0);
}
std::optional<double> WholesalePricedLine::margin() const { return optionalNumber(line_, "margin", kLine); }
std::optional<double> WholesalePricedLine::breakUnitPrice() const {
  return optionalNumber(line_, "breakUnitPrice", kLine);
}
std::optional<double> WholesalePricedLine::breakMinQuantity() const {
  return optionalNumber(line_, "breakMinQuantity", kLine);
}
std::optional<double> WholesalePricedLine::nextBreakUnitPrice() const {
  return optionalNumber(line_, "nextBreakUnitPrice", kLine);
}
std::optional<double> WholesalePricedLine::nextBreakMore() const {
  return optionalNumber(line_, "nextBreakMore", kLine);
}
std::string WholesalePricedLine::listBasis() const { return requiredText(line_, "listBasis", kLine); }
std::string WholesalePricedLine::source() const { return requiredText(line_, "source", kLine); }

std::vector<LadderStep> WholesalePricedLine::ladder() const {
  std::vector<LadderStep> steps;
  auto it = line_.find("ladder");
  if (it == line_.end() || it->is_null()) return steps;
  if (!it->is_array()) throw native::DecodingError("priced line: \"ladder\" must be a list");
  for (const auto& entry : *it) {
    if (!entry.is_object()) throw native::DecodingError("ladder step: expected a JSON object");
    const auto from = optionalNumber(entry, "from", "ladder step");
    const auto price = optionalNumber(entry, "unitPrice", "ladder step");
    if (!from || !price) throw native::DecodingError("ladder step: \"from\" and \"unitPrice\" are required");
    steps.push_back({*from, optionalNumber(entry, "to", "ladder step"), *price});
  }
  return steps;
}

OrderPricing::OrderPricing(nlohmann::ordered_json answer) : answer_(std::move(answer)) {
  if (!answer_.is_object()) throw native::DecodingError("order pricing: the answer is not a JSON object");
  auto it = answer_.find("lines");
  if (it == answer_.end() || !it->is_array())
    throw native::DecodingError("order pricing: \"lines\" must be a list");
  for (const auto& line : *it) {
    if (!line.is_object()) throw native::DecodingError("order pricing: every line must be a JSON object");
    lines_.emplace_back(line);
  }
}

const WholesalePricedLine* OrderPricing::line(const std::string& id) const {
  if (!byId_) {
    std::unordered_map<std::string, size_t> index;
    for (size_t i = lines_.size(); i-- > 0;) index[requiredText(lines_[i].toJson(), "id", kLine)] = i;
    byId_ = std::move(index);
  }
  auto it = byId_->find(id);
  return it == byId_->end() ? nullptr : &lines_[it->second];
}

double OrderPricing::total() const { return optionalNumber(answer_, "total", kPricing).value_or(0); }
double OrderPricing::atStandard() const {
  return optionalNumber(answer_, "atStandard", kPricing).value_or(0);
}
double OrderPricing::listSavings() const {
  return optionalNumber(answer_, "listSavings", kPricing).value_or(0);
}
double OrderPricing::breakSavings() const {
  return optionalNumber(answer_, "breakSavings", kPricing).value_or(0);
}
double OrderPricing::manualSavings() const {
  return optionalNumber(answer_, "manualSavings", kPricing).value_or(0);
}
std::int64_t OrderPricing::manualLines() const {
  return static_cast<std::int64_t>(std::trunc(optionalNumber(answer_, "manualLines", kPricing).value_or(0)));
}
std::int64_t OrderPricing::breakLines() const {
  return static_cast<std::int64_t>(std::trunc(optionalNumber(answer_, "breakLines", kPricing).value_or(0)));
}

// ---- native calls

OrderPricing priceOrder(const WholesaleCatalog& catalog, const std::string& pricingDate,
                        const std::vector<WholesaleLine>& lines,
                        const std::optional<std::string>& priceListId) {
  std::vector<std::string> productIds;
  std::vector<std::string> unitIds;
  OJson lineRows = OJson::array();
  for (const auto& line : lines) {
    productIds.push_back(line.productId);
    if (line.productUnitId) unitIds.push_back(*line.productUnitId);
    lineRows.push_back(line.toJson());
  }
  const std::string answer = domainCalls().domainWholesalePriceOrder(
      catalog.jsonFor(productIds, unitIds), priceListId, pricingDate, lineRows.dump());
  return OrderPricing(parseAnswer(answer, "order pricing"));
}

std::string unitLabel(double quantity, const std::string& unitName,
                      const std::optional<std::string>& pluralName) {
  return domainCalls().domainWholesaleUnitLabel(quantity, unitName, pluralName);
}

std::optional<std::string> tillUnitId(const WholesaleCatalog& catalog, const std::string& productId) {
  if (catalog.unitsOf(productId).empty()) return std::nullopt;
  return domainCalls().domainWholesaleTillUnitId(catalog.jsonFor({productId}), productId);
}

std::optional<std::string> orderPriceListId(const std::optional<std::string>& customerListId,
                                            const std::vector<PriceLevelEntity>& lists,
                                            const std::optional<std::string>& chosenListId) {
  OJson rows = OJson::array();
  for (const auto& l : lists) {
    OJson row = OJson::object();
    row["id"] = l.id;
    row["status"] = l.status;
    row["deletedAt"] = orNull(l.deletedAt);
    rows.push_back(std::move(row));
  }
  return domainCalls().domainWholesaleOrderListId(chosenListId, customerListId, rows.dump());
}

std::optional<BarcodeMatch> matchBarcode(const WholesaleCatalog& catalog, const std::string& code) {
  const OJson answer =
      parseAnswer(domainCalls().domainWholesaleMatchBarcode(catalog.json(), code), "barcode match");
  if (!answer.is_object()) return std::nullopt;
  return BarcodeMatch{requiredText(answer, "productId", "barcode match"),
                      optionalText(answer, "productUnitId", "barcode match")};
}

StockSplit splitStock(const WholesaleCatalog& catalog, const std::string& productId, double quantity) {
  OJson answer =
      parseAnswer(domainCalls().domainWholesaleSplitStock(catalog.jsonFor({productId}), productId, quantity),
                  "stock split");
  if (!answer.is_object()) throw native::DecodingError("stock split: the answer is not a JSON object");
  return StockSplit{std::move(answer)};
}

double packsToBase(double packs, double loose, double factor) {
  return domainCalls().domainWholesalePacksToBase(packs, factor, loose);
}

std::vector<MergeCandidate> mergeCandidates(const std::vector<ProductEntity>& products) {
  OJson rows = OJson::array();
  for (const auto& p : products) {
    OJson row = OJson::object();
    row["id"] = p.id;
    row["name"] = p.name;
    row["isActive"] = p.isActive && !deleted(p.deletedAt);
    rows.push_back(std::move(row));
  }
  const OJson answer =
      parseAnswer(domainCalls().domainWholesaleMergeCandidates(rows.dump()), "merge candidates");
  if (!answer.is_array()) throw native::DecodingError("merge candidates: the answer is not a JSON list");
  std::vector<MergeCandidate> out;
  for (const auto& entry : answer) {
    if (!entry.is_object()) throw native::DecodingError("merge candidate: expected a JSON object");
    const auto factor = optionalNumber(entry, "factor", "merge candidate");
    if (!factor) throw native::DecodingError("merge candidate: \"factor\" is required");
    out.push_back({requiredText(entry, "baseProductId", "merge candidate"), *factor,
                   requiredText(entry, "packProductId", "merge candidate")});
  }
  return out;
}

}  // namespace tovra::app::domain
