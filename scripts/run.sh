#!/usr/bin/env bash
# Installs what the build needs, builds, and runs the app host's main job: the host against the
# API double, which this script starts on loopback and stops again.
#
# Each step's whole output goes to its log file (build/run-logs/NN-step.log); the terminal shows
# the app's log lines at ZESTREL_LOG_LEVEL and up (warn by default; verbose, debug, info, warn,
# error or off; "all" shows every line of every step, the engine's too), one line per step, and a
# summary with the screenshots' folder and their contact sheet (index.html there).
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
screens="${ZESTREL_SCREENS_DIR:-$root/build/screens}"
newdata="${ZESTREL_NEW_USER_DATA_DIR:-$root/build/new-user-data}"
logs="${ZESTREL_LOGS_DIR:-$root/build/run-logs}"
level="${ZESTREL_LOG_LEVEL:-warn}"
case "$level" in
  all|verbose|trace|debug|info|warn|warning|error|off) ;;
  *) echo "ZESTREL_LOG_LEVEL is one of all, verbose, debug, info, warn, error, off (not \"$level\")" >&2; exit 2 ;;
esac
# The API double keeps its data in memory, so each run starts the demo user afresh too.
rm -rf "$data" "$newdata" "$screens" "$logs"
mkdir -p "$screens" "$logs"
manifest="$logs/screenshots.tsv"
: >"$manifest"
zestrel="$build/programs/zestrel/zestrel"
# The API double is the demo world's product web server too (--web-server): its pages, the common
# questions among them, open in the app. Every process on the demo user's data folder is given the
# day's steps ($demo_steps of scripts/api-double.sh).
started=$SECONDS

