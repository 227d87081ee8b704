#!/usr/bin/env bash
# Builds the suite with the address, undefined-behaviour and leak sanitizers into
# build-asan/ and runs every test there. The size-limited launcher and cabinet library
# are built as they ship; their code runs instrumented through the libraries the tests
# link. -O1 with line tables: quick to build, fast enough to run, readable reports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
werror=()
if [ "${CI:-}" = "true" ]; then
    werror=(-DSUITE_WERROR=ON)
fi
cmake -S . -B build-asan -G Ninja -DSUITE_PROGRAMS="merkwerk;quittung;setzling" \
    -DMERKWERK_SKIP_PARTS="" -DSUITE_BENCHMARKS=OFF -DSUITE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    "${werror[@]}" >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
# Leaks in our code are reported; the toolkit's and system libraries' own one-time
# caches are listed in the suppressions file.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)"
