#pragma once
// The app-side half of wholesale pricing. WholesaleCatalog turns product,
// unit, price list and price records into the catalogue document that the
// native pricing functions read, keeps lookups over it and cuts it down to
// the products one call concerns; priceOrder and the functions below it make
// one native call each. The pricing rules themselves are the native core's.
//
// A catalogue never changes once built; its text and row indexes are built
// on first use and kept. It is used on the event loop's thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/native/entities/entities.g.h"

namespace tovra::app::domain {

using native::PriceLevelEntity;
using native::ProductEntity;
using native::ProductPriceEntity;
using native::ProductUnitEntity;

class WholesaleCatalog {
 public:
  static WholesaleCatalog fromEntities(const std::vector<ProductEntity>& products,
                                       const std::vector<ProductUnitEntity>& units,
                                       const std::vector<PriceLevelEntity>& lists = {},
                                       const std::vector<ProductPriceEntity>& prices = {});

  // The document: {"products", "units", "lists", "prices"} in that order.
  const nlohmann::ordered_json& document() const { return state_->document; }
  // The whole document as JSON text.
  const std::string& json() const;
  // The units without a deletion time, by sort order.
  const std::vector<ProductUnitEntity>& liveUnits() const { return state_->liveUnits; }

  const ProductEntity* product(const std::string& id) const;
  const ProductUnitEntity* unit(const std::optional<std::string>& id) const;
  // The unit's factor; 1 when there is no such unit or its factor is not a
  // positive number.
  double factorOf(const std::optional<std::string>& id) const;
  // The product's live units by factor, smallest first.
  std::vector<ProductUnitEntity> unitsOf(const std::string& productId) const;
  // The document cut down to these products (their units, their prices, the
  // units named by id, every price list). Above 200 distinct products the
  // whole text is returned instead.
  std::string jsonFor(const std::vector<std::string>& productIds,
                      const std::vector<std::string>& unitIds = {}) const;

 private:
  using RowIndex = std::unordered_map<std::string, std::vector<size_t>>;
  struct State {
    nlohmann::ordered_json document;
    std::vector<ProductUnitEntity> liveUnits;
    std::unordered_map<std::string, ProductEntity> productsById;
    std::optional<std::string> json;
    std::optional<RowIndex> productRows, unitRows, unitRowsById, priceRows;
    std::optional<std::unordered_map<std::string, std::vector<ProductUnitEntity>>> unitsByProduct;
  };

  const RowIndex& _by(std::optional<RowIndex>& slot, const char* list, const char* field) const;
  const std::unordered_map<std::string, std::vector<ProductUnitEntity>>& _unitsByProduct() const;

  std::shared_ptr<State> state_;
};

// One order line to price.
struct WholesaleLine {
  std::string id;  // the caller's key for the line
  std::string productId;
  std::optional<std::string> productUnitId;
  double quantity = 0;
  std::optional<double> manualUnitPrice;  // typed by hand

  nlohmann::ordered_json toJson() const;
};

struct LadderStep {
  double from = 0;
  std::optional<double> to;
  double unitPrice = 0;
  bool operator==(const LadderStep&) const = default;
};

// One priced line of the native answer. A key of the wrong type throws
// native::DecodingError when read.
class WholesalePricedLine {
 public:
  explicit WholesalePricedLine(nlohmann::ordered_json line) : line_(std::move(line)) {}
  const nlohmann::ordered_json& toJson() const { return line_; }

  double unitPrice() const;
  double listUnitPrice() const;
  double standardUnitPrice() const;
  double unitCost() const;
  double orderQuantity() const;
  std::optional<double> margin() const;
  std::optional<double> breakUnitPrice() const;
  std::optional<double> breakMinQuantity() const;
  std::optional<double> nextBreakUnitPrice() const;
  std::optional<double> nextBreakMore() const;
  std::string listBasis() const;
  std::string source() const;
  std::vector<LadderStep> ladder() const;

 private:
  nlohmann::ordered_json line_;
};

class OrderPricing {
 public:
  // The answer must be an object with a list "lines" of objects.
  explicit OrderPricing(nlohmann::ordered_json answer);
  const nlohmann::ordered_json& toJson() const { return answer_; }
  const std::vector<WholesalePricedLine>& lines() const { return lines_; }
  // The first line with that id, or null. Every line must carry a text "id".
  const WholesalePricedLine* line(const std::string& id) const;

  double total() const;
  double atStandard() const;
  double listSavings() const;
  double breakSavings() const;
  double manualSavings() const;
  std::int64_t manualLines() const;
  std::int64_t breakLines() const;

 private:
  nlohmann::ordered_json answer_;
  std::vector<WholesalePricedLine> lines_;
  mutable std::optional<std::unordered_map<std::string, size_t>> byId_;
};

struct BarcodeMatch {
  std::string productId;
  std::optional<std::string> productUnitId;
  bool operator==(const BarcodeMatch&) const = default;
};

struct MergeCandidate {
  std::string baseProductId;
  double factor = 0;
  std::string packProductId;
  bool operator==(const MergeCandidate&) const = default;
};

// A product's stock split into packs and loose units, as the native answer
// gives it (kept unchanged).
struct StockSplit {
  nlohmann::ordered_json json;
};

OrderPricing priceOrder(const WholesaleCatalog& catalog, const std::string& pricingDate,
                        const std::vector<WholesaleLine>& lines,
                        const std::optional<std::string>& priceListId = std::nullopt);
std::string unitLabel(double quantity, const std::string& unitName,
                      const std::optional<std::string>& pluralName = std::nullopt);
std::optional<std::string> tillUnitId(const WholesaleCatalog& catalog, const std::string& productId);
std::optional<std::string> orderPriceListId(const std::optional<std::string>& customerListId,
                                            const std::vector<PriceLevelEntity>& lists,
                                            const std::optional<std::string>& chosenListId);
std::optional<BarcodeMatch> matchBarcode(const WholesaleCatalog& catalog, const std::string& code);
StockSplit splitStock(const WholesaleCatalog& catalog, const std::string& productId, double quantity);
double packsToBase(double packs, double loose, double factor);
std::vector<MergeCandidate> mergeCandidates(const std::vector<ProductEntity>& products);

}  // namespace tovra::app::domain
