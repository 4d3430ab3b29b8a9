# Sourced by the scripts that play the demo world: starts the API double on loopback with the demo
# user, 45 days of history, a reached city and the game's energy and companions, serving the
# product's web pages (resources/web) as well: the demo world's product web URL is the double's.
#
#   start_demo_double BUILD_DIR LOG [API-DOUBLE OPTIONS...]
#
# Sets `double` (its process id; the caller stops it) and `url` (where it listens). Answers 1,
# with the double's log on stderr, when it does not start.

# The steps the demo user's pedometer counted today: every process of a demo day is given this
# count (zestrel --steps), so the walking check-in, the home screen's tile and the timeline agree;
# the scenarios expect it on screen.
demo_steps=6600
start_demo_double() {
  local build="$1" log="$2"
  shift 2
  local pages
  pages="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources/web"
  "$build/programs/api-double/api-double" --token demo-token=demo01 --seed-days 45 --reached-city 12=杭州@-300 \
    --game-energy 800 --game-friends 6:4 --web-pages "$pages" "$@" >"$log" 2>&1 &
  double=$!
  # Until it listens or ends: on a loaded machine its start takes what it takes (the log may not
  # be there yet when the first look comes).
  while kill -0 "$double" 2>/dev/null && ! grep -qs "listening on" "$log"; do
    sleep 0.1
  done
  url=$(sed -n 's/^api-double listening on \(.*\)$/\1/p' "$log")
  if [ -z "$url" ]; then
    echo "the API double did not start:" >&2
    cat "$log" >&2
    return 1
  fi
}
