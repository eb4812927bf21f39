#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tovra on the default workspace
# folder (or $TOVRA_WORKSPACE_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
TOVRA_CMAKE_ARGS="${TOVRA_CMAKE_ARGS:-}" "$root/scripts/build.sh" --target tovra_app tovra_bridge app tovra_update
exec "${TOVRA_BUILD_DIR:-$root/build}/out/tovra_app" "$@"
