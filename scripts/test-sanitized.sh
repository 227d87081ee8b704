#!/usr/bin/env bash
# Builds merkwerk and quittung with the address and undefined-behaviour sanitizers
# into build-asan/ and runs their tests there. (setzling's launcher has a size limit
# that instrumented code cannot meet; its logic is tested in the normal build.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DSUITE_PROGRAMS="merkwerk;quittung" \
    -DSUITE_BENCHMARKS=OFF -DSUITE_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
# Leak reports would come from the toolkit's caches, not from our code.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$(nproc)"
