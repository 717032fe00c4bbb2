#!/usr/bin/env bash
# Sets up, builds and starts the link wizard on the embedded sample set.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hits across checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it under Xvfb with  xvfb-run -a scripts/run.sh"
  exit 1
fi
exec build/release/app/velmar "$@"