# The app logs "2017-06-15 12:00:00.000 [warning] text", the engine's lines among them; anything
# else (the host's own lines) counts as debug output, but for a failed assertion or GL error that
# reached the terminal without the logger.
show_at_level() {
  awk -v level="$level" '
    BEGIN {
      split("trace debug info warning error critical", names, " ")
      for (i = 1; i <= 6; i++) rank[names[i]] = i
      min = level == "all" || level == "verbose" ? 1 : level == "debug" ? 2 : level == "info" ? 3 : \
            level == "error" ? 5 : level == "off" ? 7 : 4
      if (level == "trace") min = 1
    }
    {
      lvl = "debug"
      if ($0 ~ /^Assert failed/ || $0 ~ /^OpenGL error 0x/) lvl = "error"
      if ($0 ~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9:.]+ \[[a-z]+\] /) {
        s = $0; sub(/^[^[]*\[/, "", s); lvl = substr(s, 1, index(s, "]") - 1)
      }
      if ((lvl in rank ? rank[lvl] : 2) >= min) { print "  | " $0; fflush() }
    }'
}

step_names=()
step_results=()
step_count=0
shot_count=0

# Runs one step: its output into its log (the terminal gets it at the chosen level), a line with
# its outcome, and the screenshots it took in the manifest under its name.
run_step() {
  local name=$1 detail_from=$2
  shift 2
  step_count=$((step_count + 1))
  local file
  file=$(printf '%s/%02d-%s.log' "$logs" "$step_count" "$name")
  local before="$logs/.before"
  (cd "$screens" && ls -1) >"$before"
  local t0 status=0
  t0=$(date +%s.%N)
  set +e
  # The app writes its stdout line by line itself, so the log keeps its order with stderr
  # (stdbuf would preload a library ahead of the sanitizers' runtime, which then refuses to start).
  # The host prints every level, so that the step's log keeps it all; the terminal gets the chosen one.
  ZESTREL_LOG_LEVEL=all "$@" 2>&1 | tee "$file" | show_at_level
  status=${PIPESTATUS[0]}
  set -e
  local shots
  shots=$(cd "$screens" && ls -1tr | grep -vxF -f "$before" | grep '\.png$' || true)
  rm -f "$before"
  local n=0
  if [ -n "$shots" ]; then
    while IFS= read -r shot; do printf '%s\t%s\n' "$name" "$shot" >>"$manifest"; n=$((n + 1)); done <<<"$shots"
  fi
  shot_count=$((shot_count + n))
  local detail
  detail=$($detail_from "$file" "$status")
  local outcome="passed"
  [ "$status" -eq 0 ] || outcome="FAILED"
  local line
  local took
  took=$(echo "$(date +%s.%N) $t0" | awk '{ printf "%5.1f s", $1 - $2 }')
  line=$(printf '%-18s %-7s %s  %s' "$name" "$outcome" "$took" "$detail")
  [ "$n" -eq 0 ] || line="$line, $n screenshots"
  echo "$line"
  step_names+=("$name")
  step_results+=("$line")
  if [ "$status" -ne 0 ]; then
    echo "  the last lines of $file:" >&2
    tail -n 15 "$file" | sed 's/^/  | /' >&2
    summary
    exit 1
  fi
}

scenario_detail() {
  if [ "$2" -eq 0 ]; then
    sed -n 's/^zestrel: scenario .* passed (\(.*\))$/\1/p' "$1" | tail -n 1
  else
    sed -n 's/^zestrel: scenario failed: //p' "$1" | tail -n 1
  fi
}

demo_detail() {
  local sync checkins calls
  sync=$(sed -n 's/^zestrel: \(synchronised .*\|history already synchronised .*\)$/\1/p' "$1" | head -n 1)
  checkins=$(grep -c '^zestrel: check-in on ' "$1" || true)
  calls=$(grep -c '^zestrel:   \(ok\|failed\) ' "$1" || true)
  echo "${sync:-no synchronisation}; $checkins check-ins today, $calls API calls"
}

summary() {
  local sheet="" pictures=0
  if out=$(python3 "$root/scripts/contact-sheet.py" "$screens" --title "Zestrel run: the screens of the day" \
             --manifest "$manifest" 2>&1); then
    sheet=${out% *}
    pictures=${out##* }
  else
    echo "$out" >&2
  fi
  echo
  echo "Zestrel run: ${#step_names[@]} steps in $((SECONDS - started)) s"
  echo "  screenshots: $pictures in $screens"
  [ -z "$sheet" ] || echo "  contact sheet: file://$sheet"
  echo "  logs: $logs (ZESTREL_LOG_LEVEL=debug shows more here, =all everything)"
}

# The script stops the double when it ends; its own time limit only ends one left behind, and is
# far above the day's length (some 3 minutes here, 6 under the sanitizers on a loaded machine).
# shellcheck source=scripts/api-double.sh
. "$root/scripts/api-double.sh"
steps=$demo_steps
double=""
trap '[ -z "$double" ] || kill "$double" 2>/dev/null || true' EXIT
start_demo_double "$build" "$logs/00-api-double.log" --run-seconds 3600 || exit 1
echo "API double at $url; each step's output is in $logs"

run_step demo demo_detail "$zestrel" --data-dir "$data" --demo --server "$url" --steps "$steps" "$@"

# Then the demo user starts the app as the device does, through the real screens: a first start
# (launch view, introduction pages, home screen) and a later one. The screenshots go to one folder.
for scenario in first-start later-start home-day photo-day photo-picker beautify-day skins-day pushes-and-links; do
  run_step "$scenario" scenario_detail "$zestrel" --data-dir "$data" --server "$url" --web-server "$url" --steps "$steps" \
    --scenario "$root/programs/zestrel/scenarios/$scenario.txt" --out "$screens"
done
# Beside the demo user, one brand-new user on a new device: an empty data folder, the login
# screen at once, a registration by taps against the API double, the profile, the home screen.
run_step new-user scenario_detail "$zestrel" --data-dir "$newdata" --server "$url" --web-server "$url" \
  --scenario "$root/programs/zestrel/scenarios/new-user.txt" --out "$screens"
# A short run through the run screens, the recorded track replayed as the device's location.
run_step run-day scenario_detail "$zestrel" --data-dir "$data" --server "$url" --web-server "$url" --steps "$steps" \
  --location-track "$root/resources/tracks/sample_run.gpx" --track-rate 4 \
  --scenario "$root/programs/zestrel/scenarios/run-day.txt" --out "$screens"
# The day ends on the game map: the card of a city reached shared, the map drawn by the engine
# inside the app with the companions and the HUD, the friend alert and the companion picker, the
# map panned, flicked and pinched, left and opened again, and the day's energy moving the mascot on
# to the next city.
run_step game-map scenario_detail "$zestrel" --data-dir "$data" --server "$url" --web-server "$url" --steps "$steps" \
  --scenario "$root/programs/zestrel/scenarios/game-map.txt" --out "$screens"

summary
