#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ in build-fuzz/ (clang) and runs them one after another.
#
#   scripts/fuzz.sh [SECONDS]  each target for SECONDS (default 60), starting from its seeds in
#                              fuzz/corpus/ and the inputs earlier runs kept; new inputs go to
#                              build-fuzz/corpus/<target>/, never into the tree
#   scripts/fuzz.sh --ci       each target over its seeds plus a fixed number of new inputs
#                              (fixed seed), the same on every run
#
# Fails when a target crashes, leaks, hangs, runs out of memory or a sanitizer reports; the
# input is then in build-fuzz/crashes/ and the command that replays it is printed.
set -euo pipefail

usage() {
    sed -n '2,12s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

mode=timed
seconds=60
case "${1:-}" in
--ci) mode=ci ;;
'') ;;
-h | --help) usage ;;
*[!0-9]* | 0) usage ;;
*) seconds=$1 ;;
esac
[ $# -le 1 ] || usage

cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
bash scripts/install-deps.sh

# clang and its libFuzzer runtime (Debian ships the runtime apart from the compiler).
links_fuzzer() {
    local dir
    dir=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
        >"$dir/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1
    local ok=$?
    rm -rf "$dir"
    return $ok
}
missing=()
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
    missing+=(clang libclang-rt-14-dev)
elif ! links_fuzzer; then
    missing+=("libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev")
fi
if [ ${#missing[@]} -gt 0 ]; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "fuzz: installing ${missing[*]}"
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
    links_fuzzer || {
        echo "fuzz: clang++ still cannot link -fsanitize=fuzzer" >&2
        exit 1
    }
fi

cmake -S "$root" -B "$build" -G Ninja -DSUITE_FUZZ=ON -DSUITE_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

# Per target: the longest input worth trying (a header with texts, a member name a little past the
# path limit, a settings file, a receipt, a few contacts or bookmarks, a shortcut, a line of text)
# and the new inputs of a --ci run, sized so that each takes seconds: the first four about a minute
# together on two cores, the readers of other programs' files at most two more.
targets=(
    "fuzz_setzling_header 4096 200000"
    "fuzz_setzling_names 600 500000"
    "fuzz_merkwerk_settings 4096 20000"
    "fuzz_quittung_receipt 4096 40000"
    "fuzz_merkwerk_bookmarks 4096 40000"
    "fuzz_merkwerk_vcard 4096 10000"
    "fuzz_merkwerk_shortcut 1024 200000"
    "fuzz_merkwerk_cp1252 1024 100000"
)

mkdir -p "$build/crashes" "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Qt's own one-off caches only; a leak of ours is never suppressed.
if [ -z "${LSAN_OPTIONS:-}" ] && [ -f "$root/fuzz/lsan.supp" ]; then
    export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
fi
# The readers need no display or locale from the environment. A fixed hash seed keeps Qt's
# hash tables, and so the paths taken, the same from run to run.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_HASH_SEED=0

failed=()
for entry in "${targets[@]}"; do
    read -r target max_len ci_runs <<<"$entry"
    seeds=$root/fuzz/corpus/$target
    if [ "$mode" = ci ]; then
        # A fresh scratch folder each time, so that every run sees the same inputs.
        corpus=$build/ci-corpus/$target
        rm -rf "$corpus"
        limits=(-runs="$ci_runs" -seed=1)
    else
        corpus=$build/corpus/$target
        limits=(-max_total_time="$seconds")
    fi
    mkdir -p "$corpus"
    dict=()
    [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
    before=$(ls "$build/crashes" | sort)
    log=$build/logs/$target.log
    echo "fuzz: $target (${limits[*]})"
    start=$SECONDS
    # New inputs go to the first folder only; the seeds in the tree are only read.
    if "$build/fuzz/$target" "${limits[@]}" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" "${dict[@]}" \
        "$corpus" "$seeds" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        cov=$(grep -o "cov: [0-9]*" "$log" | tail -n 1 || true)
        echo "fuzz: $target ok, ${runs:-?} inputs, $cov, $((SECONDS - start)) s"
    else
        failed+=("$target")
        echo "fuzz: $target FAILED after $((SECONDS - start)) s; log: $log" >&2
        pattern='ERROR: |runtime error|deadly signal|ALARM|out-of-memory|Test unit written'
        if grep -qE "$pattern" "$log"; then
            sed -n -E "/$pattern/,\$p" "$log" | head -n 80 >&2 || true
        else
            tail -n 40 "$log" >&2
        fi
        for found in $(comm -13 <(echo "$before") <(ls "$build/crashes" | sort)); do
            echo "fuzz: input saved; replay with: QT_HASH_SEED=0 $build/fuzz/$target $build/crashes/$found" >&2
        done
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: all targets passed"
