#!/usr/bin/env bash
# Installs what the build needs, builds, and runs the app host's main job: the host against the
# API double, which this script starts on loopback and stops again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${ZESTREL_SKIP_DEPS:-0}" != "1" ]; then
  bash "$root/scripts/install-deps.sh"
fi
# The test suite runs this script on the build it has just made (ZESTREL_SKIP_BUILD=1).
if [ "${ZESTREL_SKIP_BUILD:-0}" != "1" ]; then
  bash "$root/scripts/build.sh"
fi
build="${ZESTREL_BUILD_DIR:-$root/build}"
data="${ZESTREL_DATA_DIR:-$root/build/demo-data}"
# The API double keeps its data in memory, so each run starts the demo user afresh too.
rm -rf "$data"

log="$(mktemp)"
# The script stops the double when it ends; its own time limit only ends one left behind, and is
# far above the day's length (some 3 minutes here, 6 under the sanitizers on a loaded machine).
"$build/programs/api-double/api-double" --token demo-token=demo01 --seed-days 45 --reached-city 12=杭州@-300 --game-energy 800 --game-friends 6:4 --run-seconds 3600 >"$log" 2>&1 &
double=$!
trap 'kill "$double" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 1 50); do
  grep -q "listening on" "$log" && break
  sleep 0.1
done
url=$(sed -n 's/^api-double listening on \(.*\)$/\1/p' "$log")
if [ -z "$url" ]; then
  echo "the API double did not start:" >&2
  cat "$log" >&2
  exit 1
fi
echo "API double at $url"
"$build/programs/zestrel/zestrel" --data-dir "$data" --demo --server "$url" "$@"

# Then the demo user starts the app as the device does, through the real screens: a first start
# (launch view, introduction pages, home screen) and a later one. The screenshots go to one folder.
screens="${ZESTREL_SCREENS_DIR:-$root/build/screens}"
rm -rf "$screens"
for scenario in first-start later-start home-day photo-day photo-picker beautify-day skins-day pushes-and-links; do
  "$build/programs/zestrel/zestrel" --data-dir "$data" --server "$url" \
    --scenario "$root/programs/zestrel/scenarios/$scenario.txt" --out "$screens"
done
# Beside the demo user, one brand-new user on a new device: an empty data folder, the login
# screen at once, a registration by taps against the API double, the profile, the home screen.
newdata="${ZESTREL_NEW_USER_DATA_DIR:-$root/build/new-user-data}"
rm -rf "$newdata"
"$build/programs/zestrel/zestrel" --data-dir "$newdata" --server "$url" \
  --scenario "$root/programs/zestrel/scenarios/new-user.txt" --out "$screens"
# A short run through the run screens, the recorded track replayed as the device's location.
"$build/programs/zestrel/zestrel" --data-dir "$data" --server "$url" \
  --location-track "$root/resources/tracks/sample_run.gpx" --track-rate 4 \
  --scenario "$root/programs/zestrel/scenarios/run-day.txt" --out "$screens"
# The day ends on the game map: the card of a city reached shared, the map drawn by the engine
# inside the app with the companions and the HUD, the friend alert and the companion picker, the
# map panned, flicked and pinched, left and opened again, and the day's energy moving the mascot on
# to the next city.
"$build/programs/zestrel/zestrel" --data-dir "$data" --server "$url" \
  --scenario "$root/programs/zestrel/scenarios/game-map.txt" --out "$screens"
