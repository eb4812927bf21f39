#pragma once
// What a file must be before store_open takes it for a workspace. Each check
// runs before the open writes anything, so a refused file is left exactly as
// it was; each refusal says what failed, on which file, and what to do.
//
// - The path is a plain file path: never empty (SQLite would make a private
//   temporary database whose saves vanish at close), never ":memory:", never
//   a "file:" URI (this SQLite build reads such names as URIs whatever the
//   open flags say, so their query options, such as nolock=1, would apply).
//   A workspace in memory comes only from store_open_in_memory.
// - The file and its folder can be written (SQLite's journal lives beside
//   the file), so a save cannot fail later for want of access.
// - A file at schema version 0 is empty: one holding tables of its own
//   belongs to another program and is not turned into a workspace.
// - Every trigger and view in the schema is one the store makes, with the
//   very text it makes it with: the triggers and views of a file run on every
//   save, so one from elsewhere could change or remove business data.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/schema_trigger.h"
#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

// Refuses a path that is not a plain file path.
StoreResult<void> require_workspace_path(std::string_view path);

// Refuses a workspace that SQLite could open only for reading, or whose
// folder cannot be written, naming the reason the system gives.
StoreResult<void> require_writable_workspace(const Connection& connection, const std::string& path);

// Refuses a database at schema version 0 whose schema is not empty.
StoreResult<void> require_empty_database(Connection& connection, const std::string& path);

// Refuses a database holding a view, or a trigger that is not one of
// system_triggers() with its exact text; the first such object (in schema
// order) is named.
StoreResult<void> require_known_schema_objects(Connection& connection, const std::string& path);

// Every trigger the store may create in a workspace: the search index's and
// the operation authority's.
const std::vector<TriggerDefinition>& system_triggers();

}  // namespace tovra::store
