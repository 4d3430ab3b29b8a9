#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test.
#
#   scripts/test.sh [CMAKE ARGS...]             build/ (or $ZESTREL_BUILD_DIR), the normal build
#   scripts/test.sh --sanitize [CMAKE ARGS...]  build-asan/: AddressSanitizer + UBSan, leak checks on
#
# The sanitizer run stops a test at the first finding (UBSan does not recover) and reports leaks
# at exit; what third-party libraries leak on purpose is listed in tests/lsan.supp, and the one
# undefined-behaviour finding inside a third-party header in tests/ubsan.supp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
start=$(date +%s)
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
if [ "${ZESTREL_SKIP_DEPS:-0}" != "1" ]; then
  bash "$root/scripts/install-deps.sh"
fi
if [ "$sanitize" = "1" ]; then
  export ZESTREL_BUILD_DIR="${ZESTREL_BUILD_DIR:-$root/build-asan}"
  # Benchmarks are not run by the tests, so the sanitizer build leaves them out. The sanitizers'
  # instrumentation sets off GCC's flow warnings inside the standard headers (maybe-uninitialized
  # in <regex>), so warnings stay warnings here; the normal build keeps them errors.
  set -- -DZESTREL_SANITIZE=ON -DZESTREL_BUILD_BENCH=OFF -DZESTREL_WERROR=OFF "$@"
  # shellcheck source=scripts/sanitizer-env.sh
  . "$root/scripts/sanitizer-env.sh"
fi
bash "$root/scripts/build.sh" "$@"
build="${ZESTREL_BUILD_DIR:-$root/build}"
# g++ built it; scripts/fuzz.sh builds the same libraries with clang, which refuses a few forms g++
# takes. Parsing them with clang costs a fraction of a compile and says so before the fuzz
# command meets it. The sanitizer run builds the same sources: the normal run checks them.
clang_status=0
if [ "$sanitize" = "0" ]; then
  python3 "$root/scripts/clang-check.py" "$build" --jobs "${ZESTREL_BUILD_JOBS:-$(nproc)}" || clang_status=$?
fi
# The time line is printed whatever the tests did; the command exits with ctest's status, or
# non-zero when clang refused a source.
status=0
ctest --test-dir "$build" --output-on-failure -j "${ZESTREL_BUILD_JOBS:-$(nproc)}" || status=$?
if [ "$clang_status" != 0 ]; then
  echo "test command: clang refused sources that g++ built (the clang check's errors are above the tests)" >&2
  [ "$status" != 0 ] || status=$clang_status
fi
echo "test command took $(( $(date +%s) - start )) s"
exit "$status"
