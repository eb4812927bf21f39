#pragma once
// One trigger of the workspace schema as the store writes it. The code that
// creates a trigger builds it from one of these, and the open's check of a
// workspace file (workspace_file.h) compares the triggers a file holds with
// the same definitions, so the two cannot drift apart.

#include <string>

namespace tovra::store {

struct TriggerDefinition {
  std::string name;  // unquoted
  std::string body;  // from the timing word to the final END
};

// The statement that creates the trigger when it is missing.
inline std::string create_trigger_sql(const TriggerDefinition& trigger) {
  return "CREATE TRIGGER IF NOT EXISTS " + trigger.name + " " + trigger.body;
}

// The text SQLite keeps in sqlite_master for a trigger made by
// create_trigger_sql: the same statement without "IF NOT EXISTS".
inline std::string stored_trigger_sql(const TriggerDefinition& trigger) {
  return "CREATE TRIGGER " + trigger.name + " " + trigger.body;
}

}  // namespace tovra::store
