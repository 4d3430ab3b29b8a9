#!/usr/bin/env bash
# Steps piped into the live app (zestrel --stdin-steps, the real clock): a pinch and a turn take
# their time and leave no finger down, so the taps after them are taken; lines piped together run
# one after another, their outcomes in order; a SIGTERM during a long wait stops the host at once,
# the lines after it not run.
#
#   StdinStepsTest.sh ROOT BUILD_DIR WORK_DIR
set -uo pipefail
root=$1
build=$2
work=$3
host=""
double=""
fail() {
  echo "FAILED: $*"
  [ -f "$work/host.log" ] && { echo "--- the host's output"; tail -n 30 "$work/host.log"; }
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
# shellcheck source=../../scripts/api-double.sh
. "$root/scripts/api-double.sh"
trap '[ -z "$host" ] || kill "$host" 2>/dev/null; [ -z "$double" ] || kill "$double" 2>/dev/null; true' EXIT
start_demo_double "$build" "$work/api-double.log" --run-seconds 600 || fail "the API double did not start"
zestrel="$build/programs/zestrel/zestrel"
"$zestrel" --no-window --data-dir data --demo --server "$url" >demo.log 2>&1 || fail "the demo sign-in failed"

mkfifo steps
"$zestrel" --no-window --stdin-steps --run-seconds 300 --data-dir data --server "$url" <steps >host.log 2>&1 &
host=$!
exec 4>steps
for _ in $(seq 1 600); do
  grep -q "^zestrel: data folder" host.log && break
  kill -0 "$host" 2>/dev/null || fail "the host ended"
  sleep 0.1
done

sent=0
# Sends the lines at once (one write) and waits until the host has answered each of them.
send() {
  printf '%s\n' "$@" >&4
  sent=$((sent + $#))
  for _ in $(seq 1 600); do
    [ "$(grep -c '^zestrel: step ' host.log)" -ge "$sent" ] && return 0
    kill -0 "$host" 2>/dev/null || fail "the host ended"
    sleep 0.1
  done
  fail "no answer to $*"
}
send 'wait 0.5' 'pinch 187 300 100 200 0.3' 'rotate 187 300 50 0 60 0.3' 'tap 187 600' \
  'drag 320 300 40 300 0.3' 'tap 187 600' 'drag 320 300 40 300 0.3' 'expect "no such text"' 'tap 187 600'
expected='zestrel: step ok: wait 0.5
zestrel: step ok: pinch 187 300 100 200 0.3
zestrel: step ok: rotate 187 300 50 0 60 0.3
zestrel: step ok: tap 187 600
zestrel: step ok: drag 320 300 40 300 0.3
zestrel: step ok: tap 187 600
zestrel: step ok: drag 320 300 40 300 0.3
zestrel: step failed: stdin:8: expect "no such text": "no such text" is not on screen
zestrel: step ok: tap 187 600'
got=$(grep '^zestrel: step ' host.log)
[ "$got" = "$expected" ] || fail "the outcomes were
$got"

# A long wait, and a line after it; the signal comes during the wait (or, on a slow start, before
# it: the host stops at once either way).
printf '%s\n' 'wait 60' 'tap 187 600' >&4
sleep 1
kill -TERM "$host"
stopped=""
for _ in $(seq 1 300); do
  kill -0 "$host" 2>/dev/null || { stopped=1; break; }
  sleep 0.1
done
[ -n "$stopped" ] || fail "the host still ran 30 s after SIGTERM"
wait "$host"
status=$?
host=""
exec 4>&-
[ "$status" -eq 0 ] || fail "the host exited with $status"
grep -q "^zestrel: stopped after" host.log || fail "the host did not stop well"
after=$(grep '^zestrel: step ' host.log | tail -n +10)
case "$after" in
  ""|"zestrel: step failed: stdin:10: wait 60: the host is stopping") ;;
  *) fail "after the signal: $after" ;;
esac
echo "passed"
