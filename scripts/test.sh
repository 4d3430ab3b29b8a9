#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
start=$(date +%s)
if [ "${ZESTREL_SKIP_DEPS:-0}" != "1" ]; then
  bash "$root/scripts/install-deps.sh"
fi
bash "$root/scripts/build.sh" "$@"
build="${ZESTREL_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
echo "test command took $(( $(date +%s) - start )) s"
