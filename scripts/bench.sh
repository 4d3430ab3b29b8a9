#!/usr/bin/env bash
# The figure command: installs the benchmarks' packages, builds every benchmark that has an
# anchor (the same work done the plain way), runs each of them several times, interleaved, pinned
# to a fixed set of cores where the machine has them, and writes the table of medians and ranges,
# with the date, the machine and its load, into docs/benchmarks.md.
#
#   scripts/bench.sh [--runs N] [--repetitions N] [--only REGEX] [--out FILE]
#
#   --runs N         runs of every program, in rounds (default 3); each round runs the programs in
#                    another order, so that a slow spell of the machine falls on all of them
#   --repetitions N  each run's interleaved repetitions of every subject and anchor (default 5);
#                    a run's ratio is taken from the medians of its repetitions
#   --only REGEX     only the programs whose name (quillon_http, store_vs_sqlite, ...) matches
#   --out FILE       where the table goes (default docs/benchmarks.md)
#
# `--runs 2 --repetitions 3` gives a quick table. ZESTREL_BENCH_CPUS sets the cores to pin to
# ("2-9"; "none" turns pinning off); ZESTREL_SKIP_DEPS=1 skips the package install,
# ZESTREL_BUILD_DIR picks the build folder (build/ by default, the same as the test command's) and
# ZESTREL_BUILD_JOBS the build's parallel jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3
reps=5
only=""
out="$root/docs/benchmarks.md"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --repetitions) reps="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench.sh: no anchored benchmark to run" >&2
  exit 2
fi
cmake --build "$build" -j "${ZESTREL_BUILD_JOBS:-$(nproc)}" --target "${programs[@]/#/bench_}"

# Pinned to cores 1..8 (core 0 is where the system's interrupts and most other work land), or all
# but core 0 on a smaller machine; a machine of one core runs unpinned.
cores=$(nproc)
cpus="${ZESTREL_BENCH_CPUS:-}"
if [ -z "$cpus" ]; then
  if [ "$cores" -ge 9 ]; then cpus="1-8"
  elif [ "$cores" -ge 2 ]; then cpus="1-$((cores - 1))"
  else cpus="none"
  fi
fi
pin=()
if [ "$cpus" != "none" ] && command -v taskset >/dev/null; then pin=(taskset -c "$cpus"); else cpus="none"; fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
started="$(date -u '+%Y-%m-%d %H:%M UTC')"
failed=()
count=${#programs[@]}
for ((round = 0; round < runs; ++round)); do
  for ((i = 0; i < count; ++i)); do
    name="${programs[$(((i + round) % count))]}"
    echo "bench.sh: round $((round + 1))/$runs: $name" >&2
    read -r load _ < /proc/loadavg
    echo "$load" >> "$work/loads"
    if ! (cd "$build" && ZESTREL_BENCH_SUMMARY="$work/$name.$round.tsv" "${pin[@]}" "bench/bench_$name" \
          --benchmark_repetitions="$reps" > "$work/$name.$round.log" 2>&1); then
      echo "bench.sh: bench_$name failed in round $((round + 1)); its output:" >&2
      tail -20 "$work/$name.$round.log" >&2
      failed+=("$name")
    fi
  done
done
read -r load _ < /proc/loadavg
echo "$load" >> "$work/loads"

commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then commit="$commit (with changes)"; fi
model="$(sed -n 's/^model name\s*:\s*//p' /proc/cpuinfo | head -1)"
memory="$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)"
python3 - "$work" "$out" "$runs" "$reps" "$started" "$commit" "$cores" "${model:-unknown}" "$memory" "$cpus" \
  "${failed[*]:-}" "${programs[@]}" <<'EOF'
import os, statistics, sys

work, out, runs, reps, started, commit, cores, model, memory, cpus, failed, *programs = sys.argv[1:]
loads = [float(x) for x in open(os.path.join(work, "loads")).read().split()]

def median(v):
    return statistics.median(v) if v else None

def duration(s):
    if s >= 1: return "%.3f s" % s
    if s >= 1e-3: return "%.3f ms" % (s * 1e3)
    if s >= 1e-6: return "%.3f µs" % (s * 1e6)
    return "%.1f ns" % (s * 1e9)

def ratio(v):
    v = sorted(v)
    if not v: return "–"
    if len(v) == 1: return "%.3f" % v[0]
    return "%.3f (%.3f–%.3f)" % (median(v), v[0], v[-1])

rows, notes = [], []
for name in programs:
    pairs = {}
    for round in range(int(runs)):
        path = os.path.join(work, "%s.%d.tsv" % (name, round))
        if not os.path.exists(path): continue
        for line in open(path):
            f = line.rstrip("\n").split("\t")
            if len(f) != 9: continue
            title, what, subject, anchor = f[:4]
            sw, aw, sc, ac = map(float, f[5:9])
            p = pairs.setdefault(what, {"anchor": anchor, "sw": [], "aw": [], "sc": [], "ac": [], "rw": [], "rc": []})
            p["sw"].append(sw); p["aw"].append(aw); p["sc"].append(sc); p["ac"].append(ac)
            if aw > 0: p["rw"].append(sw / aw)
            if ac > 0: p["rc"].append(sc / ac)
    if not pairs:
        notes.append("`%s` gave no figures (see its output: it failed or skipped every pair)" % name)
    for what, p in pairs.items():
        rows.append("| `%s` | %s | %s | %s | %s | %s | %d |" % (
            name, what.replace("|", "\\|"), duration(median(p["sc"])), duration(median(p["ac"])),
            ratio(p["rc"]), ratio(p["rw"]), len(p["rw"])))

lines = [
    "# Benchmarks",
    "",
    "Made by `scripts/bench.sh --runs %s --repetitions %s`; run it again to remake this file." % (runs, reps),
    "Each row is a subject beside its anchor, the same work done the plain way in its own fastest",
    "setup. A run takes each side's median over its interleaved repetitions; the ratio is subject",
    "over anchor (below 1: the subject is faster), given as the median over the runs with their",
    "range. On a shared machine compare the ratios, not the times.",
    "",
    "- date: %s, commit %s" % (started, commit),
    "- machine: %s cores (%s), %s of memory; programs pinned to cores %s" % (cores, model, memory, cpus if cpus != "none" else "none (unpinned)"),
    "- load average (1 min) over the runs: %.1f at the start, %.1f at the end, %.1f–%.1f between" % (loads[0], loads[-1], min(loads), max(loads)),
    "- %s run%s of every program in rounds, each round in another order; %s repetition%s a run" % (
        runs, "" if runs == "1" else "s", reps, "" if reps == "1" else "s"),
    "",
    "| program | what | subject CPU | anchor CPU | CPU ratio | wall ratio | runs |",
    "|---|---|---|---|---|---|---|",
] + rows
if failed.strip():
    notes.append("failed in some round: " + ", ".join("`%s`" % n for n in sorted(set(failed.split()))))
if notes:
    lines += [""] + ["- " + n for n in notes]
os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
tmp = out + ".tmp"
with open(tmp, "w") as f:
    f.write("\n".join(lines) + "\n")
os.replace(tmp, out)
print("bench.sh: wrote %s (%d rows)" % (out, len(rows)), file=sys.stderr)
EOF
if [ ${#failed[@]} -gt 0 ]; then exit 1; fi
