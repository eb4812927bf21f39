// Record behaviour that the column rules alone do not show: constructor
// defaults, copyWith, equality, hash, text form, codecs and list decoding.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "app/native/entities/entities.g.h"

namespace tovra::app::native {
namespace {

using nlohmann::json;

json commonRow(const char* id) {
  return {{"id", id},
          {"company_id", "c1"},
          {"created_at", "2026-01-01T00:00:00Z"},
          {"updated_at", "2026-01-01T00:00:00Z"},
          {"version", 1},
          {"deleted_at", nullptr}};
}

json productRow() {
  json row = commonRow("p1");
  row.update({{"sku", "SKU-1"},
              {"name", "Soap"},
              {"description", ""},
              {"category", "Home"},
              {"type", "stocked"},
              {"unit", "pcs"},
              {"barcode", "123"},
              {"on_hand", 4},
              {"reorder_point", 1},
              {"unit_cost", 800},
              {"unit_price", 1000},
              {"track_inventory", 1},
              {"is_active", true}});
  return row;
}

TEST(Entities, CodecsNameTheirTables) {
  EXPECT_EQ(settingsEntityCodec.table, "company_settings");
  EXPECT_EQ(operationAuthorityCodec.table, "operation_authorities");
  EXPECT_EQ(pendingMutationRowCodec.table, "pending_mutations");
  EXPECT_EQ(productEntityCodec.table, "products");
  const ProductEntity p = productEntityCodec.fromJson(productRow());
  EXPECT_EQ(productEntityCodec.toJson(p), p.toJson());
  EXPECT_EQ(productEntityCodec.toJson(p).dump().rfind("{\"id\":\"p1\",\"company_id\":\"c1\"", 0), 0u);
}

TEST(Entities, DefaultsOfConstructorAndDecoderAgree) {
  const ProductEntity built{};
  EXPECT_TRUE(built.sellAtPos);
  EXPECT_EQ(built.recipeMode, "");
  EXPECT_EQ(built.recipeYield, 1.0);
  EXPECT_FALSE(built.barcode.has_value());
  EXPECT_EQ(StockMovementEntity{}.reasonCode, "");
  EXPECT_EQ(SalesOrderLineEntity{}.unitFactor, 1.0);
  EXPECT_FALSE(SalesOrderLineEntity{}.priceOverridden);
  EXPECT_EQ(PurchaseOrderLineEntity{}.unitFactor, 1.0);
  EXPECT_EQ(RestaurantOrderLineEntity{}.unitFactor, 1.0);
  EXPECT_EQ(CustomerEntity{}.defaultDiscountPercent, 0.0);

  const ProductEntity decoded = ProductEntity::fromJson(productRow());
  EXPECT_TRUE(decoded.sellAtPos);
  EXPECT_EQ(decoded.recipeYield, 1.0);
  const json written = decoded.toJson();
  EXPECT_EQ(written.at("sell_at_pos"), true);
  EXPECT_EQ(written.at("recipe_mode"), "");
  EXPECT_TRUE(written.at("recipe_yield").is_number_float());
  EXPECT_TRUE(written.at("picture_id").is_null());
  EXPECT_EQ(written.size(), ProductEntity::columnCount);
}

TEST(Entities, PendingMutationRowHasNoUpdateColumns) {
  const json row = {{"id", "m1"},          {"company_id", "c1"},
                    {"table", "products"}, {"operation", "delete"},
                    {"record_id", "p1"},   {"created_at", "2026-01-01T00:00:00Z"}};
  const PendingMutationRow m = PendingMutationRow::fromJson(row);
  EXPECT_EQ(m.table, "products");
  EXPECT_FALSE(m.payload.has_value());
  EXPECT_FALSE(m.sequence.has_value());
  const json written = m.toJson();
  EXPECT_EQ(written.size(), 8u);
  EXPECT_FALSE(written.contains("updated_at"));
  EXPECT_FALSE(written.contains("version"));
  EXPECT_FALSE(written.contains("deleted_at"));
}

TEST(Entities, CopyWithChangesOnlyWhatIsGiven) {
  const ProductEntity p = ProductEntity::fromJson(productRow());
  EXPECT_EQ(p.copyWith(), p);
  EXPECT_EQ(p.copyWith({.barcode = Value<std::string>::absent()}), p);

  const ProductEntity cleared = p.copyWith({.barcode = std::nullopt});
  EXPECT_FALSE(cleared.barcode.has_value());
  EXPECT_EQ(p.barcode, "123");  // the receiver is unchanged

  const ProductEntity renamed =
      p.copyWith({.updatedAt = "2026-02-01T00:00:00Z", .version = 2, .name = "Bar soap"});
  EXPECT_EQ(renamed.name, "Bar soap");
  EXPECT_EQ(renamed.version, 2);
  EXPECT_EQ(renamed.updatedAt, "2026-02-01T00:00:00Z");
  EXPECT_EQ(renamed.barcode, "123");
  EXPECT_EQ(renamed.sku, p.sku);
  EXPECT_EQ(renamed.createdAt, p.createdAt);

  // A Value carrying a time sets an optional field and leaves the rest.
  json entry = commonRow("time-1");
  entry.update(
      {{"user_id", "u1"}, {"user_name", "Asha"}, {"clocked_in_at", "2026-01-01T08:00:00Z"}, {"note", ""}});
  const TimeEntryEntity in = TimeEntryEntity::fromJson(entry);
  const TimeEntryEntity out = in.copyWith(
      {.updatedAt = "2026-01-01T17:00:00Z", .version = 2, .clockedOutAt = "2026-01-01T17:00:00Z"});
  EXPECT_EQ(out.clockedOutAt, "2026-01-01T17:00:00Z");
  EXPECT_EQ(out.clockedInAt, in.clockedInAt);
  EXPECT_EQ(out.copyWith({.clockedOutAt = std::nullopt}).clockedOutAt, std::nullopt);
}

TEST(Entities, EqualityComparesEveryFieldAsItsKind) {
  const ProductEntity p = ProductEntity::fromJson(productRow());
  ProductEntity other = p;
  EXPECT_EQ(p, other);
  other.version = 2;
  EXPECT_NE(p, other);
  other = p;
  other.pictureId = "general";
  EXPECT_NE(p, other);

  // 0.0 equals -0.0; NaN equals nothing, except that a record is itself.
  ProductEntity zero = p;
  zero.onHand = 0.0;
  ProductEntity negativeZero = p;
  negativeZero.onHand = -0.0;
  EXPECT_EQ(zero, negativeZero);
  EXPECT_EQ(zero.hashCode(), negativeZero.hashCode());
  ProductEntity nan = p;
  nan.unitCost = std::numeric_limits<double>::quiet_NaN();
  const ProductEntity nanCopy = nan;
  EXPECT_NE(nan, nanCopy);
  const ProductEntity& same = nan;
  EXPECT_TRUE(nan == same);

  // Optional numbers: 0 is a value, not null.
  StockMovementEntity counted{};
  counted.quantityBefore = 0.0;
  EXPECT_NE(counted, StockMovementEntity{});

  std::unordered_set<ProductEntity> set{p, p.copyWith(), other};
  EXPECT_EQ(set.size(), 2u);
}

TEST(Entities, TextFormListsEveryColumnInOrder) {
  json row = commonRow("u1");
  row.update({{"name", "Asha"}, {"email", "asha@example.com"}, {"role", "owner"}, {"is_active", 1}});
  EXPECT_EQ(AppUserEntity::fromJson(row).toString(),
            "AppUserEntity({id: u1, company_id: c1, created_at: 2026-01-01T00:00:00Z, "
            "updated_at: 2026-01-01T00:00:00Z, version: 1, deleted_at: null, name: Asha, "
            "email: asha@example.com, role: owner, is_active: true})");
  const std::string product = ProductEntity::fromJson(productRow()).toString();
  EXPECT_NE(product.find(", on_hand: 4.0, "), std::string::npos);
  EXPECT_NE(product.find(", recipe_yield: 1.0, "), std::string::npos);
}

TEST(Entities, JsonTextColumnsStayUnparsed) {
  json row = commonRow("a1");
  row.update({{"actor", "System"},
              {"action", "pos.sale.voided"},
              {"entity", "sales_order"},
              {"entity_id", "so1"},
              {"metadata", "{\"b\": 2, \"a\": 1}"}});
  const AuditLogEntity entry = AuditLogEntity::fromJson(row);
  EXPECT_EQ(entry.metadata, "{\"b\": 2, \"a\": 1}");
  EXPECT_EQ(entry.toJson().at("metadata"), "{\"b\": 2, \"a\": 1}");
  row["metadata"] = json::object({{"a", 1}});
  EXPECT_THROW(AuditLogEntity::fromJson(row), DecodingError);
}

TEST(Entities, ListOfRowsFailsAsAWhole) {
  const json good = productRow();
  json secondBad = productRow();
  secondBad["id"] = "p2";
  secondBad.erase("unit_price");

  EXPECT_EQ(decodeRows(productEntityCodec, json::array({good, good})).size(), 2u);
  EXPECT_TRUE(decodeRows(productEntityCodec, json::array()).empty());
  EXPECT_THROW(decodeRows(productEntityCodec, json::array({good, secondBad})), DecodingError);
  EXPECT_THROW(decodeRows(productEntityCodec, json::array({good, 5})), DecodingError);
  EXPECT_THROW(decodeRows(productEntityCodec, json::array({good, nullptr})), DecodingError);
  EXPECT_THROW(decodeRows(productEntityCodec, good), DecodingError);
}

}  // namespace
}  // namespace tovra::app::native
