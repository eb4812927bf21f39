// The C entry points of libtovra_bridge. The dispatchers join them as the
// bridge grows; until then the library answers only its content hash.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) uint64_t bridge_content_hash() noexcept {
  return 0;
}
