#!/usr/bin/env bash
# Builds the suite with the address and undefined-behaviour sanitizers into build-asan/
# and runs every test there. The size-limited launcher and cabinet library are built
# as they ship; their code runs instrumented through the libraries the tests link.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DSUITE_BENCHMARKS=OFF -DSUITE_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
# Leak reports would come from the toolkit's caches, not from our code.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$(nproc)"
