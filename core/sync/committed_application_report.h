#pragma once
// The committed download report of this installation: its own hub report of
// the current incarnation that the cloud has acknowledged. Freeze proofs,
// enrollment proofs and releases rest on it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// None when there is no acknowledged hub report of the device's current
// incarnation; "Stored application report is unreadable." for a body that is
// not JSON; "A valid device identity is required." for a device id that is
// not 1 to 200 bytes.
StoreResult<std::optional<nlohmann::json>> load_application_report(Store& store, std::string_view device_id);

}  // namespace tovra::store
