#!/usr/bin/env bash
# The host started as a newcomer starts it, from a folder of their own with a relative --data-dir:
# the demo user signed in, a first start, and the game map opened from the home screen. The map
# must find the game's state files in that folder.
#
#   RelativeDataDirTest.sh ROOT BUILD_DIR WORK_DIR
set -uo pipefail
root=$1
build=$2
work=$3
fail() {
  echo "FAILED: $*"
  [ -f "$work/map.log" ] && tail -n 20 "$work/map.log"
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
# shellcheck source=../../scripts/api-double.sh
. "$root/scripts/api-double.sh"
double=""
trap '[ -z "$double" ] || kill "$double" 2>/dev/null || true' EXIT
start_demo_double "$build" "$work/api-double.log" --run-seconds 900 || fail "the API double did not start"
zestrel="$build/programs/zestrel/zestrel"
"$zestrel" --no-window --data-dir data --demo --server "$url" --steps "$demo_steps" >demo.log 2>&1 ||
  fail "the demo sign-in failed"
"$zestrel" --no-window --data-dir data --server "$url" --steps "$demo_steps" \
  --scenario "$root/programs/zestrel/scenarios/first-start.txt" --out shots >first-start.log 2>&1 ||
  fail "the first start failed"
# The check-in guide covers the home screen until GO is tapped; its menu closes with a tap beside.
cat >map.txt <<'STEPS'
wait 1.5
tap "GO"
wait 1
tap 187 150
wait 1
tap 333 624
wait 3
screenshot map.png
STEPS
# At the debug level the log holds the engine's lines, which tell that it started and found its files.
ZESTREL_LOG_LEVEL=debug "$zestrel" --no-window --data-dir data --server "$url" --steps "$demo_steps" --scenario map.txt --out shots >map.log 2>&1 ||
  fail "the map scenario failed"
[ -f data/*/game_map_info ] || [ -n "$(find data -name game_map_info -print -quit)" ] || fail "no game_map_info under the relative data folder"
if grep -q "No file found at game_map_info" map.log; then fail "the map did not find game_map_info"; fi
grep -qF "gl.version" map.log || fail "the engine did not start"
[ -s shots/map.png ] || fail "no screenshot of the map"
echo "passed"
