#pragma once
// Test support for the sync state tables: a store on a real SQLite file in a
// temporary folder, and small readers for asserting on state tables.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store::testing {

// A workspace store of `company` on a fresh file in its own temporary folder.
class TestStore {
 public:
  explicit TestStore(std::string company = "co-1") {
    auto connection = store_open((dir_.path() / "workspace.sqlite").string());
    if (!connection) throw std::runtime_error(connection.error().text());
    store_.emplace(store_new(std::move(*connection), std::move(company)));
  }
  Store& operator*() { return *store_; }
  Store* operator->() { return &*store_; }
  Connection& db() { return store_->connection(); }

  // The first column of the first row as text ("<null>" for NULL, "<none>"
  // for no row); fails the test on an SQL error.
  std::string text(std::string_view sql, std::initializer_list<SqlValue> values = {}) {
    auto value = db().query_value(sql, values);
    if (!value) {
      ADD_FAILURE() << value.error().message;
      return "<error>";
    }
    if (!value->has_value()) return "<none>";
    const SqlValue& v = **value;
    if (std::holds_alternative<std::nullptr_t>(v)) return "<null>";
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return "<blob>";
  }
  std::int64_t count(std::string_view sql, std::initializer_list<SqlValue> values = {}) {
    auto value = db().query_int64(sql, values);
    if (!value) {
      ADD_FAILURE() << value.error().message;
      return -1;
    }
    return *value;
  }
  bool table_exists(std::string_view table) { return db().table_exists(table).value_or(false); }

 private:
  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

}  // namespace tovra::store::testing
