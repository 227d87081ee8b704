#!/usr/bin/env bash
# Run by hand only. From `merkwerk --data-dir D` to its main window mapped on an X
# display, measured from outside, on the large sample database (2,000 site folders,
# 50,000 sites, 20,000 contacts): median of 5 starts, and the peak memory of one run.
#
#   bench/merkwerk/bench_startup_window.sh
#   BUILD_DIR=build-x bench/merkwerk/bench_startup_window.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=$(realpath "${BUILD_DIR:-build}/bin")
RUNS=5
[ -x "$BIN/merkwerk" ] && [ -x "$BIN/bench_merkwerk_makedata" ] ||
    { echo "build merkwerk and bench_merkwerk_makedata first" >&2; exit 1; }
bash scripts/install-deps.sh xvfb xauth xdotool time >/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export MERKWERK_DB_PASSWORD=bench-password
"$BIN/bench_merkwerk_makedata" "$work/data" bench-password >/dev/null
display=:$((70 + RANDOM % 20))
Xvfb $display -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 &
export DISPLAY=$display
sleep 1

# One start: prints the milliseconds until the explorer is mapped.
start_once() {
    local begin end pid
    begin=$(date +%s%N)
    "$BIN/merkwerk" --data-dir "$work/data" >/dev/null 2>&1 &
    pid=$!
    # Polled without pauses: xdotool's own waiting looks only twice a second.
    until xdotool search --onlyvisible --name '^Merkwerk 4\.0 - ' >/dev/null 2>&1; do :; done
    end=$(date +%s%N)
    kill -TERM $pid
    wait $pid 2>/dev/null || true
    echo $(((end - begin) / 1000000))
}
start_once >/dev/null # the first start may still write settings
times=()
for _ in $(seq $RUNS); do
    times+=("$(start_once)")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$((RUNS / 2 + 1))p")

# Peak memory: the explorer shown, then ended the ordinary way.
/usr/bin/time -v "$BIN/merkwerk" --data-dir "$work/data" 2>"$work/time.txt" >/dev/null &
timer=$!
until xdotool search --onlyvisible --name '^Merkwerk 4\.0 - ' >/dev/null 2>&1; do :; done
sleep 1
pkill -TERM -P $timer
wait $timer || true
peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time.txt")

echo "start to mapped window: ${times[*]} ms; median $median ms (goal 400 ms)"
echo "peak memory: $peak MiB (goal 70 MiB)"
