#include "core/domain/authority/policy_proposals.h"

#include <fmt/format.h>

#include "core/store/store.h"

namespace tovra::store {
namespace {

constexpr std::string_view kColumns =
    "submission_key,author_id,origin,body_json,expected_version,created_at,attempts,last_attempt_at,last_"
    "error,"
    "publication_json";

std::string select_sql(std::string_view where) {
  std::string sql = "SELECT ";
  sql += kColumns;
  sql += " FROM native_policy_proposals WHERE ";
  sql += where;
  return sql;
}

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

SqliteError wrong_type(const Statement& row, int index) {
  return sqlite_error(SQLITE_MISMATCH,
                      fmt::format("Invalid column type {} at index: {}, name: {}",
                                  type_name(row.column_type(index)), index, row.column_name(index)));
}

SqliteResult<std::string> text_at(const Statement& row, int index) {
  if (row.column_type(index) != SQLITE_TEXT) return std::unexpected(wrong_type(row, index));
  return row.column_text(index);
}

SqliteResult<std::optional<std::string>> optional_text_at(const Statement& row, int index) {
  if (row.is_null(index)) return std::optional<std::string>{};
  return std::optional<std::string>(TOVRA_TRY(text_at(row, index)));
}

SqliteResult<std::int64_t> integer_at(const Statement& row, int index) {
  if (row.column_type(index) != SQLITE_INTEGER) return std::unexpected(wrong_type(row, index));
  return row.column_int64(index);
}

SqliteResult<std::optional<std::int64_t>> optional_integer_at(const Statement& row, int index) {
  if (row.is_null(index)) return std::optional<std::int64_t>{};
  return std::optional<std::int64_t>(TOVRA_TRY(integer_at(row, index)));
}

SqliteResult<PolicyProposalRow> read_row(const Statement& row) {
  PolicyProposalRow out;
  out.submission_key = TOVRA_TRY(text_at(row, 0));
  out.author_id = TOVRA_TRY(text_at(row, 1));
  out.origin = TOVRA_TRY(text_at(row, 2));
  out.body_json = TOVRA_TRY(text_at(row, 3));
  out.expected_version = TOVRA_TRY(integer_at(row, 4));
  out.created_at = TOVRA_TRY(integer_at(row, 5));
  out.attempts = TOVRA_TRY(integer_at(row, 6));
  out.last_attempt_at = TOVRA_TRY(optional_integer_at(row, 7));
  out.last_error = TOVRA_TRY(optional_text_at(row, 8));
  out.publication_json = TOVRA_TRY(optional_text_at(row, 9));
  return out;
}

// The first `limit` Unicode scalar values of UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      if (chars == limit) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

}  // namespace

SqliteResult<void> ensure_policy_proposal_table(Connection& connection) {
  return connection.exec(
      "CREATE TABLE IF NOT EXISTS native_policy_proposals(company_id TEXT NOT NULL,submission_key TEXT NOT "
      "NULL,"
      "author_id TEXT NOT NULL,origin TEXT NOT NULL,body_json TEXT NOT NULL,expected_version INTEGER NOT "
      "NULL,"
      "created_at INTEGER NOT NULL,attempts INTEGER NOT NULL DEFAULT 0,last_attempt_at INTEGER,last_error "
      "TEXT,"
      "publication_json TEXT,PRIMARY KEY(company_id,submission_key))");
}

StoreResult<std::optional<PolicyProposalRow>> load_native_policy_proposal(Store& store,
                                                                          std::string_view submission_key) {
  TOVRA_TRY(ensure_policy_proposal_table(store.connection()));
  auto statement = TOVRA_TRY(store.connection().cached(select_sql("company_id=?1 AND submission_key=?2")));
  statement.bind_all(store.company_id(), submission_key);
  if (!TOVRA_TRY(statement.step())) return std::optional<PolicyProposalRow>{};
  return std::optional<PolicyProposalRow>(TOVRA_TRY(read_row(statement)));
}

StoreResult<std::vector<PolicyProposalRow>> list_native_policy_proposals_by_author(
    Store& store, std::string_view author_id) {
  TOVRA_TRY(ensure_policy_proposal_table(store.connection()));
  auto statement = TOVRA_TRY(store.connection().cached(
      select_sql("company_id=?1 AND author_id=?2 ORDER BY created_at,submission_key")));
  statement.bind_all(store.company_id(), author_id);
  std::vector<PolicyProposalRow> rows;
  while (TOVRA_TRY(statement.step())) rows.push_back(TOVRA_TRY(read_row(statement)));
  return rows;
}

StoreResult<void> record_policy_proposal_error(Store& store, std::string_view submission_key,
                                               std::string_view error) {
  TOVRA_TRY(ensure_policy_proposal_table(store.connection()));
  TOVRA_TRY(store.connection().execute(
      "UPDATE native_policy_proposals SET last_error=?3 WHERE company_id=?1 AND submission_key=?2 AND "
      "publication_json IS NULL",
      {store.company_id(), std::string(submission_key),
       std::string(first_chars(error, kPolicyErrorMaxChars))}));
  return {};
}

StoreResult<void> require_no_policy_proposals(Store& store) {
  TOVRA_TRY(ensure_policy_proposal_table(store.connection()));
  const std::int64_t count = TOVRA_TRY(store.connection().query_int64(
      "SELECT count(*) FROM native_policy_proposals WHERE company_id=?1", {store.company_id()}));
  if (count > 0) return refuse("A workspace with cloud policy proposals cannot change company identity.");
  return {};
}

StoreResult<PolicyProposalRow> begin_native_policy_submission(Store& store, std::string_view submission_key,
                                                              std::string_view author_id,
                                                              std::string_view origin,
                                                              std::int64_t now_unix_millis) {
  return begin_policy_publication(store, submission_key, author_id, origin, now_unix_millis);
}

StoreResult<PolicyProposalRow> begin_policy_publication(Store& store, std::string_view submission_key,
                                                        std::string_view author_id, std::string_view origin,
                                                        std::int64_t now_unix_millis) {
  return store_in_savepoint(store, [&]() -> StoreResult<PolicyProposalRow> {
    auto proposal = TOVRA_TRY(load_native_policy_proposal(store, submission_key));
    if (!proposal) return refuse("Policy proposal is missing.");
    if (proposal->author_id != author_id || proposal->origin != origin) {
      return refuse("Sign in as the original policy author in the original workspace.");
    }
    if (proposal->publication_json) return refuse("This policy proposal is already published.");
    TOVRA_TRY(
        store.connection().execute("UPDATE native_policy_proposals SET attempts=CASE WHEN "
                                   "attempts<9223372036854775807 THEN attempts+1 ELSE "
                                   "attempts END,last_attempt_at=?3,last_error='Publication response not "
                                   "confirmed' WHERE company_id=?1 AND "
                                   "submission_key=?2",
                                   {store.company_id(), std::string(submission_key), now_unix_millis}));
    auto reloaded = TOVRA_TRY(load_native_policy_proposal(store, submission_key));
    if (!reloaded) return refuse("Policy proposal is missing.");
    return std::move(*reloaded);
  });
}

}  // namespace tovra::store
