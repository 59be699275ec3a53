#!/usr/bin/env bash
# Makes the README's picture of the main window (docs/screenshot-main.png) again: runs the built program
# under Xvfb with its dialogs answered by their defaults, lets it save a picture of its own window and close.
#   scripts/screenshot.sh [section key to show, "Home" unless given]
# Needs a build (scripts/build.sh) and xvfb-run (Debian package xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
PROGRAM="$BUILD_DIR/stage/QM_Vell"
OUT="${OUT:-docs/screenshot-main.png}"
[ -x "$PROGRAM" ] || { echo "Build the program first (scripts/build.sh)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

# A settings store of its own, so the picture never depends on (or changes) the user's settings.
STORE="$(mktemp -d)"
trap 'rm -rf "$STORE"' EXIT
mkdir -p "$(dirname "$OUT")"
rm -f "$OUT"
QM_REGISTRY_DIR="$STORE" QM_UNATTENDED=1 QM_SCREENSHOT="$(realpath -m "$OUT")" QM_SCREENSHOT_SECTION="${1:-Home}" \
  timeout 60 xvfb-run -a -s "-screen 0 1280x900x24" "$PROGRAM" -ns
[ -s "$OUT" ] || { echo "No screenshot was written" >&2; exit 1; }
echo "Wrote $OUT"
