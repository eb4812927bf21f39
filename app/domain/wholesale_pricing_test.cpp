#include "app/domain/wholesale_pricing.h"

#include <gtest/gtest.h>

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

ProductEntity product(std::string id, std::optional<std::string> barcode = std::nullopt) {
  ProductEntity p;
  p.id = std::move(id);
  p.name = "Product " + p.id;
  p.unit = "piece";
  p.unitPrice = 100;
  p.unitCost = 60;
  p.isActive = true;
  p.barcode = std::move(barcode);
  return p;
}

ProductUnitEntity unit(std::string id, std::string productId, double factor, std::int64_t sortOrder,
                       std::optional<std::string> deletedAt = std::nullopt) {
  ProductUnitEntity u;
  u.id = std::move(id);
  u.productId = std::move(productId);
  u.name = "pack of " + std::to_string(static_cast<int>(factor));
  u.factor = factor;
  u.sortOrder = sortOrder;
  u.deletedAt = std::move(deletedAt);
  return u;
}

ProductPriceEntity price(std::string id, std::string productId) {
  ProductPriceEntity p;
  p.id = std::move(id);
  p.productId = std::move(productId);
  p.priceLevelId = "wholesale";
  p.unitPrice = 90;
  p.minQuantity = 10;
  return p;
}

PriceLevelEntity list(std::string id) {
  PriceLevelEntity l;
  l.id = std::move(id);
  l.name = "Wholesale";
  l.status = "active";
  l.pricingMode = "fixed";
  return l;
}

std::vector<std::string> idsOf(const ordered_json& rows) {
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(r["id"]);
  return ids;
}

WholesaleCatalog sample() {
  return WholesaleCatalog::fromEntities(
      {product("P1", std::string("111")), product("P2"), product("P3")},
      {unit("U-box", "P1", 12, 2), unit("U-crate", "P1", 24, 1),
       unit("U-gone", "P1", 6, 0, std::string("2026-01-01")), unit("U-live", "P2", 0, 3, std::string("")),
       unit("U-neg", "P3", -4, 4)},
      {list("wholesale")}, {price("PR1", "P1"), price("PR2", "P2")});
}

TEST(WholesaleCatalog, DocumentHoldsLiveUnitsBySortOrder) {
  const WholesaleCatalog catalog = sample();
  const ordered_json& doc = catalog.document();
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"products", "units", "lists", "prices"}));
  EXPECT_EQ(idsOf(doc["units"]), (std::vector<std::string>{"U-crate", "U-box", "U-live", "U-neg"}));
  EXPECT_EQ(
      doc["products"][0].dump(),
      R"({"id":"P1","unitPrice":100.0,"unitCost":60.0,"unit":"piece","unitPlural":null,"stockUnitId":null,"barcode":"111"})");
  EXPECT_EQ(doc["products"][1]["barcode"], "");
  EXPECT_EQ(doc["lists"][0]["deletedAt"], nullptr);
  EXPECT_EQ(catalog.json(), doc.dump());
}

TEST(WholesaleCatalog, LookupsOfProductsAndUnits) {
  const WholesaleCatalog catalog = sample();
  ASSERT_NE(catalog.product("P2"), nullptr);
  EXPECT_EQ(catalog.product("P9"), nullptr);
  EXPECT_EQ(catalog.unit(std::string("U-gone")), nullptr);  // deleted
  EXPECT_NE(catalog.unit(std::string("U-live")), nullptr);  // empty deletion time is live
  EXPECT_EQ(catalog.unit(std::string("")), nullptr);
  EXPECT_EQ(catalog.unit(std::nullopt), nullptr);

  EXPECT_EQ(catalog.factorOf(std::string("U-box")), 12);
  EXPECT_EQ(catalog.factorOf(std::string("U-live")), 1);  // factor 0
  EXPECT_EQ(catalog.factorOf(std::string("U-neg")), 1);
  EXPECT_EQ(catalog.factorOf(std::string("nothing")), 1);

  std::vector<std::string> p1;
  for (const auto& u : catalog.unitsOf("P1")) p1.push_back(u.id);
  EXPECT_EQ(p1, (std::vector<std::string>{"U-box", "U-crate"}));  // by factor
  EXPECT_TRUE(catalog.unitsOf("P9").empty());
}

