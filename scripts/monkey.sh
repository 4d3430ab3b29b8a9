#!/usr/bin/env bash
# Random steps over the demo world, looking for faults: each seed's steps (tests/support/
# RandomSteps.h: taps, swipes, drags, holds, pinches, turns, typing, pushes, links, the "Run"
# shortcut, trips to the background, photo and camera answers) run through the real start-up and
# screens against the API double.
#
#   scripts/monkey.sh [--piped] [--kill-server] SEEDS STEPS
#   scripts/monkey.sh [--piped] [--kill-server] --file SCENARIO
#
# SEEDS is a seed (7), a range (1-50) or a list (3,8,21); STEPS the steps of each. --file runs a
# scenario of such steps instead (a seed's file, cut down to shrink a failure). Each seed has an API
# double and a data folder of its own (the demo user signed in, the first start behind it), and its
# steps in OUT/seed-N.txt. The host runs them on the virtual clock (`zestrel --scenario FILE
# --skip-failed-steps`); with --piped they are piped one at a time into the live app on the real
# clock (`--stdin-steps`), each waiting for the one before. --kill-server (piped) kills the double
# after a third of the steps and starts it again on its port, with its data, after two thirds.
#
# A seed fails on a crash or a fault of the app under a step (the host exits non-zero, or a piped
# step fails), a hang (the host runs past its bound: 60 s and half a second a step, times
# $ZESTREL_MONKEY_SLOWDOWN, 1 by default, for slower builds; piped, a step without its outcome
# after its wait and a minute), a failed engine assertion, a
# sanitizer's report, or an error line the steps alone caused (with --kill-server, those before the
# kill). Steps that cannot be done (a word not on screen, typing with no text field) are skipped.
#
# OUT is build/monkey ($ZESTREL_MONKEY_DIR), the host $ZESTREL_BUILD_DIR (build/) built. One line a
# seed; exits 1 when any failed, naming the seeds, their logs and the command that replays each.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZESTREL_BUILD_DIR:-$root/build}"
out="${ZESTREL_MONKEY_DIR:-$build/monkey}"
slowdown="${ZESTREL_MONKEY_SLOWDOWN:-1}"
piped=0
kill_server=0
file=""
while [ $# -gt 0 ]; do
  case "$1" in
    --piped) piped=1 ;;
    --kill-server) kill_server=1 piped=1 ;;
    --file) file="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
usage() {
  echo "usage: scripts/monkey.sh [--piped] [--kill-server] SEEDS STEPS | --file SCENARIO" >&2
  exit 2
}
seeds=()
if [ -n "$file" ]; then
  [ $# -eq 0 ] && [ -f "$file" ] || usage
  seeds=(file)
else
  [ $# -eq 2 ] || usage
  [[ "$2" =~ ^[0-9]+$ ]] || usage
  steps=$2
  IFS=',' read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ "$part" =~ ^([0-9]+)-([0-9]+)$ ]]; then
      for ((s = BASH_REMATCH[1]; s <= BASH_REMATCH[2]; s++)); do seeds+=("$s"); done
    elif [[ "$part" =~ ^[0-9]+$ ]]; then
      seeds+=("$part")
    else
      usage
    fi
  done
fi
zestrel="$build/programs/zestrel/zestrel"
if grep -q '^ZESTREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  # shellcheck source=scripts/sanitizer-env.sh
  . "$root/scripts/sanitizer-env.sh"
fi
generator="$build/programs/random-steps/random-steps"
for program in "$zestrel" "$generator" "$build/programs/api-double/api-double"; do
  [ -x "$program" ] || { echo "$program is not built (cmake --build $build)" >&2; exit 2; }
done
mkdir -p "$out"
# shellcheck source=scripts/api-double.sh
. "$root/scripts/api-double.sh"
double=""
host=""
trap '[ -z "$host" ] || kill "$host" 2>/dev/null; [ -z "$double" ] || kill "$double" 2>/dev/null; true' EXIT

# What counts against a seed in a host's output: a failed engine assertion or GL error, the app's
# error lines, a sanitizer's report.
findings() {
  grep -aE '\[(error|critical)\] |^Assert failed|^OpenGL error 0x|runtime error: |^==[0-9]+==ERROR: |^SUMMARY: (Address|Undefined|Leak)Sanitizer' "${1:--}"
}

