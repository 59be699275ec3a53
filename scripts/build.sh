#!/usr/bin/env bash
# Configures and builds everything (Release) into ./build; the runnable program folder is build/stage.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release ${QM_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"
