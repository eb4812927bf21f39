#pragma once
// Proposals of approval-policy changes that an owner made in a workspace
// linked to the cloud, kept until the cloud's policy service confirms their
// publication. Rows are never deleted, so a workspace that holds a proposal
// can no longer change its company identity.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// One row of native_policy_proposals (without its company); times are Unix
// milliseconds.
struct PolicyProposalRow {
  std::string submission_key;
  std::string author_id;
  std::string origin;
  std::string body_json;
  std::int64_t expected_version = 0;
  std::int64_t created_at = 0;
  std::int64_t attempts = 0;
  std::optional<std::int64_t> last_attempt_at;
  std::optional<std::string> last_error;
  std::optional<std::string> publication_json;  // set once published

  bool operator==(const PolicyProposalRow&) const = default;
};

// Longest error text kept, in Unicode scalar values.
inline constexpr std::size_t kPolicyErrorMaxChars = 2000;

SqliteResult<void> ensure_policy_proposal_table(Connection& connection);

StoreResult<std::optional<PolicyProposalRow>> load_native_policy_proposal(Store& store,
                                                                          std::string_view submission_key);
// The author's proposals by creation time, then submission key.
StoreResult<std::vector<PolicyProposalRow>> list_native_policy_proposals_by_author(
    Store& store, std::string_view author_id);
// Records the error of a failed attempt (cut to its first 2000 characters).
// A published proposal or an unknown key is left as it is; still a success.
StoreResult<void> record_policy_proposal_error(Store& store, std::string_view submission_key,
                                               std::string_view error);
// Refuses with "A workspace with cloud policy proposals cannot change company
// identity." as soon as the company has a proposal, published or not.
StoreResult<void> require_no_policy_proposals(Store& store);

// Starts a publication attempt of the proposal (see begin_policy_publication).
StoreResult<PolicyProposalRow> begin_native_policy_submission(Store& store, std::string_view submission_key,
                                                              std::string_view author_id,
                                                              std::string_view origin,
                                                              std::int64_t now_unix_millis);

// In its own savepoint: loads the proposal ("Policy proposal is missing."),
// refuses another author or origin ("Sign in as the original policy author in
// the original workspace.") and a published proposal ("This policy proposal
// is already published."), then counts the attempt (capped at the largest
// 64-bit value), stamps its start and marks it "Publication response not
// confirmed" until it is finished; answers the updated row.
StoreResult<PolicyProposalRow> begin_policy_publication(Store& store, std::string_view submission_key,
                                                        std::string_view author_id, std::string_view origin,
                                                        std::int64_t now_unix_millis);

}  // namespace tovra::store