TEST(WholesaleCatalog, JsonForCutsTheDocumentDown) {
  const WholesaleCatalog catalog = sample();
  const ordered_json cut = ordered_json::parse(catalog.jsonFor({"P2", "P1", "P2"}, {"U-box", "U-neg"}));
  EXPECT_EQ(idsOf(cut["products"]), (std::vector<std::string>{"P2", "P1"}));
  // P2's unit, P1's units, then U-neg by id; U-box only once.
  EXPECT_EQ(idsOf(cut["units"]), (std::vector<std::string>{"U-live", "U-crate", "U-box", "U-neg"}));
  EXPECT_EQ(idsOf(cut["prices"]), (std::vector<std::string>{"PR2", "PR1"}));
  EXPECT_EQ(cut["lists"].size(), 1u);

  std::vector<ProductEntity> many;
  std::vector<std::string> ids;
  for (int i = 0; i < 201; ++i) {
    many.push_back(product("M" + std::to_string(i)));
    ids.push_back("M" + std::to_string(i));
  }
  const WholesaleCatalog big = WholesaleCatalog::fromEntities(many, {unit("U1", "M0", 2, 0)});
  EXPECT_EQ(big.jsonFor(ids, {"U1"}), big.json());  // 201 products: the whole text
  ids.pop_back();
  const ordered_json two_hundred = ordered_json::parse(big.jsonFor(ids));
  EXPECT_EQ(two_hundred["products"].size(), 200u);
}

TEST(PriceOrder, SendsTheCutCatalogueAndReadsPricedLines) {
  DomainCallsOverride calls;
  std::string sentCatalogue, sentLines, sentDate;
  std::optional<std::string> sentList;
  calls->domainWholesalePriceOrder = [&](const std::string& catalogue, const std::optional<std::string>& list,
                                         const std::string& date, const std::string& lines) {
    sentCatalogue = catalogue;
    sentList = list;
    sentDate = date;
    sentLines = lines;
    return std::string(R"({"total": 250, "breakLines": 1.7, "lines": [
      {"id": "a", "unitPrice": 90, "listBasis": "list", "source": "break", "margin": 30,
       "ladder": [{"from": 1, "unitPrice": 100}, {"from": 10, "to": null, "unitPrice": 90}]},
      {"id": "b", "listBasis": "standard", "source": "standard"},
      {"id": "a", "unitPrice": 1, "listBasis": "x", "source": "y"}]})");
  };
  const WholesaleCatalog catalog = sample();
  const OrderPricing pricing = priceOrder(
      catalog, "2026-03-01", {{"a", "P1", std::string("U-box"), 2, std::nullopt}, {"b", "P2", {}, 1, 80.0}},
      std::string("wholesale"));
  EXPECT_EQ(sentDate, "2026-03-01");
  EXPECT_EQ(sentList, "wholesale");
  EXPECT_EQ(sentCatalogue, catalog.jsonFor({"P1", "P2"}, {"U-box"}));
  EXPECT_EQ(sentLines,
            R"([{"id":"a","productId":"P1","productUnitId":"U-box","quantity":2.0,"manualUnitPrice":null},)"
            R"({"id":"b","productId":"P2","productUnitId":null,"quantity":1.0,"manualUnitPrice":80.0}])");

  EXPECT_EQ(pricing.total(), 250);
  EXPECT_EQ(pricing.breakLines(), 1);
  EXPECT_EQ(pricing.manualSavings(), 0);
  ASSERT_EQ(pricing.lines().size(), 3u);
  const WholesalePricedLine* a = pricing.line("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->unitPrice(), 90);  // the first line of that id
  EXPECT_EQ(a->margin(), 30);
  EXPECT_EQ(a->ladder(), (std::vector<LadderStep>{{1, std::nullopt, 100}, {10, std::nullopt, 90}}));
  const WholesalePricedLine* b = pricing.line("b");
  EXPECT_EQ(b->unitPrice(), 0);
  EXPECT_EQ(b->margin(), std::nullopt);
  EXPECT_TRUE(b->ladder().empty());
  EXPECT_EQ(b->source(), "standard");
  EXPECT_EQ(pricing.line("c"), nullptr);
}

