#!/usr/bin/env bash
# Regenerates the hicolor icon tree in data/icons/hicolor from the drawings in data/icons/*.svg:
# a PNG per size and a copy of the SVG under scalable/. Installs rsvg-convert (librsvg2-bin)
# when it is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
icons="$root/data/icons"
sizes=(16 22 24 32 48 64 128 256)

command -v rsvg-convert >/dev/null || bash "$root/scripts/install-deps.sh" librsvg2-bin

shopt -s nullglob
drawings=("$icons"/*.svg)
if [ ${#drawings[@]} -eq 0 ]; then
    echo "render-icons: no SVG files in $icons" >&2
    exit 1
fi

for svg in "${drawings[@]}"; do
    name="$(basename "$svg" .svg)"
    for n in "${sizes[@]}"; do
        out="$icons/hicolor/${n}x${n}/apps/$name.png"
        mkdir -p "$(dirname "$out")"
        rsvg-convert --width "$n" --height "$n" --keep-aspect-ratio --format png \
            --output "$out.tmp" "$svg"
        mv "$out.tmp" "$out"
    done
    mkdir -p "$icons/hicolor/scalable/apps"
    cp "$svg" "$icons/hicolor/scalable/apps/$name.svg"
    echo "render-icons: $name"
done
