#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its default data file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/stage/QM_Vell" "$@"
