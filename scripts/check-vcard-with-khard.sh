#!/usr/bin/env bash
# Reads merkwerk's vCard export with another program: khard, a command-line address
# book. A contact folder with awkward names (umlauts, commas, quotes, a subfolder) is
# exported with merkwerk-cli, split into khard's one-card-per-file folder, and khard
# must list every name with its e-mail address. khard runs with its own throwaway
# configuration; merkwerk makes its database once in a throwaway data folder.
#
#   scripts/check-vcard-with-khard.sh
#   BUILD_DIR=build-x scripts/check-vcard-with-khard.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target merkwerk merkwerk-cli >/dev/null
bash scripts/install-deps.sh khard

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MERKWERK_DB_PASSWORD=khard-check HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"
data=$work/data
cli() { "$BUILD_DIR/bin/merkwerk-cli" --data-dir "$data" --part mail "$@"; }

# The first start makes the database.
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/merkwerk" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
    cli check >/dev/null 2>&1 && break
    sleep 0.2
done
kill -TERM $pid
wait $pid || true

cli mkdir Familie/Verwandte --parents >/dev/null
cli add contact --folder Familie --name "Jörg Müller" --email joerg@mail.test \
    --company "Müller, Söhne & Co" --birthday 24.12.1970 --telephone "030 123" >/dev/null
cli add contact --folder Familie --name 'Anna "Nanni" Becker' --email anna@mail.test \
    --address $'Hauptstr. 1\n10115 Berlin' --comment 'a; b, c \ d' >/dev/null
cli add contact --folder Familie/Verwandte --name "Ødegård Ærø" --email oe@mail.test >/dev/null
cli add contact --folder Familie/Verwandte --name "$(printf 'N%.0s' $(seq 100))" \
    --email long@mail.test >/dev/null
cli export --format vcard --folder Familie "$work/familie.vcf"

# khard reads a folder with one card per file.
book=$work/book
mkdir -p "$book" "$XDG_CONFIG_HOME/khard"
awk -v dir="$book" '/^BEGIN:VCARD/ { n++ } { print > (dir "/card" n ".vcf") }' "$work/familie.vcf"
cat >"$XDG_CONFIG_HOME/khard/khard.conf" <<CONF
[addressbooks]
[[familie]]
path = $book
[general]
default_action = list
CONF

khard email --parsable --remove-first-line 2>"$work/khard.err" |
    awk -F'\t' '{ print $2 "\t" $1 }' | sort >"$work/got.tsv" || {
    cat "$work/khard.err" >&2
    exit 1
}
cli search @ --fields email --json |
    python3 -c 'import json,sys; [print(r["name"] + "\t" + r["email"]) for r in json.load(sys.stdin)]' |
    sort >"$work/expected.tsv"
if ! diff -u "$work/expected.tsv" "$work/got.tsv"; then
    echo "FAIL: khard does not list every contact as exported" >&2
    exit 1
fi
echo "khard lists all $(wc -l <"$work/expected.tsv") contacts with their e-mail addresses"
