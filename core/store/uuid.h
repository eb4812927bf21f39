#pragma once
// Random (version 4) UUIDs from OpenSSL's generator, lower-case hex with hyphens.

#include <string>
#include <string_view>

namespace tovra::store {

std::string uuid_v4();

// True for a UUID in simple (32 hex digits), hyphenated, braced or urn:uuid
// form, in either case.
bool is_uuid_text(std::string_view text);

}  // namespace tovra::store
