#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, db, server, gui, e2e). The private Firebird
# server on 127.0.0.1:3051 is started and stopped by the tests that need it.
# Extra arguments go to ctest, e.g. scripts/test.sh -L unit
# It ends with the time the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hits across checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/setup.sh
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
start=$SECONDS
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
built=$SECONDS
# A server left behind by an interrupted run would refuse the fixture's start.
VELMAR_FBSERVER_DIR="$PWD/build/dev/fbserver" scripts/fbserver.sh stop >/dev/null 2>&1 || true
status=0
ctest --preset dev -j "$(nproc)" "$@" || status=$?
echo "build $(minutes $((built - start))), tests $(minutes $((SECONDS - built))) on $(nproc) cores"
exit $status
