#!/bin/sh
# Runs a command against a desktop keyring of its own: a private D-Bus session with
# gnome-keyring-daemon (Secret Service) unlocked with a test password, in a temporary
# HOME that is removed afterwards. Nothing of the caller's session is used or changed.
#
# usage: scripts/with-keyring.sh COMMAND [ARGUMENTS...]   exit status: COMMAND's
set -eu

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi
missing=
for tool in dbus-run-session dbus-send gnome-keyring-daemon secret-tool; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "with-keyring.sh: missing:$missing (Debian: apt-get install dbus-daemon dbus-bin" \
         "gnome-keyring libsecret-tools)" >&2
    exit 1
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/with-keyring.XXXXXX")
trap 'rm -rf "$home"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
mkdir -m 700 "$home/run"
HOME=$home
XDG_RUNTIME_DIR=$home/run
XDG_DATA_HOME=$home/.local/share
XDG_CONFIG_HOME=$home/.config
XDG_CACHE_HOME=$home/.cache
export HOME XDG_RUNTIME_DIR XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

# Inside the session: the daemon in the foreground of a background job, so that it is
# ended by its process id, and the command once the Secret Service answers.
status=0
# shellcheck disable=SC2016 # expanded by the inner shell, inside the session
dbus-run-session -- sh -c '
    printf %s "${KEYRING_TEST_PASSWORD:-keyring-test}" |
        gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    daemon=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! kill -0 $daemon 2>/dev/null; then
            echo "with-keyring.sh: gnome-keyring-daemon did not start" >&2
            kill $daemon 2>/dev/null
            exit 1
        fi
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    kill $daemon 2>/dev/null
    wait $daemon 2>/dev/null
    exit $status
' with-keyring "$@" || status=$?
exit $status
