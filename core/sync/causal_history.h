#pragma once
// The per-field causal history: recording one operation node of a causally
// synchronised field in sync_causal_nodes (causal_sync.h owns the table).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

inline constexpr std::string_view kCausalIdentityReused = "causal operation identity reused with different content";

// One edit of one field: its operation id, who made it, its parent
// operations and the value it sets.
struct CausalNode {
  std::string operation_id;
  std::string actor;
  std::vector<std::string> parents;
  nlohmann::json value;
};

// Inserts the node of (table, record, field, operation id) for the store's
// company. When that node is stored already, its parents and value must be
// equal (else kCausalIdentityReused); an accepted repeat marks the stored node
// accepted with the new actor and clears its error. `origin` "hub" marks the
// node as held by the local network hub.
StoreResult<void> record_causal_node(Store& store, std::string_view table, std::string_view record_id,
                                     std::string_view field, const CausalNode& node,
                                     const std::optional<std::string>& command_id, bool accepted,
                                     std::string_view origin);

}  // namespace tovra::store
