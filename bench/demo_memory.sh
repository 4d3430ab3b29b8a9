#!/usr/bin/env bash
# The engine demo's peak resident size per scene: each scene run headless for its default number
# of frames under /usr/bin/time, its maximum resident size printed in MiB. Builds nothing: run it
# on a build that has programs/quillon-demo. Where the build has bench/bench_gl_floor (target
# bench_gl_floor), the GL floor comes first: the project's GL set-up with one clear and one
# textured draw, the least any scene can take. A second pass of each prints what the resident
# memory was made of at its largest (bench/resident_breakdown.py: "breakdown NAME heap=... MiB"),
# which the figures table uses to say what a scene over its goal holds.
#
#   bench/demo_memory.sh [BUILD_DIR] [SCENE ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(default text widgets particles3d armature editor)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -x "$build/bench/bench_gl_floor" ]; then
  /usr/bin/time -f "%M" -o "$work/rss" "$build/bench/bench_gl_floor" >"$work/floor.log" 2>&1 || {
    echo "floor: the program failed" >&2
    tail -5 "$work/floor.log" >&2
  }
  tail -1 "$work/rss" | awk '{ printf "%-12s %7.1f MiB\n", "(GL floor)", $1 / 1024 }'
  python3 "$root/bench/resident_breakdown.py" "(GL floor)" "$build/bench/bench_gl_floor" || true
fi
for scene in "${scenes[@]}"; do
  mkdir -p "$work/$scene"
  /usr/bin/time -f "%M" -o "$work/rss" "$build/programs/quillon-demo/quillon-demo" --scene "$scene" \
    --out "$work/$scene" >"$work/demo.log" 2>&1 || { echo "$scene: the demo failed" >&2; tail -5 "$work/demo.log" >&2; }
  tail -1 "$work/rss" | awk -v n="$scene" '{ printf "%-12s %7.1f MiB\n", n, $1 / 1024 }'
  python3 "$root/bench/resident_breakdown.py" "$scene" "$build/programs/quillon-demo/quillon-demo" --scene "$scene" \
    --out "$work/$scene" || true
done
