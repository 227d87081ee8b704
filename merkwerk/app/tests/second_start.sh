#!/usr/bin/env bash
# Starts merkwerk, then starts it again on the same data folder: the second start
# must end at once with nothing read or written, while the first keeps running;
# SIGTERM then ends the first the ordinary way.
set -u
program=$1
dir=$(mktemp -d)
trap 'kill "$first" 2>/dev/null; rm -rf "$dir"' EXIT

"$program" --data-dir "$dir" >/dev/null 2>&1 &
first=$!
# Conditions, not fixed times: a loaded machine may take long for each step.
for _ in $(seq 600); do
    [ -f "$dir/Data.DB" ] && break
    sleep 0.1
done
[ -f "$dir/Data.DB" ] || { echo "first start made no database"; exit 1; }
# The first start is done with the folder once it stays the same for two seconds (a busy
# machine may still be creating the tables).
listing() { ls -l --time-style=full-iso "$dir" | sha1sum; }
before=$(listing)
stable=0
for _ in $(seq 600); do
    sleep 0.2
    now=$(listing)
    if [ "$now" = "$before" ]; then
        stable=$((stable + 1))
        [ "$stable" -ge 10 ] && break
    else
        stable=0
    fi
    before=$now
done

timeout 10 "$program" --data-dir "$dir" >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || { echo "second start ended with $status"; exit 1; }
kill -0 "$first" 2>/dev/null || { echo "first instance is gone"; exit 1; }
after=$(ls -l --time-style=full-iso "$dir" | sha1sum)
[ "$before" = "$after" ] || { echo "second start changed the data folder"; exit 1; }

# Ended from outside, the first instance still saves its settings.
kill -TERM "$first"
for _ in $(seq 600); do
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$first" 2>/dev/null && { echo "first instance ignored SIGTERM"; exit 1; }
[ -f "$dir/Merkwerk.Ini" ] || { echo "no settings saved on SIGTERM"; exit 1; }
echo "1 passed, 0 failed"
