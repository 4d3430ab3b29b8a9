#!/usr/bin/env bash
# The app in a desktop window with the demo world behind it: starts the API double on loopback
# (the demo user and 45 days of history, as the run command has them; it serves the product's web
# pages too), signs the demo user in on a
# data folder of its own (build/window-data, or $ZESTREL_DATA_DIR; emptied at each start, as the
# API double starts its world afresh), and opens the app in a window. Closing the window stops
# the app and the API double. Builds first unless ZESTREL_SKIP_BUILD=1.
#
#   scripts/window.sh [zestrel options...]     e.g. --window-scale 1, --location-track FILE.gpx
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "window.sh: no desktop here (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 2
fi
if [ "${ZESTREL_SKIP_BUILD:-0}" != "1" ]; then
  bash "$root/scripts/build.sh" >/dev/null
fi
build="${ZESTREL_BUILD_DIR:-$root/build}"
data="${ZESTREL_DATA_DIR:-$root/build/window-data}"
# The API double keeps its data in memory: a folder kept from the last run would hold that run's
# check-ins, and the demo step below would add today's again.
rm -rf "$data"
mkdir -p "$data"
# shellcheck source=scripts/api-double.sh
. "$root/scripts/api-double.sh"
double=""
trap '[ -z "$double" ] || kill "$double" 2>/dev/null || true' EXIT
start_demo_double "$build" "$build/window-api-double.log" || exit 1
# The demo user's steps today, the same for both processes: the window shows what the demo sent.
steps=$demo_steps
# Signs the demo user in and synchronises the history, headless and quiet.
"$build/programs/zestrel/zestrel" --no-window --data-dir "$data" --demo --server "$url" --steps "$steps" \
  >"$build/window-demo.log" 2>&1
exec_status=0
"$build/programs/zestrel/zestrel" --window --data-dir "$data" --server "$url" --web-server "$url" --steps "$steps" "$@" \
  >"$build/window-app.log" 2>&1 ||
  exec_status=$?
[ "$exec_status" = 0 ] || echo "window.sh: the app ended with status $exec_status; its log is $build/window-app.log" >&2
exit "$exec_status"
