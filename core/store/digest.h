#pragma once
// Message digests of byte strings.

#include <string>
#include <string_view>

namespace tovra::store {

// Lower-case hexadecimal SHA-256 of the bytes.
std::string sha256_hex(std::string_view bytes);

}  // namespace tovra::store
