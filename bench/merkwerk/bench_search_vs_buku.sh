#!/usr/bin/env bash
# Run by hand only. Puts the 50,000 sites of bench_merkwerk_search into a throwaway buku
# database and compares buku's keyword search with merkwerk-cli's word search over all
# fields of the same sites, each a whole process as a user runs it (start-up, opening the
# encrypted database, printing), and with the search alone inside the running program.
#
#   bench/merkwerk/bench_search_vs_buku.sh [WORD...]   default: xenyps kar
#   BUILD_DIR=build-x bench/merkwerk/bench_search_vs_buku.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
BENCH=${BUILD_DIR:-build}/bin/bench_merkwerk_search
CLI=$(realpath "${BUILD_DIR:-build}/bin/merkwerk-cli")
RUNS=5
WORDS=("$@")
[ ${#WORDS[@]} -gt 0 ] || WORDS=(xenyps kar)

[ -x "$BENCH" ] && [ -x "$CLI" ] || { echo "build $BENCH and $CLI first" >&2; exit 1; }
if ! command -v buku >/dev/null; then
    $([ "$(id -u)" = 0 ] || echo sudo) apt-get install -y buku >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/xdg PYTHONWARNINGS=ignore
mkdir -p "$XDG_DATA_HOME"

# The first search writes the sites out; buku creates its empty database on its first run.
"$BENCH" --buku "$work" "${WORDS[0]}" >/dev/null
buku --nostdin --np --nc -p 1 </dev/null >/dev/null 2>&1 || true
python3 - "$work/sites.tsv" "$XDG_DATA_HOME/buku/bookmarks.db" <<'EOF'
import sqlite3, sys
seen, rows = set(), []
with open(sys.argv[1], encoding="utf-8") as sites:
    for number, line in enumerate(sites):
        url, name, owner, comment = line.rstrip("\n").split("\t")
        # buku keeps each URL once; the generated names repeat.
        if url in seen:
            url += "?%d" % number
        seen.add(url)
        rows.append((url, name, "," + owner.lower() + ",", comment))
db = sqlite3.connect(sys.argv[2])
with db:
    db.executemany("INSERT INTO bookmarks (URL, metadata, tags, desc) VALUES (?, ?, ?, ?)", rows)
print("buku database: %d bookmarks" % db.execute("SELECT count(*) FROM bookmarks").fetchone()[0])
EOF

# Median wall time of a command in ms; its output goes to $work/out.
median_ms() {
    local times=()
    for _ in $(seq $RUNS); do
        local start end
        start=$(date +%s%N)
        "$@" </dev/null >"$work/out" 2>/dev/null || true
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v n=$RUNS 'NR == int(n / 2) + 1 { printf "%.1f", $1 / 1000 }'
}

startup=$(median_ms buku --nostdin --version)
printf '\nbuku start-up alone (buku --version): %s ms\n' "$startup"
export MERKWERK_DB_PASSWORD=bench-password
printf '%-8s %16s %17s %16s %18s %7s\n' word "in-process ms" "merkwerk-cli (n)" \
    "buku -s ms (n)" "buku --deep (n)" "cli:buku"
for word in "${WORDS[@]}"; do
    read -r _ ours _ found < <("$BENCH" --buku "$work" "$word")
    cli=$(median_ms "$CLI" --data-dir "$work" search "$word")
    cliFound=$(wc -l <"$work/out")
    plain=$(median_ms buku --nostdin --np --nc -s "$word")
    plainFound=$(grep -cE '^[0-9]+\. ' "$work/out" || true)
    deep=$(median_ms buku --nostdin --np --nc --deep -s "$word")
    deepFound=$(grep -cE '^[0-9]+\. ' "$work/out" || true)
    ratio=$(awk -v a="$plain" -v b="$cli" 'BEGIN { printf "%.1fx", a / b }')
    printf '%-8s %13s %10s (%5s) %9s (%5s) %11s (%5s) %7s\n' "$word" "$ours" "$cli" "$cliFound" \
        "$plain" "$plainFound" "$deep" "$deepFound" "$ratio"
done
echo "merkwerk: all fields, substring, protected folders left out; buku -s: whole words;"
echo "buku --deep: substrings. Whole-process figures include starting the program; the goal"
echo "is merkwerk-cli at least 5x faster than buku -s."
