#pragma once
// The queue of changes waiting for upload (the business table
// pending_mutations).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/sqlite.h"

namespace tovra::store {

struct PendingMutation {
  std::string id;
  std::string table;
  std::string operation;  // "insert", "update" or "delete"
  std::string record_id;
  std::optional<nlohmann::json> payload;  // none: no payload (NULL)
  std::string created_at;
};

// Queues the change, or rewrites the queued change with the same id; a
// rewritten change keeps its place (its first sequence number).
SqliteResult<void> upsert_pending_mutation(Connection& connection, std::string_view company_id,
                                           const PendingMutation& mutation);

}  // namespace tovra::store
