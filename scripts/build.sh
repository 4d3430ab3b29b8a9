#!/usr/bin/env bash
# Configures and builds into build/ (or $ZESTREL_BUILD_DIR), with $ZESTREL_BUILD_JOBS parallel
# jobs (all cores by default). Extra arguments go to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZESTREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZESTREL_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build" -j "${ZESTREL_BUILD_JOBS:-$(nproc)}"
