#include "core/store/pending_queue.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "core/store/activity.h"
#include "core/store/json_text.h"
#include "core/store/store.h"

namespace tovra::store {

namespace {

constexpr std::string_view kQueueOrderSql =
    "SELECT \"id\", \"table\", \"operation\", \"record_id\", \"created_at\", \"payload\" "
    "FROM \"pending_mutations\" WHERE \"company_id\" = ?1 "
    "ORDER BY CASE WHEN \"table\" = 'workspace_terminals' THEN 0 "
    "WHEN json_valid(payload) AND json_extract(payload, '$.__terminal_sale_dependency.id') = id THEN 1 "
    "ELSE 2 END, COALESCE(\"sequence\", 9223372036854775807), rowid, \"created_at\", \"id\"";

constexpr std::int64_t kNoVersion = std::numeric_limits<std::int64_t>::max();

StoreResult<std::string> text_column(const Statement& statement, int index) {
  if (statement.column_type(index) != SQLITE_TEXT) {
    return std::unexpected(StoreError(sqlite_error(
        SQLITE_MISMATCH, "pending_mutations." + statement.column_name(index) + " is not text")));
  }
  return statement.column_text(index);
}

// The result object a receipt change carries as JSON text in its payload;
// none when any step is missing or not JSON. `first` is looked up before
// `second`, which counts only when `first` is absent.
std::optional<nlohmann::json> receipt_result(const PendingMutation& mutation, std::string_view first,
                                             std::string_view second) {
  if (!mutation.payload || !mutation.payload->is_object()) return std::nullopt;
  const nlohmann::json& payload = *mutation.payload;
  auto member = payload.find(first);
  if (member == payload.end()) member = payload.find(second);
  if (member == payload.end() || !member->is_string()) return std::nullopt;
  JsonParseResult parsed = parse_json_limited(member->get_ref<const std::string&>());
  if (!parsed.ok()) return std::nullopt;
  return std::move(parsed.value);
}

// Sorts the changes of `table` among the positions they already hold, by the
// key of each (computed once), ties keeping their listed order.
template <class KeyOf>
void order_receipts(std::vector<PendingMutation>& mutations, std::string_view table, KeyOf key_of) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < mutations.size(); ++i) {
    if (mutations[i].table == table) positions.push_back(i);
  }
  if (positions.size() < 2) return;
  using Key = decltype(key_of(mutations.front()));
  std::vector<std::pair<Key, std::size_t>> keyed;
  keyed.reserve(positions.size());
  for (std::size_t position : positions) keyed.emplace_back(key_of(mutations[position]), position);
  std::stable_sort(keyed.begin(), keyed.end());
  std::vector<PendingMutation> sorted;
  sorted.reserve(keyed.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(mutations[entry.second]));
  for (std::size_t i = 0; i < positions.size(); ++i) mutations[positions[i]] = std::move(sorted[i]);
}

std::uint64_t replenishment_receipt_key(const PendingMutation& mutation) {
  auto result = receipt_result(mutation, "resultJson", "result_json");
  if (!result || !result->is_object()) return 0;
  auto sequence = result->find("sequence");
  if (sequence == result->end()) return 0;
  if (sequence->is_number_unsigned()) return sequence->get<std::uint64_t>();
  if (sequence->is_number_integer() && sequence->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(sequence->get<std::int64_t>());
  }
  return 0;
}

std::tuple<std::string, std::int64_t, std::string, std::string> expense_receipt_key(
    const PendingMutation& mutation) {
  std::string expense_id;
  std::int64_t version = kNoVersion;
  auto result = receipt_result(mutation, "result_json", "resultJson");
  if (result && result->is_object()) {
    if (auto id = result->find("expenseId"); id != result->end() && id->is_string()) expense_id = id->get<std::string>();
    if (auto expense = result->find("expense"); expense != result->end() && expense->is_object()) {
      if (auto number = expense->find("version"); number != expense->end()) {
        if (number->is_number_unsigned()) {
          std::uint64_t value = number->get<std::uint64_t>();
          if (value <= static_cast<std::uint64_t>(kNoVersion)) version = static_cast<std::int64_t>(value);
        } else if (number->is_number_integer()) {
          version = number->get<std::int64_t>();
        }
      }
    }
  }
  return {std::move(expense_id), version, mutation.created_at, mutation.id};
}

}  // namespace

StoreResult<std::vector<PendingMutation>> list_pending_mutations(Connection& connection,
                                                                 std::string_view company_id) {
  Statement statement = TOVRA_TRY(connection.prepare(kQueueOrderSql));
  statement.bind(1, company_id);
  std::vector<PendingMutation> mutations;
  while (TOVRA_TRY(statement.step())) {
    PendingMutation mutation;
    mutation.id = TOVRA_TRY(text_column(statement, 0));
    mutation.table = TOVRA_TRY(text_column(statement, 1));
    mutation.operation = TOVRA_TRY(text_column(statement, 2));
    mutation.record_id = TOVRA_TRY(text_column(statement, 3));
    mutation.created_at = TOVRA_TRY(text_column(statement, 4));
    if (std::optional<std::string> payload = statement.column_optional_text(5)) {
      JsonParseResult parsed = parse_json_limited(*payload);
      if (parsed.ok()) mutation.payload = std::move(parsed.value);
    }
    mutations.push_back(std::move(mutation));
  }
  order_receipts(mutations, "replenishment_command_receipts", replenishment_receipt_key);
  order_receipts(mutations, "expense_command_receipts", expense_receipt_key);
  return mutations;
}

