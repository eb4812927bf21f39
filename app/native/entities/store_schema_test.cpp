// Every entity holds the whole row of its store table: each column at the
// same position with a compatible type, and a column the store may leave null
// is optional (or defaulted) in the entity. The store's tables are read from
// the oracle table business-tables.tsv.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/native/entities/entity_catalogue.h"
#include "testing/paths.h"

namespace tovra::app::native {
namespace {

struct StoreColumn {
  int position = 0;
  std::string type;
  std::string constraint;
};

std::map<std::string, std::map<std::string, StoreColumn>> readStoreTables() {
  std::ifstream file(tovra::testing::data_dir() + "/business-tables.tsv");
  std::map<std::string, std::map<std::string, StoreColumn>> tables;
  std::string line;
  std::getline(file, line);  // header
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string table, position, column;
    StoreColumn c;
    std::getline(fields, table, '\t');
    std::getline(fields, position, '\t');
    std::getline(fields, column, '\t');
    std::getline(fields, c.type, '\t');
    std::getline(fields, c.constraint, '\t');
    c.position = std::stoi(position);
    tables[table][column] = c;
  }
  return tables;
}

TEST(StoreSchema, EveryEntityColumnIsAStoreColumnOfACompatibleType) {
  const auto tables = readStoreTables();
  ASSERT_FALSE(tables.empty()) << "business-tables.tsv not found under " << tovra::testing::data_dir();
  for (const auto& entity : entityCatalogue()) {
    const auto table = tables.find(std::string(entity.table));
    ASSERT_NE(table, tables.end()) << entity.className << ": no store table " << entity.table;
    EXPECT_EQ(entity.columns.size(), table->second.size()) << entity.className << " leaves out store columns";
    int position = 0;
    for (const auto& column : entity.columns) {
      ++position;
      SCOPED_TRACE(std::string(entity.table) + "." + std::string(column.column));
      const auto stored = table->second.find(std::string(column.column));
      ASSERT_NE(stored, table->second.end());
      const StoreColumn& c = stored->second;
      EXPECT_EQ(c.position, position);
      const bool boolean = c.constraint.find("boolean check") != std::string::npos;
      switch (column.rule) {
        case ColumnRule::Text:
          EXPECT_EQ(c.type, "TEXT");
          break;
        case ColumnRule::Int:
          EXPECT_EQ(c.type, "INTEGER");
          EXPECT_FALSE(boolean);
          break;
        case ColumnRule::Real:
          EXPECT_EQ(c.type, "REAL");
          break;
        case ColumnRule::Bool:
          EXPECT_EQ(c.type, "INTEGER");
          EXPECT_TRUE(boolean);
          break;
      }
      const bool storeNullable = c.constraint.rfind("NULL", 0) == 0;
      if (storeNullable) {
        EXPECT_TRUE(column.optional || column.defaultJson.has_value());
      }
    }
  }
}

}  // namespace
}  // namespace tovra::app::native
