#!/usr/bin/env bash
# Installs what is needed, builds the suite and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Every program and part, whatever an earlier narrower configure left in the cache.
bash scripts/build.sh -DSUITE_PROGRAMS="merkwerk;quittung;setzling" -DMERKWERK_SKIP_PARTS="" \
    -DSUITE_BENCHMARKS=ON -DSUITE_SANITIZE=OFF
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)"
