#!/usr/bin/env bash
# Checks the desktop data in data/: desktop entries, AppStream metainfo, manual pages and the
# hicolor icon tree. Installs the checking tools when they are missing. Exits non-zero on any
# problem.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$root/data"
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# --- tools -----------------------------------------------------------------------------------
need=()
command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
command -v appstreamcli >/dev/null || need+=(appstream)
{ command -v man >/dev/null && command -v lexgrog >/dev/null; } || need+=(man-db)
command -v nroff >/dev/null || need+=(groff-base)
if [ ${#need[@]} -gt 0 ]; then
    bash "$root/scripts/install-deps.sh" "${need[@]}" || exit 1
fi

# --- desktop entries -------------------------------------------------------------------------
desktops=("$data/merkwerk.desktop" "$data/quittung.desktop")
for f in "${desktops[@]}"; do
    if [ ! -f "$f" ]; then fail "missing $f"; continue; fi
    # Errors, warnings and hints all count.
    if ! out="$(desktop-file-validate "$f" 2>&1)" || [ -n "$out" ]; then
        fail "desktop-file-validate $(basename "$f")"
        printf '%s\n' "$out" >&2
    fi
done

# --- AppStream -------------------------------------------------------------------------------
metainfos=("$data/io.github.merkwerk_suite.merkwerk.metainfo.xml"
           "$data/io.github.merkwerk_suite.quittung.metainfo.xml")
for f in "${metainfos[@]}"; do
    if [ ! -f "$f" ]; then fail "missing $f"; continue; fi
    # --strict: anything above pedantic severity fails.
    if ! out="$(appstreamcli validate --no-net --strict "$f" 2>&1)"; then
        fail "appstreamcli validate $(basename "$f")"
        printf '%s\n' "$out" >&2
    fi
done
# The same files laid out as installed: each launchable must name an existing desktop entry.
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/usr/share/metainfo" "$tree/usr/share/applications"
cp "${metainfos[@]}" "$tree/usr/share/metainfo/" 2>/dev/null
cp "${desktops[@]}" "$tree/usr/share/applications/" 2>/dev/null
if ! out="$(appstreamcli validate-tree --no-net --strict "$tree" 2>&1)"; then
    fail "appstreamcli validate-tree (metainfo with desktop entries)"
    printf '%s\n' "$out" >&2
fi

# --- manual pages ----------------------------------------------------------------------------
for name in merkwerk merkwerk-cli quittung setzling setzling-pack; do
    page="$data/man/$name.1"
    if [ ! -f "$page" ]; then fail "missing $page"; continue; fi
    if ! out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -E UTF-8 "$page" 2>&1 >/dev/null)" ||
        [ -n "$out" ]; then
        fail "man --warnings $name.1"
        printf '%s\n' "$out" >&2
    fi
    if ! lexgrog "$page" >/dev/null 2>&1; then
        fail "lexgrog finds no NAME section in $name.1"
    fi
done

# --- icons -----------------------------------------------------------------------------------
sizes=(16 22 24 32 48 64 128 256)
hicolor="$data/icons/hicolor"

# Width and height from the PNG header (signature, then the IHDR chunk).
png_size() {
    local b
    read -r -a b < <(od -An -v -tu1 -N24 "$1" | tr -s ' \n' ' ')
    [ ${#b[@]} -eq 24 ] || return 1
    [ "${b[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || return 1
    [ "${b[*]:12:4}" = "73 72 68 82" ] || return 1
    echo "$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))x$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))"
}

pngs=0
while IFS= read -r -d '' png; do
    pngs=$((pngs + 1))
    folder="$(basename "$(dirname "$(dirname "$png")")")"
    if ! size="$(png_size "$png")"; then
        fail "not a PNG: ${png#"$root"/}"
    elif [ "$size" != "$folder" ]; then
        fail "${png#"$root"/} is $size, its folder says $folder"
    fi
done < <(find "$hicolor" -name '*.png' -print0 2>/dev/null)
[ "$pngs" -gt 0 ] || fail "no PNG icons under ${hicolor#"$root"/}"

for name in merkwerk quittung setzling; do
    svg="$data/icons/$name.svg"
    if [ ! -f "$svg" ]; then fail "missing $svg"; continue; fi
    # Self-contained: no raster images, no text needing a font, no outside references.
    if grep -Eiq '<image|<text|@import|(href|src)=["'\'']?(https?|file|data):|url\(["'\'']?(https?|file|data):' "$svg"; then
        fail "${svg#"$root"/} has an image, text or an outside reference"
    fi
    cmp -s "$svg" "$hicolor/scalable/apps/$name.svg" ||
        fail "hicolor/scalable/apps/$name.svg differs from icons/$name.svg (run scripts/render-icons.sh)"
    for n in "${sizes[@]}"; do
        [ -f "$hicolor/${n}x${n}/apps/$name.png" ] || fail "missing hicolor/${n}x${n}/apps/$name.png"
    done
done
for f in merkwerk quittung; do
    grep -qx "Icon=$f" "$data/$f.desktop" 2>/dev/null || fail "$f.desktop does not name Icon=$f"
done

if [ "$failed" -ne 0 ]; then
    echo "validate-desktop-data: problems found" >&2
    exit 1
fi
echo "validate-desktop-data: all checks passed"
