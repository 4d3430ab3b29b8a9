#!/usr/bin/env bash
# The figure command: installs the benchmarks' packages, builds every benchmark that has an
# anchor (the same work done the plain way), runs each of them several times, interleaved, pinned
# to a fixed set of cores where the machine has them, and writes the table of medians and ranges,
# with the date, the machine and its load, into docs/benchmarks.md. Beside the anchored rows it
# runs the "felt" programs (what a user sees: the map's pan frame and cold opening, the longest
# frames of the lists, the check-in and the home screen, the sync's wall and CPU time) and the
# memory scripts (bench/demo_memory.sh, bench/host_memory.sh: peak resident sizes over the GL
# floor), so that the table is the one place the figures come from. A row whose runs spread by
# more than 10 % (largest over smallest) is marked noisy.
#
#   scripts/bench.sh [--runs N] [--repetitions N] [--only REGEX] [--out FILE]
#
#   --runs N         runs of every program, in rounds (default 9); each round runs the programs in
#                    another order, so that a slow spell of the machine falls on all of them. A
#                    row's range is its runs' smallest to largest: with 9 runs a second table's
#                    median falls inside it about 97 times in 100 when nothing changed (3 runs: 60)
#   --repetitions N  each run's interleaved repetitions of every subject and anchor (default 1);
#                    a run's ratio is taken from the medians of its repetitions
#   --only REGEX     only the programs whose name (quillon_http, store_vs_sqlite, card_sync,
#                    demo_memory, ...) matches; into a table this script wrote (the committed one
#                    by default) their rows go in place of the old ones, the rest kept, and a line
#                    under the header says which were remade, when and at what commit
#   --out FILE       where the table goes (default docs/benchmarks.md)
#
# `--runs 2 --repetitions 3` gives a quick table. The photo benchmarks take an album of
# ZESTREL_BENCH_PHOTOS photos (500 here; their programs alone default to 2000).
# ZESTREL_BENCH_CPUS sets the cores to pin to ("2-9"; "none" turns pinning off; by default eight of
# the cores the caller lets it use, core 0 left out);
# ZESTREL_SKIP_DEPS=1 skips the package install,
# ZESTREL_BUILD_DIR picks the build folder (build/ by default, the same as the test command's) and
# ZESTREL_BUILD_JOBS the build's parallel jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=9
reps=1
only=""
out="$root/docs/benchmarks.md"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --repetitions) reps="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,/^[^#]/{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
for n in "$runs" "$reps"; do
  if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
    echo "bench.sh: --runs and --repetitions take a whole number above 0, not '$n'" >&2
    exit 2
  fi
done

if [ "${ZESTREL_SKIP_DEPS:-0}" != "1" ]; then
  bash "$root/scripts/install-deps.sh" bench
fi
build="${ZESTREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZESTREL_BUILD_TYPE:-RelWithDebInfo}" \
  -DZESTREL_BUILD_BENCH=ON >/dev/null

