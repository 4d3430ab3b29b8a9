#!/usr/bin/env bash
# The app host's peak resident size per scenario: the demo user's day as scripts/run.sh plays it
# (the API double on loopback, the demo, then each scenario in turn on the same data folder),
# each host run under /usr/bin/time, its maximum resident size printed in MiB. Builds nothing:
# run it on a build that has programs/zestrel and programs/api-double.
#
#   bench/host_memory.sh [BUILD_DIR] [SCENARIO ...]
#
# With scenarios named, the demo and those run; the game map's scenario counts on the state the
# whole day before it leaves (its skin list scrolled to 杭州), so measure it with no names. The
# day's screenshots go to $ZESTREL_SCREENS_DIR (a temporary folder by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
scenarios=("$@")
if [ ${#scenarios[@]} -eq 0 ]; then
  scenarios=(first-start later-start home-day photo-day photo-picker beautify-day skins-day pushes-and-links
             run-day game-map)
fi
work="$(mktemp -d)"
data="$work/data"
screens="${ZESTREL_SCREENS_DIR:-$work/screens}"
# shellcheck source=scripts/api-double.sh
. "$root/scripts/api-double.sh"
double=""
trap '[ -z "$double" ] || kill "$double" 2>/dev/null || true; rm -rf "$work"' EXIT
start_demo_double "$build" "$work/double.log" --run-seconds 3600 || exit 1

peak() {  # NAME ARGS...: runs the host, prints its peak resident size
  local name="$1"
  shift
  /usr/bin/time -f "%M" -o "$work/rss" "$build/programs/zestrel/zestrel" --data-dir "$data" --server "$url" "$@" \
    >"$work/host.log" 2>&1 || { echo "$name: the host failed" >&2; tail -5 "$work/host.log" >&2; }
  tail -1 "$work/rss" | awk -v n="$name" '{ printf "%-18s %7.1f MiB\n", n, $1 / 1024 }'
}

peak demo --demo
for scenario in "${scenarios[@]}"; do
  extra=()
  [ "$scenario" = run-day ] && extra=(--location-track "$root/resources/tracks/sample_run.gpx" --track-rate 4)
  peak "$scenario" "${extra[@]}" --scenario "$root/programs/zestrel/scenarios/$scenario.txt" --out "$screens"
done
