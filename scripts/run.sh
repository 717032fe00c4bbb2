#!/usr/bin/env bash
# Sets up, builds and starts the link wizard on the embedded sample set.
#
# The sample set lives in its own data root, ~/.local/share/velmar-sample: it is built on
# the first run (velmar-sampleset) and kept afterwards; delete the folder to start afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hits across checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/setup.sh
cmake --preset release >/dev/null
# Only the program and its tools: the tests are the second command's business.
cmake --build --preset release -j "$(nproc)" --target velmar velmar-sampleset velmar-export velmar_udr

root="${XDG_DATA_HOME:-$HOME/.local/share}/velmar-sample"
# The embedded engine's lock folder /tmp/firebird belongs to the packaged server's user
# once that has run; another user locks in a folder of its own.
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -e /tmp/firebird ] && [ ! -w /tmp/firebird ]; then
  export FIREBIRD_LOCK="$root.lock"
  mkdir -p "$FIREBIRD_LOCK"
fi
build/release/tools/velmar-sampleset "$root"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it under Xvfb with  xvfb-run -a scripts/run.sh"
  exit 1
fi
export VELMAR_DATA_ROOT="$root" VELMAR_APPINFO_DIR="$root/bin"
exec build/release/app/velmar "$@"
