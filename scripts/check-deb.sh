#!/usr/bin/env bash
# Builds the Debian package (cpack), holds it to lintian, installs it on this machine with
# its dependencies, runs the installed programs, validates the installed menu entries,
# metainfo and manual pages, and removes the package again. Needs root or sudo, and refuses
# to touch an installation that was there before.
# Usage: scripts/check-deb.sh   (BUILD_DIR picks the build folder, build/ by default)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev lintian desktop-file-utils appstream man-db
build=${BUILD_DIR:-build}
# The tests are not packaged; the build folder's configuration stays as it is.
bash scripts/build.sh >/dev/null

rm -f "$build"/merkwerk-suite_*.deb
if ! (cd "$build" && cpack -G DEB >cpack.log 2>&1); then
    cat "$build/cpack.log" >&2
    exit 1
fi
deb=$(realpath "$build"/merkwerk-suite_*.deb)
echo "Built $deb"
# Known warnings carry overrides in the package; anything else fails.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if dpkg-query -W -f='${Status}' merkwerk-suite 2>/dev/null | grep -q "ok installed"; then
    echo "merkwerk-suite is installed already; remove it first (dpkg -r merkwerk-suite)" >&2
    exit 1
fi
trap '$sudo dpkg -r merkwerk-suite >/dev/null 2>&1 || true' EXIT
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq --no-install-recommends "$deb" >/dev/null 2>&1 ||
    $sudo apt-get install -y --no-install-recommends "$deb"

for program in merkwerk merkwerk-cli quittung setzling-pack; do
    out=$(/usr/bin/$program --version)
    [[ $out == "$program "[0-9]* ]] || { echo "FAIL: $program --version: $out" >&2; exit 1; }
    echo "installed: $out"
done
# Without a display the window programs say so in one line.
for program in merkwerk quittung; do
    if err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= /usr/bin/$program 2>&1); then
        echo "FAIL: $program ran without a display" >&2
        exit 1
    fi
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "FAIL: $program: $err" >&2; exit 1; }
done
for program in merkwerk quittung; do
    desktop-file-validate /usr/share/applications/$program.desktop
    appstreamcli validate --no-net --pedantic \
        /usr/share/metainfo/io.github.merkwerk_suite.$program.metainfo.xml >/dev/null
done
contents=$(dpkg-deb -c "$deb")
for page in merkwerk merkwerk-cli quittung setzling setzling-pack; do
    grep -q "/usr/share/man/man1/$page.1.gz\$" <<<"$contents" || {
        echo "FAIL: manual page $page is not in the package" >&2
        exit 1
    }
    # Minimal images tell dpkg to leave manual pages out; where they are installed, man
    # must find them.
    if [ -e "/usr/share/man/man1/$page.1.gz" ] && [ "$(man -w $page)" != "/usr/share/man/man1/$page.1.gz" ]; then
        echo "FAIL: man does not find $page" >&2
        exit 1
    fi
done
# The package builder finds its launcher and library under /usr/libexec.
work=$(mktemp -d)
printf '[Version]\n' >"$work/demo.inf"
/usr/bin/setzling-pack -o "$work/demo.run" --inf demo.inf "$work/demo.inf" >/dev/null
rm -rf "$work"

$sudo dpkg -r merkwerk-suite >/dev/null
trap - EXIT
[ ! -e /usr/bin/merkwerk ] || { echo "FAIL: /usr/bin/merkwerk left after removal" >&2; exit 1; }
echo "Package installs, runs and removes cleanly: $deb"