failed=()
for seed in "${seeds[@]}"; do
  name="seed-$seed"
  scenario="$out/$name.txt"
  if [ "$seed" = file ]; then
    name="$(basename "$file" .txt)"
    scenario="$file"
  else
    "$generator" "$seed" "$steps" --out "$scenario" || exit 1
  fi
  work="$out/$name"
  log="$out/$name.log"
  rm -rf "$work"
  mkdir -p "$work"
  # The double keeps its data in a file, so a double started again has it.
  start_demo_double "$build" "$work/api-double.log" --db "$work/api.db" --run-seconds 36000 || exit 1
  port=${url##*:}
  setup_ok=1
  "$zestrel" --no-window --data-dir "$work/data" --demo --server "$url" --steps "$demo_steps" >"$work/demo.log" 2>&1 &&
    "$zestrel" --data-dir "$work/data" --server "$url" --web-server "$url" --steps "$demo_steps" \
      --scenario "$root/programs/zestrel/scenarios/first-start.txt" --out "$work/shots" >"$work/first-start.log" 2>&1 ||
    setup_ok=0
  if [ "$setup_ok" = 0 ]; then
    echo "$name: the demo user's start failed (see $work)"
    failed+=("$name")
    kill "$double" 2>/dev/null; wait "$double" 2>/dev/null; double=""
    continue
  fi
  lines=$(grep -cv '^#' "$scenario")
  bound=$(awk -v n="$lines" -v f="$slowdown" 'BEGIN { printf "%d", (60 + n / 2) * f }')
  started=$SECONDS
  verdict=""
  judged_until=0  # with a kill, the log's lines before it are the ones judged for error lines
  if [ "$piped" = 0 ]; then
    timeout -k 10 "$bound" "$zestrel" --data-dir "$work/data" --server "$url" --web-server "$url" --steps "$demo_steps" \
      --scenario "$scenario" --skip-failed-steps --out "$work/shots" >"$log" 2>&1
    status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      verdict="a hang: still running after $bound s ($(grep -a '^zestrel: line ' "$log" | tail -n 1))"
    elif [ "$status" -ne 0 ]; then
      if grep -aq '^zestrel: scenario failed' "$log"; then
        verdict="exit $status: $(grep -a '^zestrel: scenario failed' "$log" | tail -n 1)"
      elif grep -aq '^zestrel: scenario .* passed' "$log"; then
        verdict="exit $status as the host ended, after the last step ($(grep -av '^zestrel: ' "$log" | tail -n 1))"
      else
        verdict="exit $status after $(grep -a '^zestrel: line ' "$log" | tail -n 1)"
      fi
    fi
  else
    rm -f "$work/steps"
    mkfifo "$work/steps"
    "$zestrel" --no-window --data-dir "$work/data" --server "$url" --web-server "$url" --steps "$demo_steps" \
      --stdin-steps --skip-failed-steps --run-seconds "$((4 * bound))" <"$work/steps" >"$log" 2>&1 &
    host=$!
    exec 4>"$work/steps"
    kill_at=$((lines / 3))
    restart_at=$((2 * lines / 3))
    n=0
    while IFS= read -r line; do
      case "$line" in "#"*) continue ;; esac
      n=$((n + 1))
      if [ "$kill_server" = 1 ] && [ "$n" -eq "$kill_at" ]; then
        judged_until=$(wc -l <"$log")
        kill -KILL "$double"; wait "$double" 2>/dev/null
        echo "zestrel-monkey: the API double killed before step $n" >>"$work/server.log"
      fi
      if [ "$kill_server" = 1 ] && [ "$n" -eq "$restart_at" ]; then
        "$build/programs/api-double/api-double" --port "$port" --db "$work/api.db" --web-pages "$root/resources/web" \
          --run-seconds 36000 >>"$work/api-double.log" 2>&1 &
        double=$!
        while kill -0 "$double" 2>/dev/null && [ "$(grep -c 'listening on' "$work/api-double.log")" -lt 2 ]; do sleep 0.1; done
        echo "zestrel-monkey: the API double started again before step $n" >>"$work/server.log"
      fi
      printf '%s\n' "$line" >&4
      # Its outcome: a wait's own length and a minute more, at most.
      limit=$(awk -v l="$line" -v f="$slowdown" 'BEGIN { w = 0; if (l ~ /^wait /) w = substr(l, 6) + 0; printf "%d", (w + 60) * 10 * f }')
      for ((i = 0; i < limit; i++)); do
        [ "$(grep -ac '^zestrel: step ' "$log")" -ge "$n" ] && break
        kill -0 "$host" 2>/dev/null || break
        sleep 0.1
      done
      if ! kill -0 "$host" 2>/dev/null; then
        wait "$host"
        verdict="the host ended (exit $?) at step $n: $line"
        host=""
        break
      fi
      if [ "$(grep -ac '^zestrel: step ' "$log")" -lt "$n" ]; then
        verdict="a hang: no outcome of step $n within $((limit / 10)) s: $line"
        break
      fi
    done < <(cat "$scenario")
    if [ -n "$host" ]; then
      kill -TERM "$host"
      for _ in $(seq 1 $((300 * slowdown))); do kill -0 "$host" 2>/dev/null || break; sleep 0.1; done
      if kill -0 "$host" 2>/dev/null; then
        [ -n "$verdict" ] || verdict="a hang: the host did not stop on SIGTERM"
        kill -KILL "$host"
      fi
      wait "$host"
      status=$?
      [ -n "$verdict" ] || [ "$status" -eq 0 ] || verdict="exit $status as it stopped"
      host=""
    fi
    exec 4>&-
    fault=$(grep -a '^zestrel: step failed: ' "$log" | head -n 1)
    [ -n "$verdict" ] || [ -z "$fault" ] || verdict="${fault#zestrel: }"
  fi
  if [ -z "$verdict" ]; then
    if [ "$kill_server" = 1 ]; then
      found=$(head -n "$judged_until" "$log" | findings | head -n 1)
      # After the kill only what no lost server explains.
      [ -n "$found" ] || found=$(tail -n +"$((judged_until + 1))" "$log" | grep -avE '\[(error|critical)\] ' | findings | head -n 1)
    else
      found=$(findings "$log" | head -n 1)
    fi
    [ -z "$found" ] || verdict="a finding: $found"
  fi
  kill "$double" 2>/dev/null
  wait "$double" 2>/dev/null
  double=""
  skipped=$(grep -acE '^zestrel: (step )?skipped[: ]' "$log")
  if [ -z "$verdict" ]; then
    echo "$name: passed, $lines lines ($skipped skipped) in $((SECONDS - started)) s"
  else
    echo "$name: FAILED: $verdict"
    echo "  log: $log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "failed: ${failed[*]}"
  for name in "${failed[@]}"; do
    [ "$name" = "$(basename "${file:-x}" .txt)" ] && [ -n "$file" ] && continue
    echo "  replay: scripts/monkey.sh $([ "$piped" = 1 ] && echo '--piped ')$([ "$kill_server" = 1 ] && echo '--kill-server ')--file $out/$name.txt"
  done
  exit 1
fi
echo "passed: ${#seeds[@]} seeds"
