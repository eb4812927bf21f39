#pragma once
// Placeholder until the store lands: opens a workspace database file.
#include <string>

namespace tovra::store {
bool open_database_file(const std::string& path, std::string& error);
}
