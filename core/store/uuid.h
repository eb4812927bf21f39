#pragma once
// Random (version 4) UUIDs from OpenSSL's generator, lower-case hex with hyphens.

#include <string>

namespace tovra::store {

std::string uuid_v4();

}  // namespace tovra::store
