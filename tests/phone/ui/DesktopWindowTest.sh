#!/usr/bin/env bash
# The host's desktop window on a virtual X display, driven by real X input: the mouse swipes the
# introduction pages and clicks the buttons a new user clicks, and each click opens its screen.
# What the app shows is asked through the host's scenario steps on standard input; the window is
# photographed from the display after each screen. Ctrl+Q closes the window, which sends the app
# to the background and stops the host. Then a logged-in user's home screen against the API
# double, whose map button starts the engine inside the window, where the wheel zooms the map
# and taps no city.
#
#   DesktopWindowTest.sh ZESTREL API_DOUBLE OUT_DIR
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed, or the build has no desktop window.
set -uo pipefail
zestrel=$1
double=$2
out=$3
root="$(cd "$(dirname "$0")/../../.." && pwd)"
scenarios="$root/programs/zestrel/scenarios"
# The demo day's step count ($demo_steps), which the scenarios expect on screen.
# shellcheck source=../../../scripts/api-double.sh
. "$root/scripts/api-double.sh"
rm -rf "$out"
mkdir -p "$out"

# Without a display the app runs on its virtual screen as before; --window is refused in one line.
if ! headless=$(env -u DISPLAY -u WAYLAND_DISPLAY "$zestrel" --data-dir "$out/headless" --run-seconds 1 2>&1); then
  echo "FAILED: the host without a display: $headless"
  exit 1
fi
if echo "$headless" | grep -q "the app is in a window"; then echo "FAILED: a window without a display: $headless"; exit 1; fi
if refused=$(env -u DISPLAY -u WAYLAND_DISPLAY "$zestrel" --data-dir "$out/headless" --window --run-seconds 1 2>&1); then
  echo "FAILED: --window without a display was taken: $refused"
  exit 1
fi
echo "$refused" | grep -q "^zestrel: phone.desktop" || { echo "FAILED: no line saying why: $refused"; exit 1; }

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (apt install xvfb xdotool imagemagick)"
    exit 77
  fi
done
mkdir -p "$out/data" "$out/demo"

pids=()
log=/dev/null
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- the host's output:"
  cat "$log"
  exit 1
}

# A display of its own; Xvfb names its number once it listens.
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { echo "FAILED: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$out/display")"

# Starts the host in its window (one window point is one screen point) with the arguments given;
# its scenario steps go in through a pipe the test holds open.
start_host() {
  log="$out/$1.log"
  shift
  rm -f "$out/steps"
  mkfifo "$out/steps"
  # At the debug level the log holds the engine's lines too (its start in the window is checked).
  ZESTREL_LOG_LEVEL=debug "$zestrel" --window --window-scale 1 --stdin-steps --run-seconds 300 "$@" <"$out/steps" >"$log" 2>&1 &
  host=$!
  pids+=($host)
  exec 4>"$out/steps"
  answered=0
  for _ in $(seq 1 100); do
    grep -q "the app is in a window" "$log" && break
    if grep -q "no desktop window" "$log"; then echo "skipped: $(cat "$log")"; exit 77; fi
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "the app is in a window" "$log" || fail "the window did not open"
  window=$(xdotool search --sync --name '^Zestrel$' | head -n 1)
  [ -n "$window" ] || fail "no window named Zestrel on $DISPLAY"
}

# Closes the window with Ctrl+Q: the app goes to the background and the host ends well.
close_host() {
  xdotool key --window "$window" ctrl+q
  for _ in $(seq 1 100); do kill -0 "$host" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$host" 2>/dev/null && fail "the host still runs after the window closed"
  wait "$host"
  local status=$?
  exec 4>&-
  [ "$status" -eq 0 ] || fail "the host exited with $status"
  grep -q "^zestrel: the window was closed; the app went to the background" "$log" || fail "the app did not go to the background"
  grep -q "^zestrel: stopped after" "$log" || fail "the host did not say it stopped"
}

# Runs one scenario step in the host and waits for its outcome line.
step() {
  echo "$1" >&4
  answered=$((answered + 1))
  for _ in $(seq 1 300); do
    [ "$(grep -c '^zestrel: step ' "$log")" -ge "$answered" ] && break
    sleep 0.1
  done
  local outcome
  outcome=$(grep '^zestrel: step ' "$log" | sed -n "${answered}p")
  case "$outcome" in
    "zestrel: step ok: "*) ;;
    *) fail "step $1: ${outcome:-no answer}" ;;
  esac
}
photo() { import -window root "$out/$1.png" || fail "cannot photograph the display"; }
swipe_left() {
  xdotool mousemove --window "$window" 320 300 mousedown 1
  for x in 280 240 200 160 120 80 40; do
    sleep 0.03
    xdotool mousemove --window "$window" "$x" 300
  done
  xdotool mouseup 1
}
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

# A new user: the introduction pages swiped through, the last one's button, the login screen's.
start_host new-user --data-dir "$out/data"
step 'await "Zestrel全新风格登场" 20'
sleep 1
photo 1-introduction
swipe_left
step 'await "环游世界解锁丰富皮肤" 5'
swipe_left
sleep 1
swipe_left
step 'await "开启我的打卡之旅" 5'
sleep 1
photo 2-last-introduction-page
click 188 565  # "开启我的打卡之旅"
step 'await "手机号注册" 10'
sleep 1
photo 3-login
click 244 406  # "手机号注册"
step 'await "获取验证码" 10'
sleep 1
photo 4-registration
close_host

