#pragma once
// Reading and emptying the queue of changes waiting for upload
// (pending_mutations); queueing itself is upsert_pending_mutation
// (pending_mutations.h). Every operation works for one company and runs
// inside whatever savepoint the caller holds, except forget_pending_mutations,
// which is all-or-nothing on its own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/pending_mutations.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Queued changes of these tables are never uploaded; they are counted and
// removed by the undeliverable operations below, in this order.
inline constexpr std::array<std::string_view, 2> kUndeliverableTables = {"sales_quote_lines", "app_users"};

// The company's queue in delivery order: changes of workspace_terminals
// first, then changes that name themselves as their terminal sale
// dependency, then the rest; within each group by sequence (none last),
// rowid, created_at and id. Command receipts of replenishment and of expenses
// are then put in their own order among the places they already hold. A
// payload that is not JSON reads as no payload.
StoreResult<std::vector<PendingMutation>> list_pending_mutations(Connection& connection,
                                                                 std::string_view company_id);

StoreResult<std::int64_t> count_pending_mutations(Connection& connection, std::string_view company_id);

// The distinct record ids queued for the table, in the order the database
// gives them. The table name is not looked up: an unknown table has none.
StoreResult<std::vector<std::string>> pending_mutation_record_ids(Connection& connection,
                                                                  std::string_view company_id,
                                                                  std::string_view table);

// Deletes the listed ids of the company, all or none (savepoint
// forget_pending_mutations). Ids not queued are no error; an empty list runs
// no SQL. Announcing the change is the caller's.
StoreResult<void> forget_pending_mutations(Connection& connection, std::string_view company_id,
                                           const std::vector<std::string>& ids);

// Deletes the queued changes of the records and answers how many went; for
// app_users also the changes of the same ids in users and the memberships
// changes whose payload names the user. Deletes made before a failure stay.
StoreResult<std::int64_t> forget_record_mutations(Connection& connection, std::string_view company_id,
                                                  std::string_view table, const std::vector<std::string>& record_ids);

// Queued changes of the undeliverable tables of the store's company.
StoreResult<std::int64_t> count_undeliverable_mutations(Store& store);
// Deletes them table by table and marks pending_mutations changed when any
// went; answers how many.
StoreResult<std::int64_t> delete_undeliverable_mutations(Store& store);

// "mutation-" + epoch milliseconds in base 36 + "-" + a random 32-bit number
// in base 36.
std::string new_mutation_id();
// Lower-case base-36 digits of the number ("0" for zero).
std::string base36_text(std::uint64_t value);

}  // namespace tovra::store
