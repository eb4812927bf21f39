#pragma once
// The result type of core functions behind the bridge: a value, or an error
// that the bridge answers with an error frame.

#include "core/store/error.h"

namespace tovra::bridge {

using tovra::Error;
template <class T>
using Result = tovra::Result<T>;

}  // namespace tovra::bridge
