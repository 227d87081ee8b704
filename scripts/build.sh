#!/usr/bin/env bash
# Configures and builds the suite into build/ (binaries in build/bin/).
# Extra arguments go to the configure step, e.g. -DSUITE_PROGRAMS=quittung; they stay in
# the build folder's cache until changed again.
# In CI (CI=true) every warning is an error.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
args=("$@")
if [ "${CI:-}" = "true" ]; then
    args+=(-DSUITE_WERROR=ON)
fi
# Configuring an existing tree takes a moment and picks up new files and options.
cmake -S . -B "$BUILD_DIR" -G Ninja "${args[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
