#include "core/store/store.h"

#include <sqlite3.h>

namespace tovra::store {
bool open_database_file(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}
}  // namespace tovra::store
