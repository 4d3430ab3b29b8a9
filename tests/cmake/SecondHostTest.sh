#!/usr/bin/env bash
# Two hosts on one data folder: the second, in each mode that uses the folder, says which process
# has it and exits 1 without touching it, also once the lock file is deleted; the first keeps
# running and stops well. Hosts one after another on the folder keep working, also after one was
# killed and left its lock file behind, and one on the folder mounted read-only. Runs as root (the
# read-only mount), as the tests do.
#
#   SecondHostTest.sh ROOT BUILD_DIR WORK_DIR
set -uo pipefail
root=$1
build=$2
work=$3
first=""
double=""
fail() {
  echo "FAILED: $*"
  for f in first.log second.log; do [ -f "$work/$f" ] && { echo "--- $f"; tail -n 20 "$work/$f"; }; done
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
# shellcheck source=../../scripts/api-double.sh
. "$root/scripts/api-double.sh"
trap '[ -z "$first" ] || kill "$first" 2>/dev/null; [ -z "$double" ] || kill "$double" 2>/dev/null; true' EXIT
start_demo_double "$build" "$work/api-double.log" --run-seconds 600 || fail "the API double did not start"
zestrel="$build/programs/zestrel/zestrel"

"$zestrel" --no-window --data-dir data --demo --server "$url" >demo.log 2>&1 || fail "the demo sign-in failed"

# The first host: the app on the real clock, taking steps through a pipe the test holds open.
mkfifo steps
"$zestrel" --no-window --stdin-steps --run-seconds 300 --data-dir data --server "$url" <steps >first.log 2>&1 &
first=$!
exec 4>steps
for _ in $(seq 1 300); do
  grep -q "^zestrel: data folder" first.log && break
  kill -0 "$first" 2>/dev/null || fail "the first host ended: $(cat first.log)"
  sleep 0.1
done
grep -q "^zestrel: data folder" first.log || fail "the first host did not start"

# The second host, as the demo, a scenario and the app: refused at once, naming the first's pid.
: >scenario.txt
for mode in demo scenario app; do
  case $mode in
    demo) args=(--demo --server "$url") ;;
    scenario) args=(--server "$url" --scenario scenario.txt --out shots) ;;
    app) args=(--run-seconds 5) ;;
  esac
  "$zestrel" --no-window --data-dir data "${args[@]}" >second.log 2>&1
  status=$?
  [ "$status" -eq 1 ] || fail "the second host ($mode) exited with $status, not 1"
  grep -qF "zestrel: the data folder $work/data is in use by another zestrel (pid $first)" second.log ||
    fail "the second host ($mode) did not name the first: $(cat second.log)"
  grep -q "^zestrel: data folder\|stored" second.log && fail "the second host ($mode) went on"
done
[ -e shots ] && fail "the refused scenario made its output folder"
[ "$(cat data/zestrel.lock 2>/dev/null)" = "$first" ] || fail "the lock file does not name the first host $first"

# The lock file deleted under the first host: the folder stays held all the same.
rm data/zestrel.lock
"$zestrel" --no-window --data-dir data --demo --server "$url" >second.log 2>&1
status=$?
[ "$status" -eq 1 ] || fail "with the lock file deleted, the second host exited with $status, not 1"
grep -qF "zestrel: the data folder $work/data is in use by another zestrel" second.log ||
  fail "with the lock file deleted, the second host was not refused: $(cat second.log)"

# The first host still answers, and stops well.
echo 'wait 0.5' >&4
for _ in $(seq 1 100); do grep -q "^zestrel: step " first.log && break; sleep 0.1; done
grep -q "^zestrel: step ok: wait 0.5" first.log || fail "the first host did not run a step after the refusals"
kill -TERM "$first"
wait "$first"
status=$?
first=""
exec 4>&-
[ "$status" -eq 0 ] || fail "the first host exited with $status"
grep -q "^zestrel: stopped after" first.log || fail "the first host did not stop well"

# One after another: the folder is free again, also after a host killed outright.
"$zestrel" --no-window --data-dir data --demo --server "$url" >again.log 2>&1 || fail "a host after the first was refused: $(cat again.log)"
"$zestrel" --no-window --data-dir data --run-seconds 300 >killed.log 2>&1 &
killed=$!
for _ in $(seq 1 300); do grep -q "^zestrel: data folder" killed.log && break; sleep 0.1; done
kill -KILL "$killed"
wait "$killed" 2>/dev/null
[ "$(cat data/zestrel.lock)" = "$killed" ] || fail "the killed host's pid is not in the lock file left behind"
"$zestrel" --no-window --data-dir data --demo --server "$url" >after-kill.log 2>&1 ||
  fail "the lock file of a killed host blocked the next: $(cat after-kill.log)"

# On the folder mounted read-only (as a device's read-only data partition; in a mount namespace of
# its own), a host starts, holds the folder against a second one, and stops well.
unshare --mount bash -c "mount --bind '$work/data' '$work/data' && mount -o remount,bind,ro '$work/data' &&
  exec '$zestrel' --no-window --run-seconds 300 --data-dir '$work/data' --server '$url'" >read-only.log 2>&1 &
first=$!
for _ in $(seq 1 300); do
  grep -q "^zestrel: data folder" read-only.log && break
  kill -0 "$first" 2>/dev/null || fail "the host on a read-only folder ended: $(cat read-only.log)"
  sleep 0.1
done
grep -q "^zestrel: data folder" read-only.log || fail "the host on a read-only folder did not start"
"$zestrel" --no-window --data-dir data --demo --server "$url" >second.log 2>&1
status=$?
[ "$status" -eq 1 ] || fail "beside the read-only host, a second host exited with $status, not 1"
kill -TERM "$first"
wait "$first"
status=$?
first=""
[ "$status" -eq 0 ] || fail "the host on a read-only folder exited with $status: $(cat read-only.log)"
grep -q "^zestrel: stopped after" read-only.log || fail "the host on a read-only folder did not stop well"
echo "passed"