# The programs with an anchor, less those the configure step left out (their peers missing).
programs=()
for src in "$root"/bench/*.cpp; do
  name="$(basename "$src" .cpp)"
  grep -q 'zestrel::bench::runAnchored\|zestrel::bench::AnchorReporter' "$src" || continue
  if [ -n "$only" ] && ! [[ "$name" =~ $only ]]; then continue; fi
  if ! ninja -C "$build" -t query "bench_$name" >/dev/null 2>&1; then
    echo "bench.sh: bench_$name is not configured (its peers are missing: bash scripts/install-deps.sh bench)" >&2
    continue
  fi
  programs+=("$name")
done
# The felt programs (no anchor: their figures stand for themselves against their goals) and the
# memory scripts, with the targets each needs.
felt=()
for name in game_map social_lists punch_panel calendar_home card_sync app_startup; do
  if [ -n "$only" ] && ! [[ "$name" =~ $only ]]; then continue; fi
  if ! ninja -C "$build" -t query "bench_$name" >/dev/null 2>&1; then
    echo "bench.sh: bench_$name is not configured" >&2
    continue
  fi
  felt+=("$name")
done
memory=()
for name in demo_memory host_memory; do
  if [ -n "$only" ] && ! [[ "$name" =~ $only ]]; then continue; fi
  memory+=("$name")
done
if [ ${#programs[@]} -eq 0 ] && [ ${#felt[@]} -eq 0 ] && [ ${#memory[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark to run" >&2
  exit 2
fi
targets=("${programs[@]/#/bench_}" "${felt[@]/#/bench_}")
if [ ${#memory[@]} -gt 0 ]; then targets+=(bench_gl_floor quillon-demo zestrel api-double); fi
cmake --build "$build" -j "${ZESTREL_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

# Pinned to eight of the cores this script may run on (its caller's mask: `nproc` counts them)
# leaving out core 0, where the system's interrupts and most other work land; to all of them but
# core 0 when there are fewer; unpinned when it may run on one core only. ZESTREL_BENCH_CPUS
# names the cores instead ("2-9", "1,3,5"; "none": unpinned). The table names the machine's cores.
cores=$(nproc --all)
cpus="${ZESTREL_BENCH_CPUS:-}"
if [ -z "$cpus" ]; then
  cpus="$(python3 -c '
import os
mine = sorted(os.sched_getaffinity(0))
pick = [c for c in mine if c != 0][:8] if len(mine) > 1 else []
runs = []
for c in pick:
    if runs and c == runs[-1][1] + 1: runs[-1][1] = c
    else: runs.append([c, c])
print(",".join(str(a) if a == b else "%d-%d" % (a, b) for a, b in runs) or "none")')"
elif [ "$cpus" != "none" ] && ! [[ "$cpus" =~ ^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$ ]]; then
  echo "bench.sh: ZESTREL_BENCH_CPUS takes cores as taskset -c names them (\"2-9\", \"1,3,5\") or \"none\", not '$cpus'" >&2
  exit 2
fi
pin=()
if [ "$cpus" != "none" ] && command -v taskset >/dev/null; then pin=(taskset -c "$cpus"); else cpus="none"; fi

work="$(mktemp -d)"
export ZESTREL_BENCH_PHOTOS="${ZESTREL_BENCH_PHOTOS:-500}"
trap 'rm -rf "$work"' EXIT
started="$(date -u '+%Y-%m-%d %H:%M UTC')"
# What a felt program runs: its felt benchmarks only (the rest of it is for reading by hand).
felt_filter() {
  case "$1" in
    game_map) echo 'BM_GameMapColdOpenToFirstFrame/20|BM_GameMapPanFrame20Companions|BM_GameMapMemoryAfterTenOpenings' ;;
    social_lists) echo 'BM_FriendsListPagedScrollFrame' ;;
    punch_panel) echo 'BM_PunchPanelOpeningFrame|BM_ValueKeypadFrame|BM_CheckInTipFrame|BM_EnergyCardFrame' ;;
    calendar_home) echo 'BM_MonthPageSwipeFrame|BM_MonthWeekSwitchFrame|BM_TimelineScrollFrame|BM_SkinsListTap' ;;
    card_sync) echo 'BM_SynchronizeYears/(1|10|30)/' ;;
    app_startup) echo 'BM_StartupYears/30/' ;;
  esac
}

failed=()
all=("${programs[@]}" "${felt[@]}" "${memory[@]}")
count=${#all[@]}
for ((round = 0; round < runs; ++round)); do
  for ((i = 0; i < count; ++i)); do
    name="${all[$(((i + round) % count))]}"
    echo "bench.sh: round $((round + 1))/$runs: $name" >&2
    read -r load _ < /proc/loadavg
    echo "$load" >> "$work/loads"
    log="$work/$name.$round.log"
    case " ${memory[*]} " in
      *" $name "*)
        # The memory scripts take the whole machine's view of one process at a time: one pass a
        # round, their lines ("name  123.4 MiB") kept.
        if ! (cd "$build" && "${pin[@]}" bash "$root/bench/$name.sh" "$build" > "$work/$name.$round.txt" 2> "$log"); then
          echo "bench.sh: $name failed in round $((round + 1)); its output:" >&2
          tail -20 "$log" >&2
          failed+=("$name")
        fi
        continue ;;
    esac
    extra=()
    case " ${felt[*]} " in
      *" $name "*) extra=(--benchmark_filter="$(felt_filter "$name")" --benchmark_out="$work/$name.$round.json"
                          --benchmark_out_format=json) ;;
    esac
    if ! (cd "$build" && ZESTREL_BENCH_SUMMARY="$work/$name.$round.tsv" "${pin[@]}" "bench/bench_$name" \
          --benchmark_repetitions="$reps" "${extra[@]}" > "$log" 2>&1); then
      echo "bench.sh: bench_$name failed in round $((round + 1)); its output:" >&2
      tail -20 "$log" >&2
      failed+=("$name")
    fi
  done
done
read -r load _ < /proc/loadavg
echo "$load" >> "$work/loads"

commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then commit="$commit (with changes)"; fi
model="$(sed -n 's/^model name\s*:\s*//p' /proc/cpuinfo | head -1)"
memory_total="$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)"
python3 "$root/scripts/bench-table.py" "$work" "$out" "$runs" "$reps" "$started" "$commit" "$cores" "${model:-unknown}" \
  "$memory_total" "$cpus" "${failed[*]:-}" "${felt[*]:-}" "${memory[*]:-}" "$only" "${programs[@]}"
if [ ${#failed[@]} -gt 0 ]; then exit 1; fi
