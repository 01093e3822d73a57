#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

BUILD_DIR="${ORVIK_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
rm -rf "$BUILD_DIR/test-home"
cd "$BUILD_DIR"
ctest --output-on-failure -j "${ORVIK_TEST_JOBS:-2}" "$@"
