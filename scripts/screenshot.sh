#!/usr/bin/env bash
# Pictures of the running program on a copy of the sample data file, made by the program itself under Xvfb
# with its dialogs answered by their defaults and a settings store of its own (the user's settings and data
# files are never read or changed).
#   scripts/screenshot.sh [section key]   the README's picture (docs/screenshot-main.png) of that section ("Home")
#   scripts/screenshot.sh --walk [folder] clicks every toolbar button in turn, as a user does, and saves one
#                                         picture per section in the folder (build/screenshots unless given):
#                                         01-Home.png, 02-Overview.png, ...
# SIZE=<width>x<height> sets the main window's size (1024x700 unless given); OUT names the README picture's file.
# Needs a build (scripts/build.sh) and xvfb-run (Debian package xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
PROGRAM="$BUILD_DIR/stage/QM_Vell"
SIZE="${SIZE:-1024x700}"
[ -x "$PROGRAM" ] || { echo "Build the program first (scripts/build.sh)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

STORE="$(mktemp -d)"
trap 'rm -rf "$STORE"' EXIT
cp "$BUILD_DIR/stage/sample.mdb" "$STORE/qm.mdb"
# The store of its own holds the installation's values too (the report and document plug-ins among them).
cp "$BUILD_DIR/stage/installation-registry.json" "$STORE/"
run() {
  QM_REGISTRY_DIR="$STORE" QM_UNATTENDED=1 QM_SCREENSHOT_SIZE="$SIZE" "$@" \
    timeout 120 xvfb-run -a -s "-screen 0 1600x1200x24" "$PROGRAM" -ns "$STORE/qm.mdb"
}

if [ "${1:-}" = "--walk" ]; then
  FOLDER="$(realpath -m "${2:-$BUILD_DIR/screenshots}")"
  mkdir -p "$FOLDER"
  rm -f "$FOLDER"/[0-9][0-9]-*.png
  run env QM_SCREENSHOT_WALK="$FOLDER"
  count=$(find "$FOLDER" -name '[0-9][0-9]-*.png' | wc -l)
  [ "$count" -gt 0 ] || { echo "No pictures were written" >&2; exit 1; }
  echo "Wrote $count pictures to $FOLDER"
  exit 0
fi

OUT="${OUT:-docs/screenshot-main.png}"
mkdir -p "$(dirname "$OUT")"
rm -f "$OUT"
run env QM_SCREENSHOT="$(realpath -m "$OUT")" QM_SCREENSHOT_SECTION="${1:-Home}"
[ -s "$OUT" ] || { echo "No screenshot was written" >&2; exit 1; }
echo "Wrote $OUT"
