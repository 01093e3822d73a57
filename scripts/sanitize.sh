#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole suite there, headless.
#
#   scripts/sanitize.sh             configure (first time), build, run the suite
#   scripts/sanitize.sh -R notes    extra arguments go to ctest
#   ORVIK_SANITIZE_BUILD_ONLY=1 scripts/sanitize.sh    build, run nothing
#
# Any report stops the test that made it and fails it. Leaks inside Qt and
# the libraries below it (which are not instrumented) are suppressed in
# tools/sanitizers/lsan.supp; nothing of ours belongs there.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
BUILD_DIR="${ORVIK_ASAN_BUILD_DIR:-build-asan}"

# The sanitizers' settings, for the build (which runs tools it has built) and
# for the tests alike. new_delete_type_mismatch=0: QtWebEngine's Chromium
# frees some objects with a sized delete of another size inside its own code
# (not ours to fix, and asan cannot suppress it by library); our own deletes
# through a base without a virtual destructor are caught by the compiler
# (-Wdelete-non-virtual-dtor in -Wall, warnings as errors).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=0:allocator_may_return_null=0:new_delete_type_mismatch=0"
export LSAN_OPTIONS="suppressions=$ROOT/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tools/sanitizers/ubsan.supp"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # -O1: the sanitizers' usual level; builds much faster than -O2.
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DORVIK_SANITIZE=address,undefined -DORVIK_BUILD_BENCH=OFF -DORVIK_WERROR=OFF
fi
cmake --build "$BUILD_DIR" -j "${ORVIK_JOBS:-$(nproc)}"
[ -z "${ORVIK_SANITIZE_BUILD_ONLY:-}" ] || exit 0

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
rm -rf "$BUILD_DIR/test-home"
cd "$BUILD_DIR"
ctest --output-on-failure -j "${ORVIK_TEST_JOBS:-2}" "$@"
