#!/usr/bin/env bash
# Starts merkwerk on a large database and ends it again, many times over, with the
# sanitizers on and core dumps allowed; a start that does not show its window, an
# exit that is not clean, or any sanitizer report stops the run and keeps its output.
#
#   scripts/stress-start.sh [RUNS]      (default 200)
#
# The database (50,000 sites in 2,000 folders, 20,000 contacts) is made once in
# build/stress-data by the benchmark data maker; merkwerk itself comes from build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
bash scripts/install-deps.sh xvfb xauth xdotool

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target bench_merkwerk_makedata >/dev/null
cmake -S . -B build-asan -G Ninja -DSUITE_BENCHMARKS=OFF -DSUITE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    >/dev/null
cmake --build build-asan --target merkwerk >/dev/null

data=$PWD/build/stress-data
export MERKWERK_DB_PASSWORD=bench-password
build/bin/bench_merkwerk_makedata "$data" "$MERKWERK_DB_PASSWORD"
chmod 700 "$data"

work=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

ulimit -c unlimited
export ASAN_OPTIONS=abort_on_error=1:disable_coredump=0:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fail() {
    echo "run $1: $2 (output and any core in $3)"
    trap - EXIT
    kill $xvfb 2>/dev/null
    exit 1
}

for run in $(seq "$runs"); do
    dir=$work/$run
    mkdir -p "$dir"
    (cd "$dir" && exec "$OLDPWD/build-asan/bin/merkwerk" --data-dir "$data" >"$dir/out" 2>&1) &
    pid=$!
    # The explorer (not the splash) is up when the toolkit has mapped it; a slow start
    # gets two minutes, a process that ended meanwhile is a failure at once.
    shown=false
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        if xdotool search --all --onlyvisible --pid "$pid" --name '^Merkwerk ' >/dev/null 2>&1; then
            shown=true
            break
        fi
        sleep 0.2
    done
    if ! $shown; then
        kill -KILL "$pid" 2>/dev/null || true
        rc=0
        wait "$pid" || rc=$?
        fail "$run" "no window (exit status $rc)" "$dir"
    fi
    kill -TERM "$pid"
    rc=0
    wait "$pid" || rc=$?
    if [ "$rc" -ne 0 ]; then
        fail "$run" "exit status $rc" "$dir"
    fi
    if grep -q "Sanitizer\|runtime error" "$dir/out"; then
        fail "$run" "sanitizer report" "$dir"
    fi
    rm -rf "$dir"
    [ $((run % 20)) -eq 0 ] && echo "$run starts clean"
done
echo "all $runs starts clean"
