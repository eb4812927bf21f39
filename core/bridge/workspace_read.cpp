#include "core/bridge/workspace_read.h"

namespace tovra::bridge::detail {

Error ReaderSession::closed_error() { return Error(std::string(kWorkspaceClosedText)); }

Result<ReaderSession> ReaderSession::begin(std::shared_ptr<store::ReaderPool> readers,
                                           std::map<std::string, std::uint64_t> change_counts) {
  auto lease = readers->lease();
  if (!lease) {
    if (readers->closed()) return std::unexpected(closed_error());
    return std::unexpected(Error(lease.error()));
  }
  lease->store().table_change_counts() = std::move(change_counts);
  auto snapshot = store::Transaction::begin(lease->store().connection());
  if (!snapshot) {
    if (readers->closed()) return std::unexpected(closed_error());
    return std::unexpected(Error(snapshot.error()));
  }
  return ReaderSession(std::move(readers), std::move(*lease), std::move(*snapshot));
}

}  // namespace tovra::bridge::detail
