/* A stand-in for libtovra_bridge built from another bridge definition: it
 * answers a content hash no real build has, and nothing else. */
#include "include/tovra_bridge.h"

TOVRA_BRIDGE_API int32_t bridge_content_hash(void) { return 0x7e57ab1e; }
