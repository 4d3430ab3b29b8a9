#!/usr/bin/env bash
# Installs what the build needs, builds the app host and runs its main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${ZESTREL_SKIP_DEPS:-0}" != "1" ]; then
  bash "$root/scripts/install-deps.sh"
fi
bash "$root/scripts/build.sh"
build="${ZESTREL_BUILD_DIR:-$root/build}"
exec "$build/programs/zestrel/zestrel" --demo "$@"
