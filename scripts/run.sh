#!/usr/bin/env bash
# Installs what is needed, builds, and starts one program of the suite.
# Usage: scripts/run.sh [merkwerk|quittung|setzling] [program arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-merkwerk}
shift || true
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: to try it without one, run: bash scripts/install-deps.sh xvfb xauth && xvfb-run -a build/bin/$program${*:+ $*}"
    exit 1
fi
exec "build/bin/$program" "$@"
