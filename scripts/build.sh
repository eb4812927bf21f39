#!/usr/bin/env bash
# Configures and builds into build/ (or $TOVRA_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRA_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${TOVRA_CMAKE_ARGS:-}
fi
cmake --build "$build" "$@"
