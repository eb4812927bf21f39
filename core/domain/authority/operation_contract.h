#pragma once
// The back-office operations whose receipts travel in
// backoffice_operation_receipts, and the operation family of each.
#include <optional>
#include <string_view>

namespace tovra::store {

// The family ("stock" or "settlement") of a back-office operation; none for
// an operation that is not listed or that only the cloud authors (no family).
// Names match exactly, byte for byte.
std::optional<std::string_view> backoffice_operation_kind(std::string_view operation);

}  // namespace tovra::store
