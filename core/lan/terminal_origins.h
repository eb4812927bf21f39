#pragma once
// Terminals and terminal origins: the registered terminals of a workspace
// (workspace_terminals), the recorded origin of each till sale
// (sync_sale_origins), the terminal that stands for each local scope
// (local_terminal_assignments) and whether the workspace supports local
// terminals at all (local_terminal_capability).
//
// Terminal facts are JSON objects stored as canonical JSON text. Once stored,
// their identity members never change; a few members are set once and then
// kept. Every operation acts for the store's company and opens no savepoint of
// its own: a caller that must keep several writes together holds one. A
// refusal leaves the tables as they were.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

inline constexpr std::string_view kWorkspaceTerminals = "workspace_terminals";
inline constexpr std::string_view kSyncSaleOrigins = "sync_sale_origins";

// Creates the four terminal tables when missing.
SqliteResult<void> ensure_terminal_schema(Connection& connection);

// Whether the workspace supports local terminals. Any failure (no table, no
// row, an unreadable value) answers false; creates nothing.
bool local_terminal_supported(Store& store);
StoreResult<void> set_local_terminal_supported(Store& store, bool supported);

// Every fact of `table` (one of the two fact tables) of the company, by id.
StoreResult<std::vector<nlohmann::json>> read_terminal_facts(Store& store, std::string_view table);
// One fact by id, creating the tables first.
StoreResult<std::optional<nlohmann::json>> load_terminal_fact(Store& store, std::string_view table,
                                                              std::string_view id);
// One fact by id, without creating the tables (they must exist).
StoreResult<std::optional<nlohmann::json>> read_terminal_fact(Connection& connection,
                                                              std::string_view company_id,
                                                              std::string_view table, std::string_view id);

// Validates one terminal or sale-origin fact and upserts it; an equal repeat
// changes nothing. Snake-case members are accepted and stored in camel case.
// Refusals: "Invalid terminal fact table", "TERMINAL_REGISTRATION_INVALID",
// "TERMINAL_FACT_INVALID", "TERMINAL_COMPANY_MISMATCH",
// "TERMINAL_FACT_IMMUTABLE" and those of resolve_terminal_origin.
StoreResult<void> apply_terminal_origin_facts(Store& store, std::string_view table,
                                              const nlohmann::json& fact);

// The terminal record assigned to the scope "<kind>/<id>", or none.
StoreResult<std::optional<nlohmann::json>> local_terminal_assignment(Store& store,
                                                                     std::string_view scope_kind,
                                                                     std::string_view scope_id);
StoreResult<std::optional<nlohmann::json>> peer_terminal_assignment(Store& store, std::string_view peer_id);

// Registers a terminal of this workspace (no device) and answers its record.
StoreResult<nlohmann::json> register_workspace_terminal(Store& store, std::string_view authority_hub_id,
                                                        std::string_view scope_id, std::string_view name,
                                                        std::string_view kind);

// Checks a terminal origin against the registered terminal and answers that
// terminal's record; writes nothing. Refusals: "TERMINAL_ORIGIN_INVALID",
// "TERMINAL_REGISTRATION_REQUIRED", "TERMINAL_ASSIGNMENT_MISMATCH".
StoreResult<nlohmann::json> resolve_terminal_origin(Store& store, const nlohmann::json& origin);

// The terminal origin of a sale origin (its terminal, registration and
// origin hub); a missing member becomes null.
nlohmann::json sale_origin_terminal_origin(const nlohmann::json& sale_origin);

}  // namespace tovra::store
