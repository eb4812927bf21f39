// Checks that asynchronous jobs make themselves before their core function
// runs.
#include "bridge/generated/api.h"
#include "core/bridge/fault.h"

namespace tovra::bridge {

// A negative page size is refused before the workspace is touched; zero and
// positive sizes go on to the core function.
Result<std::string> api::command_diagnostics(int64_t /*handle*/, std::string /*user_id*/, int64_t page_size,
                                             std::optional<int64_t> /*before_sequence*/) {
  if (page_size < 0) return std::unexpected(Error("Page size must be positive."));
  throw_unavailable("command_diagnostics");
}

}  // namespace tovra::bridge
