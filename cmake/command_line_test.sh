#!/usr/bin/env bash
# A window program's command line as a user meets it: help and version print and end without a
# display, a start without any display says so in one line, a wrong option is refused.
#   command_line_test.sh PROGRAM HELP-PATTERN VERSION-PATTERN WRONG-OPTION-STATUS WRONG-PATTERN
set -uo pipefail
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0
check() { # name expected-status pattern arguments...
    local name=$1 want=$2 pattern=$3
    shift 3
    local out status
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAIL $name: status $status (want $want), output:"
        echo "$out"
        failed=1
    fi
}
check help 0 "$2" --help
check version 0 "$3" --version
check "no display" 1 "cannot open a window" --data-dir "$data"
check "wrong option" "$4" "$5" -platform offscreen --data-folder "$data"
# The start without a display is one line, and no core or abort.
lines=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" 2>&1 | wc -l)
[ "$lines" -eq 1 ] || { echo "FAIL: $lines lines without a display"; failed=1; }
exit $failed
