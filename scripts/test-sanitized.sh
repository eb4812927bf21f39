#!/usr/bin/env bash
# Builds the core, the bridge and the updater with AddressSanitizer and UBSan
# into build-asan/ (or $TOVRA_ASAN_BUILD_DIR) and runs their tests there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRA_ASAN_BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
TOVRA_BUILD_DIR=$build \
TOVRA_CMAKE_ARGS="-DTOVRA_SANITIZE=ON -DTOVRA_BUILD_APP=OFF -DTOVRA_BUILD_BENCH=OFF" \
  "$root/scripts/build.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 1200
