#!/usr/bin/env bash
# Configures and builds into build/ (or $TOVRA_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRA_BUILD_DIR:-$root/build}
# Let ccache share its cache between checkouts in different folders.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Test discovery runs the Qt test programs at build time: draw offscreen there too.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${TOVRA_CMAKE_ARGS:-}
fi
cmake --build "$build" "$@"
