#pragma once
// List instances: a list screen numbers its requests (the "token") within its
// instance; the registry keeps the newest token seen per (store handle,
// instance), so requests queued behind a slow query that a newer one has
// overtaken are answered "stale" without touching the database.
//
// The registry is the only list state shared between threads: bridge worker
// threads record tokens, the workspace thread tests them. Its mutex is held
// for one map operation at a time, never while a query runs.
//
// Instances live only as long as their workspace: a handle takes names while
// a workspace is open under it (an OpenListHandle lives), and its names are
// dropped when the workspace closes; a name for any other handle is refused.

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/store/list_query/fragment.h"

namespace tovra::store {
class Store;
}

namespace tovra::store::list_query {

class ListInstanceRegistry {
 public:
  // Keeps the larger of the stored token and `token` (a new entry starts at
  // 0). False, recording nothing, when no workspace is open under the handle.
  bool record(std::uint64_t handle, std::string_view instance, std::uint64_t token);
  // True when the entry exists and its newest token is greater than `token`.
  bool is_stale(std::uint64_t handle, std::string_view instance, std::uint64_t token) const;
  void forget(std::uint64_t handle, std::string_view instance);

  // A workspace opened / closed under the handle. Opens are counted, so that
  // registries of their own (in tests) may use the same handle; the last
  // close drops every name of the handle.
  void open_handle(std::uint64_t handle);
  void close_handle(std::uint64_t handle);
  // The names held for the handle.
  std::size_t instance_count(std::uint64_t handle) const;

 private:
  using Names = std::map<std::pair<std::uint64_t, std::string>, std::uint64_t, std::less<>>;
  // The entries of the handle's names; the mutex is held.
  std::pair<Names::const_iterator, Names::const_iterator> names_of(std::uint64_t handle) const;

  mutable std::mutex mutex_;
  std::map<std::uint64_t, std::size_t> open_;  // open workspaces by handle
  Names newest_;
};

// The process-wide registry.
ListInstanceRegistry& list_instance_registry();

// The process-wide registry opens the handle for as long as this lives: the
// workspace registry keeps one with each open workspace.
class OpenListHandle {
 public:
  explicit OpenListHandle(std::uint64_t handle);
  ~OpenListHandle();
  OpenListHandle(OpenListHandle&& other) noexcept;
  OpenListHandle& operator=(OpenListHandle&& other) noexcept;
  OpenListHandle(const OpenListHandle&) = delete;
  OpenListHandle& operator=(const OpenListHandle&) = delete;

 private:
  std::optional<std::uint64_t> handle_;
};

// What every call answers for a handle under which no workspace is open:
// "workspace <handle> is not open".
std::string workspace_not_open_text(std::int64_t handle);

bool list_token_is_stale(std::uint64_t handle, std::string_view instance, std::uint64_t token);
void forget_list_instance(std::uint64_t handle, std::string_view instance);

// A parsed list request with its instance and token (both usable only when
// the instance is text and the token a non-negative 64-bit integer).
struct ListRequest {
  nlohmann::json request;
  std::optional<std::pair<std::string, std::uint64_t>> instance_token;
};

// The bridge side of query_list, before the hand-over to the workspace thread:
// parses the request text (an invalid text fails with the JSON reader's
// message, recording nothing) and records the token of its instance; an
// instance under a handle with no open workspace fails with
// workspace_not_open_text.
ListOutcome<ListRequest> accept_list_request(std::uint64_t handle, std::string_view request_text);

// The workspace side: answers {"stale":true,"token":n} at once when a newer
// token of the same instance has been recorded, otherwise runs the query and
// answers its result as compact JSON text.
ListOutcome<std::string> answer_list_request(Store& store, std::uint64_t handle, const ListRequest& request);

}  // namespace tovra::store::list_query
