#!/usr/bin/env bash
# Screenshots of every program's main windows at scale 1 and 2 on a 1280x1024 screen, under
# Xvfb with a window manager, so that title bars show the window icons:
# OUT/scale<N>-<window>.png. Usage: scripts/screenshot-desktop.sh [OUT]   (after a build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xvfb xauth xdotool imagemagick openbox
out=$(realpath -m "${1:-screenshots}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
bin=$PWD/build/bin
export MERKWERK_DB_PASSWORD=screenshot
# Hicolor icons of the build's data, so setzling finds its theme icon as when installed.
export XDG_DATA_DIRS=$work/share:/usr/share
mkdir -p "$work/share/icons"
cp -r data/icons/hicolor "$work/share/icons/"

display=:57
Xvfb $display -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 &
sleep 1
export DISPLAY=$display
openbox >/dev/null 2>&1 &
sleep 1

snap() { # name
    sleep 1.5
    import -window root "$out/$1.png"
}
wait_for() { # name pattern
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    echo "no window '$1'" >&2
    return 1
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    # merkwerk: explorer, then the about box from the Help menu.
    "$bin/merkwerk" --data-dir "$work/m$scale" >/dev/null 2>&1 &
    pid=$!
    wait_for '^Merkwerk 4.0 - '
    snap "scale$scale-merkwerk"
    xdotool search --onlyvisible --name '^Merkwerk 4.0 - ' windowactivate --sync
    xdotool key ctrl+o
    wait_for '^Options$'
    snap "scale$scale-merkwerk-options"
    xdotool key Escape
    kill -TERM $pid
    wait $pid || true

    # quittung: the first-start hint, the form, the about box.
    mkdir -p "$work/q$scale"
    "$bin/quittung" --data-dir "$work/q$scale" >/dev/null 2>&1 &
    pid=$!
    wait_for '^Belegmax$'
    xdotool key Return
    wait_for 'Belegmax 4.1 - '
    snap "scale$scale-quittung"
    kill -TERM $pid
    wait $pid || true

    # setzling: an interactive package's first window.
    printf '[Version]\r\n' >"$work/demo.inf"
    printf 'Dieses Paket installiert das Demo-Programm 1.0.\n' >"$work/description.txt"
    "$bin/setzling-pack" -o "$work/demo.run" --inf demo.inf --title "Demo 1.0" \
        --description "$work/description.txt" --interactive "$work/demo.inf" >/dev/null
    SETZLING_SYSTEM_DIR=$work/sys "$work/demo.run" >/dev/null 2>&1 &
    pid=$!
    wait_for 'Demo 1.0|Self-extracting'
    snap "scale$scale-setzling"
    kill -TERM $pid
    wait $pid || true
done
echo "Screenshots in $out"
