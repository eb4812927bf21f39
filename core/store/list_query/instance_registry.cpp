#include "core/store/list_query/instance_registry.h"

#include <fmt/format.h>

#include <iterator>
#include <limits>
#include <utility>

#include "core/store/json_text.h"
#include "core/store/list_query/execute.h"
#include "core/store/store.h"

namespace tovra::store::list_query {

bool ListInstanceRegistry::record(std::uint64_t handle, std::string_view instance, std::uint64_t token) {
  std::lock_guard lock(mutex_);
  if (!open_.contains(handle)) return false;
  auto [it, inserted] = newest_.try_emplace({handle, std::string(instance)}, 0);
  if (token > it->second) it->second = token;
  return true;
}

bool ListInstanceRegistry::is_stale(std::uint64_t handle, std::string_view instance, std::uint64_t token) const {
  std::lock_guard lock(mutex_);
  auto it = newest_.find(std::pair<std::uint64_t, std::string>{handle, std::string(instance)});
  return it != newest_.end() && it->second > token;
}

void ListInstanceRegistry::forget(std::uint64_t handle, std::string_view instance) {
  std::lock_guard lock(mutex_);
  newest_.erase(std::pair<std::uint64_t, std::string>{handle, std::string(instance)});
}

auto ListInstanceRegistry::names_of(std::uint64_t handle) const
    -> std::pair<Names::const_iterator, Names::const_iterator> {
  auto first = newest_.lower_bound(std::pair<std::uint64_t, std::string>{handle, std::string()});
  auto last = handle == std::numeric_limits<std::uint64_t>::max()
                  ? newest_.end()
                  : newest_.lower_bound(std::pair<std::uint64_t, std::string>{handle + 1, std::string()});
  return {first, last};
}

void ListInstanceRegistry::open_handle(std::uint64_t handle) {
  std::lock_guard lock(mutex_);
  ++open_[handle];
}

void ListInstanceRegistry::close_handle(std::uint64_t handle) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(handle);
  if (it == open_.end() || --it->second > 0) return;
  open_.erase(it);
  auto [first, last] = names_of(handle);
  newest_.erase(first, last);
}

std::size_t ListInstanceRegistry::instance_count(std::uint64_t handle) const {
  std::lock_guard lock(mutex_);
  auto [first, last] = names_of(handle);
  return static_cast<std::size_t>(std::distance(first, last));
}

OpenListHandle::OpenListHandle(std::uint64_t handle) : handle_(handle) {
  list_instance_registry().open_handle(handle);
}

OpenListHandle::~OpenListHandle() {
  if (handle_) list_instance_registry().close_handle(*handle_);
}

OpenListHandle::OpenListHandle(OpenListHandle&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

OpenListHandle& OpenListHandle::operator=(OpenListHandle&& other) noexcept {
  if (this != &other) {
    if (handle_) list_instance_registry().close_handle(*handle_);
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

std::string workspace_not_open_text(std::int64_t handle) {
  return fmt::format("workspace {} is not open", handle);
}

ListInstanceRegistry& list_instance_registry() {
  // Never destroyed: a workspace may still close (and drop its names) while
  // the process exits.
  static ListInstanceRegistry* registry = new ListInstanceRegistry();
  return *registry;
}

bool list_token_is_stale(std::uint64_t handle, std::string_view instance, std::uint64_t token) {
  return list_instance_registry().is_stale(handle, instance, token);
}

void forget_list_instance(std::uint64_t handle, std::string_view instance) {
  list_instance_registry().forget(handle, instance);
}

ListOutcome<ListRequest> accept_list_request(std::uint64_t handle, std::string_view request_text) {
  JsonParseResult parsed = parse_json_limited(request_text);
  if (!parsed.ok()) return std::unexpected(parsed.error);
  ListRequest out;
  out.request = std::move(parsed.value);
  const nlohmann::json& r = out.request;
  if (r.is_object()) {
    auto instance = r.find("instance");
    auto token = r.find("token");
    if (instance != r.end() && instance->is_string() && token != r.end() &&
        (token->is_number_unsigned() || (token->is_number_integer() && token->get<std::int64_t>() >= 0))) {
      out.instance_token.emplace(instance->get<std::string>(), token->get<std::uint64_t>());
    }
  }
  if (out.instance_token &&
      !list_instance_registry().record(handle, out.instance_token->first, out.instance_token->second)) {
    return std::unexpected(workspace_not_open_text(static_cast<std::int64_t>(handle)));
  }
  return out;
}

ListOutcome<std::string> answer_list_request(Store& store, std::uint64_t handle, const ListRequest& request) {
  if (request.instance_token &&
      list_token_is_stale(handle, request.instance_token->first, request.instance_token->second)) {
    nlohmann::json stale = nlohmann::json::object();
    stale["stale"] = true;
    stale["token"] = request.instance_token->second;
    return stale.dump();
  }
  nlohmann::json result = LQ_TRY(run_list_query(store, request.request));
  return result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tovra::store::list_query
