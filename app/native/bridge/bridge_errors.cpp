#include "app/native/bridge/bridge_errors.h"

#include <utility>

namespace tovra::app::native {

BridgeException::BridgeException(std::string message)
    : std::runtime_error("BridgeException(" + message + ")"), message_(std::move(message)) {}

BridgePanicException::BridgePanicException(std::string message)
    : std::runtime_error("BridgePanicException(" + message + ")"), message_(std::move(message)) {}

}  // namespace tovra::app::native
