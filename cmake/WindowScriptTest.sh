#!/usr/bin/env bash
# scripts/window.sh as a new user runs it: without a display it says so and stops; on a virtual X
# display it names each step's log, then shows the host's own status lines, which the app's log
# keeps too.
#
#   WindowScriptTest.sh ROOT BUILD_DIR OUT_DIR
#
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail
root=$1
build=$2
out=$3
rm -rf "$out"
mkdir -p "$out/build"
# A build folder of its own for the script's logs, holding the real one's programs.
ln -s "$build/programs" "$out/build/programs"
export ZESTREL_SKIP_BUILD=1 ZESTREL_BUILD_DIR="$out/build" ZESTREL_DATA_DIR="$out/data"

fail() {
  echo "FAILED: $1"
  echo "--- window.sh printed:"
  echo "$said"
  exit 1
}

said=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/window.sh" 2>&1)
status=$?
[ "$status" = 2 ] || fail "without a display it answered $status, not 2"
echo "$said" | grep -q "^window.sh: no desktop here" || fail "without a display it did not say so"

if ! command -v Xvfb >/dev/null; then
  echo "skipped: Xvfb is not installed (apt install xvfb)"
  exit 77
fi
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null' EXIT
# A display of its own; Xvfb names its number once it listens.
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 1 300); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { said=$(cat "$out/xvfb.log"); fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$out/display")"

said=$(bash "$root/scripts/window.sh" --run-seconds 2 2>&1)
status=$?
[ "$status" = 0 ] || fail "on a display it answered $status"
for line in "window.sh: the demo world's API double listens on http://127.0.0.1:" \
            "window.sh: the demo user is signed in, the history synchronised (log: $out/build/window-demo.log)" \
            "zestrel: data folder $out/data" \
            "zestrel: the app is in a window of " \
            "zestrel: stopped after " \
            "window.sh: the app's log is $out/build/window-app.log"; do
  echo "$said" | grep -qF -- "$line" || fail "it did not print \"$line\""
done
grep -qF "zestrel: stopped after " "$out/build/window-app.log" || fail "the app's log lacks the host's lines"
echo "window.sh printed each step and the host's lines"
