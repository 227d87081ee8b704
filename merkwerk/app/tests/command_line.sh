#!/usr/bin/env bash
# merkwerk's command line as a user meets it: help and version print and end without a
# display, a start without any display says so in one line, a wrong option is refused.
set -uo pipefail
merkwerk=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0
check() { # name expected-status pattern command...
    local name=$1 want=$2 pattern=$3
    shift 3
    local out status
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAIL $name: status $status (want $want), output:"
        echo "$out"
        failed=1
    fi
}
check help 0 "Usage: merkwerk" "$merkwerk" --help
check version 0 "^merkwerk [0-9]" "$merkwerk" --version
check "no display" 1 "cannot open a window" "$merkwerk" --data-dir "$data"
check "wrong option" 2 "Unknown option" "$merkwerk" -platform offscreen --data-folder "$data"
# The start without a display is one line, and no core or abort.
lines=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$merkwerk" --data-dir "$data" 2>&1 | wc -l)
[ "$lines" -eq 1 ] || { echo "FAIL: $lines lines without a display"; failed=1; }
exit $failed
