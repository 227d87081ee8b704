#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test, and any further
# packages named as arguments (scripts that drive a real display add theirs).
# Safe to run again: it does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libsqlcipher-dev sqlcipher
    qtkeychain-qt6-dev gnome-keyring libsecret-tools dbus-daemon
    libmspack-dev zlib1g-dev
    gcab cabextract poppler-utils fonts-liberation fonts-liberation2 fonts-dejavu-core
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
