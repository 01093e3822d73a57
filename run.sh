#!/usr/bin/env bash
# Installs what is missing, builds, and starts Orvik on the user's data
# folder (outside the build tree, so records survive a rebuild).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

BUILD_DIR="${ORVIK_BUILD_DIR:-build}"
DATA_DIR="${CORVANE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Corvane}"
mkdir -p "$DATA_DIR"
chmod 700 "$DATA_DIR"
# Seed the data folder with the shipped files it does not have yet; the
# user's own files are never overwritten.
for src in data "$BUILD_DIR/generated-data"; do
  [ -d "$src" ] && cp -rn "$src"/. "$DATA_DIR"/
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Orvik under Xvfb (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD_DIR/bin/Orvik" --data-dir "$DATA_DIR" "$@"
fi
exec "$BUILD_DIR/bin/Orvik" --data-dir "$DATA_DIR" "$@"
