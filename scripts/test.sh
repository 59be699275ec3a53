#!/usr/bin/env bash
# Installs what is missing, builds everything (Release), runs each benchmark once on a small size, then every
# test. Exits non-zero when anything fails.
#
# QM_SANITIZE=1 does the same in its own build folder (build-asan) under AddressSanitizer and UBSan: every
# finding stops its test with the finding's stack, so it fails and ctest shows it; the whole output is kept in
# build-asan/sanitizer.log and the findings are counted at the end. TEST_JOBS sets ctest's parallel runs
# (JOBS, else every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${QM_SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR="${BUILD_DIR:-build-asan}"
fi
scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
export QM_UNATTENDED=1
# Tests never touch the user's own store or logs.
export QM_REGISTRY_DIR="$(mktemp -d)"
export XDG_STATE_HOME="$(mktemp -d)"
export QM_BENCH_SMALL=1
if [ "${QM_SANITIZE:-0}" = 1 ]; then
  here="$(pwd)"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=0:suppressions=$here/scripts/sanitizers/asan.supp"
  export LSAN_OPTIONS="suppressions=$here/scripts/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/scripts/sanitizers/ubsan.supp"
fi
if [ "${QM_SANITIZE:-0}" != 1 ]; then
  for b in "$BUILD_DIR"/bench/bin/*; do
    [ -x "$b" ] || continue
    echo "== benchmark $(basename "$b") (small size, one run)"
    "$b" --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null
  done
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TEST_JOBS:-${JOBS:-$(nproc)}}" --timeout 300
  exit 0
fi
log="$BUILD_DIR/sanitizer.log"
: >"$log"
status=0
for b in "$BUILD_DIR"/bench/bin/*; do
  [ -x "$b" ] || continue
  echo "== benchmark $(basename "$b") (small size, one run)" | tee -a "$log"
  "$b" --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null 2>>"$log" || { status=1; echo "   FAILED" | tee -a "$log"; }
done
# Sanitized tests run several times slower: a longer timeout.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TEST_JOBS:-${JOBS:-$(nproc)}}" --timeout 900 >>"$log" 2>&1 || status=1
grep -E "tests passed|tests failed|^[[:space:]]+[0-9]+ - " "$log" || true
echo "== sanitizer findings (whole output: $log)"
for kind in "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "runtime error:"; do
  printf '%6d  %s\n' "$(grep -c -- "$kind" "$log" || true)" "$kind"
done
exit "$status"
