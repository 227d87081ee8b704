#!/usr/bin/env bash
# Configures and builds the suite into build/ (binaries in build/bin/).
# Extra arguments go to the configure step, e.g. -DSUITE_PROGRAMS=quittung.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
