#!/usr/bin/env bash
# Fuzzes the parsers for real: libFuzzer with AddressSanitizer and UBSan, built with clang into
# build-fuzz/ (or $ZESTREL_FUZZ_BUILD_DIR).
#
#   scripts/fuzz.sh                    every target in turn, 60 s each
#   scripts/fuzz.sh TARGET [SECONDS]   one target (quillon_image, phone_plist, ...; see fuzz/)
#   scripts/fuzz.sh all SECONDS        every target in turn, SECONDS each
#   scripts/fuzz.sh T1,T2,... SECONDS  the targets named
#
# ZESTREL_FUZZ_JOBS=N runs N targets at a time (each on one core); the figures come out per target.
#
# Each target starts from its seeds (fuzz/seeds/TARGET) and keeps what it learns in
# build-fuzz/corpus/TARGET. A crash, leak, sanitizer report or broken check stops the run and
# leaves the input in build-fuzz/findings/TARGET/; run it again with
#   build-fuzz/fuzz/fuzz_TARGET FILE
# and, once mended, copy it into fuzz/seeds/TARGET/ so the tests keep it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZESTREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
target="${1:-all}"
seconds="${2:-60}"

targets=()
if [ "$target" = "all" ]; then
  while IFS= read -r name; do targets+=("$name"); done < <(
    sed -n 's/^zestrel_fuzz_target(\([a-z0-9_]*\).*/\1/p' "$root/fuzz/CMakeLists.txt")
else
  IFS=, read -r -a targets <<< "$target"
  for name in "${targets[@]}"; do
    if ! grep -q "^zestrel_fuzz_target($name " "$root/fuzz/CMakeLists.txt"; then
      echo "no fuzz target '$name'; the targets are:" >&2
      sed -n 's/^zestrel_fuzz_target(\([a-z0-9_]*\).*/  \1/p' "$root/fuzz/CMakeLists.txt" >&2
      exit 2
    fi
  done
fi
jobs="${ZESTREL_FUZZ_JOBS:-1}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZESTREL_FUZZ=ON -DZESTREL_SANITIZE=ON -DZESTREL_BUILD_TESTS=OFF -DZESTREL_BUILD_BENCH=OFF \
    -DZESTREL_WERROR=OFF
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="suppressions=$root/tests/ubsan.supp:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Fuzzes one target; prints its figures and answers non-zero on a finding.
fuzz_one() {
  local name="$1" corpus="$build/corpus/$1" findings="$build/findings/$1" log="$build/fuzz-$1.log"
  mkdir -p "$corpus" "$findings"
  local result=0
  # stdout (the engine's log lines) is closed; reports go to stderr.
  "$build/fuzz/fuzz_$name" "$corpus" "$root/fuzz/seeds/$name" \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || result=1
  {
    echo "== $name: ${seconds} s (log: $log)"
    [ "$result" = 0 ] || echo "   FINDING: see $log and $findings/"
    # The run's figures: executions, coverage (edges and features), corpus size.
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" | sed 's/^/   /' || true
    grep -E '#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -n 1 | sed 's/^/   /' || true
  }
  return $result
}

status=0
pids=()
for name in "${targets[@]}"; do
  if [ "$jobs" -le 1 ]; then
    fuzz_one "$name" || status=1
    continue
  fi
  fuzz_one "$name" > "$build/fuzz-$name.summary" &
  pids+=("$!:$name")
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    entry="${pids[0]}"; pids=("${pids[@]:1}")
    wait "${entry%%:*}" || status=1
    cat "$build/fuzz-${entry#*:}.summary"
  fi
done
for entry in "${pids[@]}"; do
  wait "${entry%%:*}" || status=1
  cat "$build/fuzz-${entry#*:}.summary"
done
exit $status
