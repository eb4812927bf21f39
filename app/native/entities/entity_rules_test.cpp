// The reading rules and the row form of every entity class, driven by the
// entity catalogue: every column of every class is read missing, null, of a
// wrong kind and present, and written back in row order.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/native/entities/entity_catalogue.h"
#include "app/native/entities/entity_codec.h"

namespace tovra::app::native {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A value that every rule accepts, distinct per column.
json sampleValue(const EntityColumn& column) {
  switch (column.rule) {
    case ColumnRule::Text:
      return "v-" + std::string(column.column);
    case ColumnRule::Int:
      return 7;
    case ColumnRule::Real:
      return 2.5;
    case ColumnRule::Bool:
      return true;
  }
  return nullptr;
}

json fullRow(const EntityClassInfo& entity) {
  json row = json::object();
  for (const auto& column : entity.columns) row[std::string(column.column)] = sampleValue(column);
  return row;
}

bool decodes(const EntityClassInfo& entity, const json& row) {
  try {
    entity.reencode(row);
    return true;
  } catch (const DecodingError&) {
    return false;
  }
}

TEST(EntityRules, CatalogueHoldsEveryClassOnceWithTheCommonColumnsFirst) {
  const auto catalogue = entityCatalogue();
  ASSERT_FALSE(catalogue.empty());
  std::set<std::string_view> classes, tables, codecs;
  for (const auto& entity : catalogue) {
    EXPECT_TRUE(classes.insert(entity.className).second) << entity.className;
    EXPECT_TRUE(tables.insert(entity.table).second) << entity.table;
    EXPECT_TRUE(codecs.insert(entity.codecName).second) << entity.codecName;
  }
  for (const auto& entity : catalogue) {
    if (entity.className == "PendingMutationRow") continue;
    ASSERT_GE(entity.columns.size(), 6u) << entity.className;
    const char* common[] = {"id", "company_id", "created_at", "updated_at", "version", "deleted_at"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(entity.columns[i].column, common[i]) << entity.className;
  }
}

TEST(EntityRules, FullRowRoundTripsInColumnOrderAndDropsUnknownKeys) {
  for (const auto& entity : entityCatalogue()) {
    SCOPED_TRACE(std::string(entity.className));
    json row = fullRow(entity);
    row["not_a_column"] = "ignored";
    const ordered_json written = entity.reencode(row);
    ASSERT_EQ(written.size(), entity.columns.size());
    std::size_t i = 0;
    for (const auto& [key, value] : written.items()) {
      EXPECT_EQ(key, entity.columns[i].column);
      EXPECT_EQ(value, row[key]);
      ++i;
    }
    EXPECT_TRUE(entity.roundTripsEqual(row));
    // Written text reads back to the same row.
    EXPECT_EQ(entity.reencode(json::parse(written.dump())), written);
  }
}

// What one column gives for one kind of value.
enum class Outcome { Fails, Null, Default };

struct RuleCase {
  const char* name;
  // The value stored under the column; nullopt leaves the key out.
  std::optional<json> (*stored)(const EntityColumn&);
  // What a column of this rule gives, by requiredness.
  Outcome required, optional, defaulted;
};

std::optional<json> missing(const EntityColumn&) { return std::nullopt; }
std::optional<json> null(const EntityColumn&) { return json(nullptr); }
// A kind no rule of the column accepts: a number for texts, a text for the rest.
std::optional<json> wrongKind(const EntityColumn& c) {
  return c.rule == ColumnRule::Text ? json(5) : json("true");
}
std::optional<json> objectValue(const EntityColumn&) { return json::object(); }
std::optional<json> arrayValue(const EntityColumn&) { return json::array({1}); }

TEST(EntityRules, EveryColumnFollowsItsRule) {
  const RuleCase cases[] = {
      {"missing", &missing, Outcome::Fails, Outcome::Null, Outcome::Default},
      {"null", &null, Outcome::Fails, Outcome::Null, Outcome::Default},
      {"wrong kind", &wrongKind, Outcome::Fails, Outcome::Fails, Outcome::Fails},
      {"object", &objectValue, Outcome::Fails, Outcome::Fails, Outcome::Fails},
      {"array", &arrayValue, Outcome::Fails, Outcome::Fails, Outcome::Fails},
  };
  std::size_t checked = 0;
  for (const auto& entity : entityCatalogue()) {
    for (const auto& column : entity.columns) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(entity.className) + "." + std::string(column.column) + ": " + c.name);
        json row = fullRow(entity);
        if (auto stored = c.stored(column)) {
          row[std::string(column.column)] = *stored;
        } else {
          row.erase(std::string(column.column));
        }
        const Outcome expected = column.defaultJson ? c.defaulted : column.optional ? c.optional : c.required;
        if (expected == Outcome::Fails) {
          EXPECT_FALSE(decodes(entity, row));
          continue;
        }
        ASSERT_TRUE(decodes(entity, row));
        const ordered_json written = entity.reencode(row);
        const auto& value = written.at(std::string(column.column));
        if (expected == Outcome::Null) {
          EXPECT_TRUE(value.is_null());
        } else {
          EXPECT_EQ(value, json::parse(std::string(*column.defaultJson)));
          EXPECT_EQ(value.type(), json::parse(std::string(*column.defaultJson)).type());
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

// The number and boolean rules on present values, for one column of each
// rule (the generated readers are shared by every column of a rule).
TEST(EntityRules, PresentValuesAreReadByRule) {
  struct Case {
    Case(ColumnRule r, json s, json w) : rule(r), stored(std::move(s)), written(std::move(w)) {}
    ColumnRule rule;
    json stored;
    json written;  // kFails: the value fails
  };
  const json kFails = nullptr;
  const Case cases[] = {
      {ColumnRule::Int, 7, 7},           {ColumnRule::Int, 3.9, 3},
      {ColumnRule::Int, -2.9, -2},       {ColumnRule::Int, 2.0, 2},
      {ColumnRule::Int, 1e300, kFails},  {ColumnRule::Int, 18446744073709551615ull, kFails},
      {ColumnRule::Int, true, kFails},   {ColumnRule::Real, 5, 5.0},
      {ColumnRule::Real, -3, -3.0},      {ColumnRule::Real, 0.1, 0.1},
      {ColumnRule::Real, false, kFails}, {ColumnRule::Bool, 1, true},
      {ColumnRule::Bool, 2, true},       {ColumnRule::Bool, 0.5, true},
      {ColumnRule::Bool, 0, false},      {ColumnRule::Bool, 0.0, false},
      {ColumnRule::Bool, false, false},  {ColumnRule::Bool, "true", kFails},
      {ColumnRule::Text, "", ""},        {ColumnRule::Text, "{\"a\":1}", "{\"a\":1}"},
      {ColumnRule::Text, 1, kFails},
  };
  for (const auto& entity : entityCatalogue()) {
    for (const auto& column : entity.columns) {
      for (const auto& c : cases) {
        if (c.rule != column.rule) continue;
        SCOPED_TRACE(std::string(entity.className) + "." + std::string(column.column) + " = " +
                     c.stored.dump());
        json row = fullRow(entity);
        row[std::string(column.column)] = c.stored;
        if (c.written.is_null()) {
          EXPECT_FALSE(decodes(entity, row));
          continue;
        }
        const auto written = entity.reencode(row).at(std::string(column.column));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(written.type(), json(c.written).type());
      }
    }
  }
}

TEST(EntityRules, FailureNamesTableAndColumn) {
  const auto& product = *std::find_if(entityCatalogue().begin(), entityCatalogue().end(),
                                      [](const auto& e) { return e.className == "ProductEntity"; });
  json row = fullRow(product);
  row["description"] = nullptr;
  try {
    product.reencode(row);
    FAIL() << "a null description decoded";
  } catch (const DecodingError& error) {
    EXPECT_STREQ(error.what(), "products.description: expected a text, found null");
  }
  try {
    product.reencode(json::array());
    FAIL() << "a list decoded as a row";
  } catch (const DecodingError& error) {
    EXPECT_STREQ(error.what(), "products: expected a row object, found array");
  }
}

}  // namespace
}  // namespace tovra::app::native
