#!/usr/bin/env bash
# Installs what is missing, builds everything (Release), runs each benchmark once on a small size, then every
# test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
export QM_UNATTENDED=1
# Tests never touch the user's own store or logs.
export QM_REGISTRY_DIR="$(mktemp -d)"
export XDG_STATE_HOME="$(mktemp -d)"
export QM_BENCH_SMALL=1
for b in "$BUILD_DIR"/bench/bin/*; do
  [ -x "$b" ] || continue
  echo "== benchmark $(basename "$b") (small size, one run)"
  "$b" --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null
done
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