StoreResult<std::int64_t> count_pending_mutations(Connection& connection, std::string_view company_id) {
  return TOVRA_TRY(connection.query_int64("SELECT COUNT(*) FROM \"pending_mutations\" WHERE \"company_id\" = ?1",
                                          {std::string(company_id)}));
}

StoreResult<std::vector<std::string>> pending_mutation_record_ids(Connection& connection,
                                                                  std::string_view company_id,
                                                                  std::string_view table) {
  Statement statement = TOVRA_TRY(connection.cached(
      "SELECT DISTINCT \"record_id\" FROM \"pending_mutations\" WHERE \"company_id\" = ?1 AND \"table\" = ?2"));
  statement.bind(1, company_id).bind(2, table);
  std::vector<std::string> ids;
  while (TOVRA_TRY(statement.step())) ids.push_back(TOVRA_TRY(text_column(statement, 0)));
  return ids;
}

StoreResult<void> forget_pending_mutations(Connection& connection, std::string_view company_id,
                                           const std::vector<std::string>& ids) {
  if (ids.empty()) return {};
  TOVRA_TRY(connection.exec("SAVEPOINT forget_pending_mutations"));
  auto deleted = [&]() -> StoreResult<void> {
    for (const std::string& id : ids) {
      Statement statement = TOVRA_TRY(
          connection.cached("DELETE FROM \"pending_mutations\" WHERE \"company_id\" = ?1 AND \"id\" = ?2"));
      statement.bind(1, company_id).bind(2, id);
      TOVRA_TRY(statement.run());
    }
    TOVRA_TRY(connection.exec("RELEASE forget_pending_mutations"));
    return {};
  }();
  if (!deleted) {
    (void)connection.exec("ROLLBACK TO forget_pending_mutations; RELEASE forget_pending_mutations");
  }
  return deleted;
}

StoreResult<std::int64_t> forget_record_mutations(Connection& connection, std::string_view company_id,
                                                  std::string_view table, const std::vector<std::string>& record_ids) {
  std::int64_t total = 0;
  for (const std::string& record_id : record_ids) {
    Statement statement = TOVRA_TRY(connection.cached(
        "DELETE FROM \"pending_mutations\" WHERE \"company_id\" = ?1 AND \"table\" = ?2 AND \"record_id\" = ?3"));
    statement.bind(1, company_id).bind(2, table).bind(3, record_id);
    TOVRA_TRY(statement.run());
    total += connection.changes();
  }
  if (table != "app_users") return total;
  for (const std::string& record_id : record_ids) {
    Statement statement = TOVRA_TRY(connection.cached(
        "DELETE FROM \"pending_mutations\" WHERE \"company_id\" = ?1 AND ((\"table\" = ?2 AND \"record_id\" = ?4) "
        "OR (\"table\" = ?3 AND json_valid(\"payload\") AND json_extract(\"payload\", '$.user_id') = ?4))"));
    statement.bind(1, company_id).bind(2, "users").bind(3, "memberships").bind(4, record_id);
    TOVRA_TRY(statement.run());
    total += connection.changes();
  }
  return total;
}

StoreResult<std::int64_t> count_undeliverable_mutations(Store& store) {
  std::int64_t total = 0;
  for (std::string_view table : kUndeliverableTables) {
    total += TOVRA_TRY(store.connection().query_int64(
        "SELECT COUNT(*) FROM \"pending_mutations\" WHERE \"company_id\" = ?1 AND \"table\" = ?2",
        {store.company_id(), std::string(table)}));
  }
  return total;
}

StoreResult<std::int64_t> delete_undeliverable_mutations(Store& store) {
  Connection& connection = store.connection();
  std::int64_t total = 0;
  for (std::string_view table : kUndeliverableTables) {
    TOVRA_TRY(connection.execute("DELETE FROM \"pending_mutations\" WHERE \"company_id\" = ?1 AND \"table\" = ?2",
                                 {store.company_id(), std::string(table)}));
    total += connection.changes();
  }
  if (total > 0) store_mark_table_changed(store, "pending_mutations");
  return total;
}

std::string base36_text(std::uint64_t value) {
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string digits;
  do {
    digits.push_back(kDigits[value % 36]);
    value /= 36;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string new_mutation_id() {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  unsigned char bytes[4];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the random generator failed");
  std::uint32_t random = 0;
  std::memcpy(&random, bytes, sizeof random);
  return "mutation-" + base36_text(static_cast<std::uint64_t>(millis < 0 ? 0 : millis)) + "-" + base36_text(random);
}

}  // namespace tovra::store
