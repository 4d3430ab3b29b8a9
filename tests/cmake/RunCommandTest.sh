#!/usr/bin/env bash
# The README's run command on this build, as a user sees it: every step passes, the terminal shows
# one line a step and the summary (no debug output at the default level), each step's whole output
# is in its log, the contact sheet lists every screenshot under the scenario that took it, and the
# demo's check-ins agree with the one typed in on their calories.
#
#   RunCommandTest.sh ROOT   (with the ZESTREL_* folders of the run in the environment)
set -uo pipefail
root=$1
screens=$ZESTREL_SCREENS_DIR
logs=$ZESTREL_LOGS_DIR
fail() {
  echo "FAILED: $*"
  exit 1
}

# A level it does not know is refused before anything runs.
if ZESTREL_LOG_LEVEL=loud bash "$root/scripts/run.sh" >/dev/null 2>&1; then fail "ZESTREL_LOG_LEVEL=loud was taken"; fi

out=$(bash "$root/scripts/run.sh" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] || fail "run.sh exited with $status"

for step in demo first-start later-start home-day photo-day photo-picker beautify-day skins-day pushes-and-links \
            new-user run-day game-map; do
  grep -qE "^$step +passed " <<< "$out" || fail "no passed line for $step"
done
# The engine's and the app's debug and info lines stay in the logs.
for chatter in "callBackName" "gl.version" "userPhoto url" "[info]" "[debug]" "zestrel: screenshots in"; do
  if grep -qF -- "$chatter" <<< "$out"; then fail "the terminal shows \"$chatter\""; fi
done
grep -qF "gl.version" "$logs"/*-game-map.log || fail "the game map's log lacks the engine's output"
grep -qF "[info]" "$logs"/*-demo.log || fail "the demo's log lacks the app's info lines"
# One step count for the day: the scenarios expect the demo's count on the tile and the timeline,
# and the energy of the walking check-in claims no target its steps fell short of.
counted=$(sed -n 's/^zestrel: check-in on .* (1): the pedometer counted \([0-9]*\) steps today$/\1/p' "$logs"/*-demo.log)
[ -n "$counted" ] && [ "$counted" -gt 0 ] || fail "the demo counted no steps"
for target in $(grep -ho '达成了[0-9]*步目标' "$logs"/*.log | tr -dc '0-9\n'); do
  [ "$target" -le "$counted" ] || fail "an energy popup says 达成了${target}步目标 for $counted steps"
done

# The demo's check-ins carry the calories the app's own check-in of their value gives: its 健身
# of 30 minutes and the 45 checked in by taps on the home screen burn alike per minute.
store=$(find "${ZESTREL_DATA_DIR:-$root/build/demo-data}" -name database.store -type f | head -n 1)
[ -n "$store" ] || fail "no database in the demo user's data folder"
python3 - "$store" <<'PY' || fail "the day's check-ins of 健身 disagree on their calories"
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute(
    "SELECT c.calories, r.value FROM ZRCalendarCard c JOIN ZRCardResult r ON r.resultId = c.resultId "
    "WHERE c.cardId = '100' AND c.type = 0 AND c.date = (SELECT MAX(date) FROM ZRCalendarCard WHERE type = 0) "
    "ORDER BY r.value").fetchall()
print("健身 checked in today (kcal, minutes):", rows)
if [value for _, value in rows] != [30, 45]:
    sys.exit("wanted the demo's 30 minutes and the 45 typed in")
(demo, thirty), (typed, fortyfive) = rows
if typed <= 0 or demo * fortyfive != typed * thirty:
    sys.exit(f"{demo} kcal for {thirty:g} minutes, {typed} kcal for {fortyfive:g}")
PY

shots=$(find "$screens" -maxdepth 1 -name '*.png' | wc -l)
[ "$shots" -gt 0 ] || fail "no screenshots in $screens"
grep -qF "screenshots: $shots in $screens" <<< "$out" || fail "the summary does not count the $shots screenshots"
grep -qF "contact sheet: file://$screens/index.html" <<< "$out" || fail "the summary does not name the contact sheet"
sheet="$screens/index.html"
[ "$(grep -o '<img ' "$sheet" | wc -l)" -eq "$shots" ] || fail "the contact sheet does not show all $shots screenshots"
grep -qF "<h2>game-map</h2>" "$sheet" || fail "the contact sheet has no game-map group"
if grep -qF "<h2>other</h2>" "$sheet"; then fail "screenshots the manifest does not name"; fi
echo "passed"
