#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need
# (only those that are missing), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake g++ ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
  qt6-qpa-plugins qt6-svg-dev libqt6opengl6-dev libgl-dev
  fonts-crosextra-carlito fonts-liberation fonts-liberation2 fonts-dejavu-core
  libhunspell-dev hunspell-en-us hunspell-en-med
  poppler-utils python3
  clang-format
  libbenchmark-dev
  xvfb xauth xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
BUILD_DIR="${ORVIK_BUILD_DIR:-build}"
# Warnings are errors here and in CI (ORVIK_WERROR=OFF turns that off for a
# local experiment).
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_WERROR="${ORVIK_WERROR:-ON}"
elif [ -n "${ORVIK_WERROR:-}" ]; then
  cmake -S . -B "$BUILD_DIR" -DORVIK_WERROR="$ORVIK_WERROR"
fi
JOBS="${ORVIK_JOBS:-$(nproc)}"
cmake --build "$BUILD_DIR" -j "$JOBS"
