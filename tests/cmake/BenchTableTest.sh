#!/usr/bin/env bash
# The figures table's judging and merging (scripts/bench-table.py, the table step of
# scripts/bench.sh), on made-up runs: a goal worded "in every run" fails when one run misses it
# though the median meets it, the others go by the median; the goals of rows that had none or the
# wrong one (Vec3 normalize at most 1.0, the map's ten openings at most 100 KiB); the sync's
# network-thread row; and --only merging its rows into a table a full run wrote.
#   BenchTableTest.sh SOURCE_DIR
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; echo "--- the table:" >&2; cat "$out" >&2; exit 1; }

# Nine runs. The map's cold opening: 3 runs over 300 ms, the median under it. The ten openings'
# growth: 60 KiB in each. Vec3 normalize: the engine 5 % slower than GLM. The month swipe's
# longest frame: one run over 16 ms. The sync: 2 µs of the network thread a check-in.
cold=(250 260 270 280 290 295 310 320 330)
for r in $(seq 0 8); do
  echo "0.5" >> "$work/loads"
  printf 'math\tVec3Normalize\tQL\tGLM\t1\t1.05e-6\t1e-6\t1.05e-6\t1e-6\n' > "$work/quillon_math_vs_glm.$r.tsv"
  swipe=$([ "$r" = 4 ] && echo 17.5 || echo 9.0)
  cat > "$work/game_map.$r.json" <<EOF
{"benchmarks": [
 {"name": "BM_GameMapColdOpenToFirstFrame/20", "run_name": "BM_GameMapColdOpenToFirstFrame/20", "run_type": "iteration",
  "real_time": ${cold[$r]}, "time_unit": "ms", "cpu_ms": ${cold[$r]}},
 {"name": "BM_GameMapMemoryAfterTenOpenings", "run_name": "BM_GameMapMemoryAfterTenOpenings", "run_type": "iteration",
  "real_time": 1, "time_unit": "ms", "growth_KiB": 60, "heap_growth_KiB": 40}
]}
EOF
  cat > "$work/calendar_home.$r.json" <<EOF
{"benchmarks": [
 {"name": "BM_MonthPageSwipeFrame", "run_name": "BM_MonthPageSwipeFrame", "run_type": "iteration",
  "real_time": 5, "time_unit": "ms", "frame_cpu_ms_max": $swipe, "frame_cpu_ms_mean": 5, "frames_over_16ms_cpu": $([ "$r" = 4 ] && echo 1 || echo 0)}
]}
EOF
  cat > "$work/card_sync.$r.json" <<EOF
{"benchmarks": [
 {"name": "BM_SynchronizeYears/30/iterations:3/real_time", "run_name": "BM_SynchronizeYears/30/iterations:3/real_time",
  "run_type": "iteration", "real_time": 800, "time_unit": "ms", "wall_ms": 800, "cpu_ms": 700, "cpu_us_per_checkin": 15,
  "net_cpu_us_per_checkin": 2, "wall_over_cpu": 1.14}
]}
EOF
done

table() {  # OUT ONLY PROGRAMS...: the table step as bench.sh runs it
  local o="$1" only="$2"; shift 2
  python3 "$root/scripts/bench-table.py" "$work" "$o" 9 1 "2026-01-01 00:00 UTC" abc1234 15 "test machine" "24 GiB" \
    "1-8" "" "game_map calendar_home card_sync" "" "$only" "$@" 2>/dev/null
}
row() { grep -F "| $1 |" "$out" || fail "no row '$1'"; }
expect() {  # ROW-WHAT GOAL VERDICT
  local line
  line="$(row "$1")"
  [[ "$line" == *"| $2 | $3 |" ]] || fail "'$1' should read goal '$2', verdict '$3': $line"
}

out="$work/full.md"
table "$out" "" quillon_math_vs_glm
expect "map cold opening, 20 companions: wall" "< 300 ms in every run" "**not met** (3 of 9 runs)"
expect "map: resident growth, ten openings after one" "≤ 100 KiB" "met"
expect "home: month page swipe, longest frame, CPU" "< 16 ms in every run" "**not met** (1 of 9 runs)"
expect "home: month page swipe, frames over 16 ms" "0 in every run" "**not met** (1 of 9 runs)"
row "Vec3Normalize" | grep -qF "| ≤ 1.0 | **not met** |" || fail "Vec3 normalize is judged against 1.0"
expect "sync of 30 years: network thread's CPU a check-in (the replies read)" "–" "–"
row "sync of 30 years: network thread's CPU a check-in (the replies read)" | grep -qF "| 2.00 µs |" || fail "the network thread's row"
expect "sync of 30 years: wall" "< 1,000 ms, ≤ 1.5 × main-thread CPU" "met"
expect "sync of 30 years: wall over main-thread CPU" "≤ 1.5" "met"

# --only into that table: the math rows are kept, the map's replaced, a line says what was remade.
sed -i 's/| `quillon_math_vs_glm` | Vec3Normalize |/| `quillon_math_vs_glm` | Vec3Normalize kept |/' "$out"
sed -i 's/map cold opening, 20 companions: wall/map cold opening, old row/' "$out"
table "$out" "game_map" >/dev/null
row "Vec3Normalize kept" >/dev/null
! grep -qF "map cold opening, old row" "$out" || fail "--only kept the map's old row"
expect "map cold opening, 20 companions: wall" "< 300 ms in every run" "**not met** (3 of 9 runs)"
grep -qF -- "- the rows of \`calendar_home\`, \`card_sync\`, \`game_map\` remade by \`--only 'game_map'\`" "$out" ||
  fail "no line naming the rows remade"
[ "$(grep -c '^## What a user feels$' "$out")" = 1 ] || fail "the sections doubled"
# Remade again: the first remake's line named only rows made anew, so it goes.
table "$out" "game_map" >/dev/null
[ "$(grep -c 'remade by' "$out")" = 1 ] || fail "an earlier remake's line still names rows made again"
echo "bench table: judged and merged as its goals say"
