#!/usr/bin/env bash
# Configures and builds everything (Release) into ./build; the runnable program folder is build/stage.
# QM_SANITIZE=1 builds the same under AddressSanitizer and UBSan into ./build-asan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${QM_SANITIZE:-0}" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-build-asan}"
  QM_CMAKE_ARGS="-DQM_SANITIZE=ON ${QM_CMAKE_ARGS:-}"
fi
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release ${QM_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"
