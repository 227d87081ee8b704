#!/usr/bin/env bash
# Reads merkwerk's bookmark file with another program: buku, a command-line bookmark
# manager, imports a file written from a small tree with awkward names (tags, quotes,
# ampersands, path parts, a 100-character name); every URL and name must arrive as
# they were. buku runs with a throwaway home and database.
#
#   scripts/check-bookmarks-with-buku.sh
#   BUILD_DIR=build-x scripts/check-bookmarks-with-buku.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SAMPLE=$BUILD_DIR/bin/bench_merkwerk_exchange

[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target bench_merkwerk_exchange >/dev/null
if ! command -v buku >/dev/null; then
    $([ "$(id -u)" = 0 ] || echo sudo) apt-get install -y buku >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/xdg PYTHONWARNINGS=ignore
mkdir -p "$HOME" "$XDG_DATA_HOME"

# The sample prints each site's URL and name, tab-separated.
"$SAMPLE" --bookmark-sample "$work/bookmarks.html" >"$work/expected.tsv"
# --tacit: no questions (folder names become tags, no date tag).
buku --nostdin --tacit --np --nc -i "$work/bookmarks.html" </dev/null >"$work/import.log" 2>&1 ||
    { cat "$work/import.log" >&2; exit 1; }
buku --nostdin --np --nc -p -j </dev/null >"$work/records.json" 2>/dev/null

python3 - "$work/expected.tsv" "$work/records.json" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    expected = [tuple(line.rstrip("\n").split("\t")) for line in f if line.strip()]
with open(sys.argv[2], encoding="utf-8") as f:
    found = [(r["uri"], r["title"]) for r in json.load(f)]
missing = sorted(set(expected) - set(found))
unexpected = sorted(set(found) - set(expected))
for url, name in missing:
    print("missing:    %r %r" % (url, name))
for url, name in unexpected:
    print("unexpected: %r %r" % (url, name))
if missing or unexpected or len(found) != len(expected):
    print("buku read %d of %d bookmarks as written" % (len(set(found) & set(expected)), len(expected)))
    sys.exit(1)
print("buku read all %d bookmarks with their URLs and names as written" % len(expected))
PY
