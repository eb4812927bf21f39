// Row projections and the till event metadata filter.
#include "core/bridge/jobs/projections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovra::bridge {
namespace {

using nlohmann::json;

TEST(RowProjections, ReadFieldsByTheirKindOnly) {
  const std::vector<json> rows = {
      json{{"id", "p1"}, {"sku", "A-1"}, {"name", "Mug"}, {"unitPrice", 2.5}, {"unitCost", 1}},
      json{{"id", "p2"}, {"name", 7}, {"unitPrice", "2.5"}},
      json::array(),
  };
  EXPECT_EQ(product_price_match(rows),
            (std::vector<ProductPriceMatch>{{"p1", "A-1", "Mug", 2.5, 1.0},
                                            {"p2", "", "", std::nullopt, std::nullopt},
                                            {"", "", "", std::nullopt, std::nullopt}}));
  EXPECT_EQ(product_cost_match(rows), (std::vector<ProductCostMatch>{{"p1", "A-1", "Mug", 1.0},
                                                                     {"p2", "", "", std::nullopt},
                                                                     {"", "", "", std::nullopt}}));
  EXPECT_EQ(party_match({json{{"id", "c1"}, {"name", "Asha"}, {"email", nullptr}}}),
            (std::vector<PartyMatch>{{"c1", "Asha", ""}}));
  EXPECT_EQ(document_number_match({json{{"id", "so-1"}, {"number", "SO-0001"}}}),
            (std::vector<DocumentNumberMatch>{{"so-1", "SO-0001"}}));
  EXPECT_EQ(location_match({json{{"id", "l1"}, {"code", "MAIN"}, {"name", "Main"}, {"isActive", true}},
                            json{{"id", "l2"}, {"isActive", 1}}}),
            (std::vector<LocationMatch>{{"l1", "MAIN", "Main", true}, {"l2", "", "", false}}));
  EXPECT_EQ(row_id_text({json{{"id", "a"}}, json{{"id", 2}}, json::object(), json{{"id", "b"}}}),
            (std::vector<std::string>{"a", "b"}));
}

TEST(RowProjections, PendingMutationRows) {
  std::vector<store::PendingMutation> mutations = {
      {"m1", "products", "insert", "p1", json{{"name", "Mug"}, {"price", 2.5}}, "2026-01-01T00:00:00.000Z"},
      {"m2", "products", "delete", "p2", std::nullopt, "2026-01-02T00:00:00.000Z"},
  };
  auto rows = pending_mutation_row_json("company-1", mutations);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].dump(),
            R"({"company_id":"company-1","created_at":"2026-01-01T00:00:00.000Z","id":"m1","operation":"insert",)"
            R"("payload":"{\"name\":\"Mug\",\"price\":2.5}","record_id":"p1","table":"products"})");
  EXPECT_TRUE(rows[1]["payload"].is_null());
}

TEST(TillEventMetadataFilter, KeepsOnlyShortFlatValuesOfKnownKeys) {
  const std::string limit(120, 'r');
  std::string wide;
  for (int i = 0; i < 120; ++i) wide += "\xC3\xA9";  // é: 120 characters, 240 bytes
  json metadata{{"note", "anything"},
                {"reason", limit},
                {"method", limit + "r"},
                {"label", wide},
                {"lines", json::array({1})},
                {"target", json::object()},
                {"quantity", 2.5},
                {"deleted", true},
                {"file", nullptr},
                {"DeviceId", "case matters"},
                {"deviceId", "till-1"}};
  filter_till_event_metadata(metadata);
  EXPECT_EQ(metadata, (json{{"reason", limit},
                            {"label", wide},
                            {"quantity", 2.5},
                            {"deleted", true},
                            {"file", nullptr},
                            {"deviceId", "till-1"}}));

  json empty = json::object();
  filter_till_event_metadata(empty);
  EXPECT_EQ(empty, json::object());
  json only_unknown{{"a", 1}, {"b", "x"}};
  filter_till_event_metadata(only_unknown);
  EXPECT_EQ(only_unknown, json::object());
}

}  // namespace
}  // namespace tovra::bridge