TEST(PriceOrder, AnswersOfTheWrongShapeFail) {
  const char* broken[] = {"[]", R"({"total": 1})", R"({"lines": [1]})", "not json"};
  for (const char* text : broken) {
    DomainCallsOverride calls;
    calls->domainWholesalePriceOrder = [&](const auto&, const auto&, const auto&, const auto&) {
      return std::string(text);
    };
    EXPECT_THROW(priceOrder(sample(), "2026-03-01", {}), native::DecodingError) << text;
  }
  const WholesalePricedLine line(ordered_json::parse(R"({"unitPrice": "9", "ladder": [{"to": 3}]})"));
  EXPECT_THROW(line.unitPrice(), native::DecodingError);
  EXPECT_THROW(line.source(), native::DecodingError);
  EXPECT_THROW(line.ladder(), native::DecodingError);
  const OrderPricing noIds(ordered_json::parse(R"({"lines": [{"unitPrice": 1}]})"));
  EXPECT_THROW(noIds.line("a"), native::DecodingError);
}

TEST(WholesaleCalls, TillUnitAndBarcodeAndSplit) {
  DomainCallsOverride calls;
  int tillCalls = 0;
  calls->domainWholesaleTillUnitId = [&](const std::string& catalogue, const std::string& productId) {
    ++tillCalls;
    EXPECT_EQ(idsOf(ordered_json::parse(catalogue)["products"]), (std::vector<std::string>{productId}));
    return std::optional<std::string>("U-box");
  };
  const WholesaleCatalog catalog = sample();
  EXPECT_EQ(tillUnitId(catalog, "P9"), std::nullopt);  // no live units: no call
  EXPECT_EQ(tillCalls, 0);
  EXPECT_EQ(tillUnitId(catalog, "P1"), "U-box");
  EXPECT_EQ(tillCalls, 1);

  calls->domainWholesaleMatchBarcode = [&](const std::string& catalogue, const std::string& code) {
    EXPECT_EQ(catalogue, catalog.json());
    return std::string(code == "111" ? R"({"productId": "P1", "productUnitId": null})" : "null");
  };
  EXPECT_EQ(matchBarcode(catalog, "111"), (BarcodeMatch{"P1", std::nullopt}));
  EXPECT_EQ(matchBarcode(catalog, "999"), std::nullopt);

  calls->domainWholesaleSplitStock = [](const std::string&, const std::string&, double quantity) {
    return quantity > 0 ? std::string(R"({"packs": 2, "loose": 1})") : std::string("[]");
  };
  EXPECT_EQ(splitStock(catalog, "P1", 25).json["packs"], 2);
  EXPECT_THROW(splitStock(catalog, "P1", 0), native::DecodingError);

  calls->domainWholesalePacksToBase = [](double packs, double factor, double loose) {
    return packs * factor + loose;
  };
  EXPECT_EQ(packsToBase(2, 3, 12), 27);
}

TEST(WholesaleCalls, PriceListAndMergeCandidates) {
  DomainCallsOverride calls;
  calls->domainWholesaleOrderListId = [](const std::optional<std::string>& chosen,
                                         const std::optional<std::string>& customer,
                                         const std::string& lists) {
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(customer, "wholesale");
    EXPECT_EQ(lists, R"([{"id":"wholesale","status":"active","deletedAt":null}])");
    return customer;
  };
  EXPECT_EQ(orderPriceListId(std::string("wholesale"), {list("wholesale")}, std::nullopt), "wholesale");

  std::string sent;
  calls->domainWholesaleMergeCandidates = [&](const std::string& products) {
    sent = products;
    return std::string(R"([{"packProductId": "P2", "baseProductId": "P1", "factor": 12}])");
  };
  ProductEntity retired = product("P2");
  retired.deletedAt = "2026-01-01";
  EXPECT_EQ(mergeCandidates({product("P1"), retired}), (std::vector<MergeCandidate>{{"P1", 12, "P2"}}));
  EXPECT_EQ(
      sent,
      R"([{"id":"P1","name":"Product P1","isActive":true},{"id":"P2","name":"Product P2","isActive":false}])");

  calls->domainWholesaleMergeCandidates = [](const std::string&) {
    return std::string(R"([{"packProductId": "P2"}])");
  };
  EXPECT_THROW(mergeCandidates({}), native::DecodingError);
}

}  // namespace
}  // namespace tovra::app::domain
