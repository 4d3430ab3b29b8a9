#!/usr/bin/env bash
# The app in a desktop window with the demo world behind it: starts the API double on loopback
# (the demo user and 45 days of history, as the run command has them; it serves the product's web
# pages too), signs the demo user in on a
# data folder of its own (build/window-data, or $ZESTREL_DATA_DIR; emptied at each start, as the
# API double starts its world afresh), and opens the app in a window. Closing the window stops
# the app and the API double. Builds first unless ZESTREL_SKIP_BUILD=1. The terminal shows a line
# for each step naming its log (build/window-*.log), then what the app shows when run alone: the
# host's own status lines and the app's warnings and errors (ZESTREL_LOG_LEVEL=debug: more).
#
#   scripts/window.sh [zestrel options...]     e.g. --window-scale 1, --location-track FILE.gpx
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "window.sh: no desktop here (neither DISPLAY nor WAYLAND_DISPLAY is set); scripts/run.sh plays" \
    "the demo day headless" >&2
  exit 2
fi
build="${ZESTREL_BUILD_DIR:-$root/build}"
data="${ZESTREL_DATA_DIR:-$root/build/window-data}"
mkdir -p "$build"
# Says which step failed and shows the end of its log, which holds the whole of it.
failed() {
  echo "window.sh: $1 failed; the end of its log $2:" >&2
  tail -n 20 "$2" | sed 's/^/  | /' >&2
  exit 1
}
if [ "${ZESTREL_SKIP_BUILD:-0}" != "1" ]; then
  echo "window.sh: building $build (log: $build/window-build.log; ZESTREL_SKIP_BUILD=1 skips this)"
  bash "$root/scripts/build.sh" >"$build/window-build.log" 2>&1 || failed "the build" "$build/window-build.log"
fi
# The API double keeps its data in memory: a folder kept from the last run would hold that run's
# check-ins, and the demo step below would add today's again.
rm -rf "$data"
mkdir -p "$data"
# shellcheck source=scripts/api-double.sh
. "$root/scripts/api-double.sh"
double=""
trap '[ -z "$double" ] || kill "$double" 2>/dev/null || true' EXIT
start_demo_double "$build" "$build/window-api-double.log" || exit 1
echo "window.sh: the demo world's API double listens on $url (log: $build/window-api-double.log)"
# The demo user's steps today, the same for both processes: the window shows what the demo sent.
steps=$demo_steps
# Signs the demo user in and synchronises the history, headless and quiet.
"$build/programs/zestrel/zestrel" --no-window --data-dir "$data" --demo --server "$url" --steps "$steps" \
  >"$build/window-demo.log" 2>&1 || failed "signing the demo user in" "$build/window-demo.log"
echo "window.sh: the demo user is signed in, the history synchronised (log: $build/window-demo.log)"
# The host's own status lines and the app's warnings and errors on the terminal, as when it is run
# alone, and in the app's log too. tee ignores Ctrl+C, so that the app's last lines still reach
# both after the app has handled it.
set +e
"$build/programs/zestrel/zestrel" --window --data-dir "$data" --server "$url" --web-server "$url" --steps "$steps" "$@" \
  2>&1 | (trap '' INT; exec tee "$build/window-app.log")
exec_status=${PIPESTATUS[0]}
set -e
if [ "$exec_status" = 0 ]; then
  echo "window.sh: the app's log is $build/window-app.log"
else
  echo "window.sh: the app ended with status $exec_status; its log is $build/window-app.log" >&2
fi
exit "$exec_status"