# The demo user, logged in: the home screen's map button starts the engine inside the window.
"$double" --token demo-token=demo01 --seed-days 45 --reached-city 12=杭州@-300 --game-energy 800 --game-friends 6:4 \
  --web-pages "$root/resources/web" --run-seconds 300 >"$out/double.log" 2>&1 &
pids+=($!)
while kill -0 "${pids[-1]}" 2>/dev/null && ! grep -q "listening on" "$out/double.log"; do sleep 0.1; done
url=$(sed -n 's/^api-double listening on \(.*\)$/\1/p' "$out/double.log")
[ -n "$url" ] || { echo "FAILED: the API double did not start"; cat "$out/double.log"; exit 1; }
"$zestrel" --data-dir "$out/demo" --demo --server "$url" --steps "$demo_steps" >"$out/demo.log" 2>&1 ||
  { echo "FAILED: the demo login"; cat "$out/demo.log"; exit 1; }
# Its first start and a day on the home screen, as the run command's scenarios play them: the
# introduction pages and the one-time tips are behind the user when the window opens.
for scenario in first-start home-day; do
  "$zestrel" --data-dir "$out/demo" --server "$url" --web-server "$url" --steps "$demo_steps" \
    --scenario "$scenarios/$scenario.txt" --out "$out/scenarios" \
    >"$out/$scenario.log" 2>&1 || { echo "FAILED: the $scenario scenario"; cat "$out/$scenario.log"; exit 1; }
done
start_host game-map --data-dir "$out/demo" --server "$url" --steps "$demo_steps"
step 'await "添加目标" 20'
# The map button bounces once on this start (1.6 s), and takes no touch while it moves.
sleep 2.5
photo 5-home
click 333 624  # the map button
sleep 5  # the engine starts and draws its first frames
photo 6-game-map
grep -q "gl.version" "$log" || fail "the engine did not start in the window"
if grep -q "no GL surface" "$log"; then fail "the engine found no GL surface in the window"; fi
# The engine's frame is in the window: the map's colours, not a black screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
mean=$(convert "$out/6-game-map.png" -crop "375x667+$X+$Y" +repage -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.3) }' || fail "the game map's window is dark (mean $mean)"

# The wheel pinches the map about the pointer, its fingers 60 points either side of it: one notch
# zooms by 1.1, and so does each of three slow notches (each a pinch of its own, lifted after
# 0.25 s). A zoom about the pointer is told by the picture: the one before, scaled by the notch's
# factor about the pointer, matches the one after near the pointer far better than the one before
# does. On the coast north of 南京: nothing under the fingers but the map.
window_photo() {
  photo "$1"
  convert "$out/$1.png" -crop "375x667+$X+$Y" +repage "$out/$1.png"
}
# The root mean square difference of two pictures' squares of 150 points about (x, y), 0 to 1;
# with a factor, the first scaled by it about (x, y) first.
difference() {  # before after x y [factor]
  convert "$out/$1.png" -distort SRT "$3,$4 ${5:-1} 0" -crop "150x150+$(($3 - 75))+$(($4 - 75))" +repage "$out/a.png"
  convert "$out/$2.png" -crop "150x150+$(($3 - 75))+$(($4 - 75))" +repage "$out/b.png"
  compare -metric RMSE "$out/a.png" "$out/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
zoomed_by() {  # before after factor what
  local same scaled
  same=$(difference "$1" "$2" "$wx" "$wy")
  scaled=$(difference "$1" "$2" "$wx" "$wy" "$3")
  echo "$4: $same unscaled, $scaled scaled by $3"
  awk -v a="$same" -v b="$scaled" 'BEGIN { exit !(a > 0.03 && b < a / 2) }' || fail "$4 did not zoom the map by $3 ($same unscaled, $scaled scaled)"
}
notch() {  # x y button (4 in, 5 out)
  xdotool mousemove --window "$window" "$1" "$2" click "$3"
  sleep 1  # the fingers lift after 0.25 s without a notch
}
wx=250 wy=230
window_photo 7-before-wheel
notch $wx $wy 4
window_photo 8-one-notch
zoomed_by 7-before-wheel 8-one-notch 1.1 "one notch"
# Out, in and out again: the map stays within its scales and never reaches an edge, where the
# clamp would move it.
previous=8-one-notch
for n in 1 2 3; do
  if [ $((n % 2)) = 1 ]; then button=5 factor=0.9090909; else button=4 factor=1.1; fi
  notch $wx $wy $button
  window_photo "9-slow-notch-$n"
  zoomed_by "$previous" "9-slow-notch-$n" $factor "slow notch $n"
  previous="9-slow-notch-$n"
done
step 'expect-not "换肤"'
# A notch whose finger lands on a city (南京's building, 60 points right of the pointer) is no
# tap on it: the city's skin screen does not open.
notch 76 282 4
sleep 1
window_photo 10-notch-on-a-city
step 'expect-not "换肤"'
close_host
echo "passed: the window's screens are in $out"
